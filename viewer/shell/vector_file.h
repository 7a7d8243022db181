// Sheets of a record as vector files: PDF (every sheet a page of one document) and SVG (one
// sheet a file), written all or nothing like every other file the viewer writes.
#pragma once

#include <QPageLayout>
#include <QString>
#include <string>

#include "shell/print_sheets.h"

namespace varnel {

enum class VectorFileType { Unknown, Pdf, Svg };

// The type a file name's extension asks for (case ignored).
VectorFileType VectorTypeOfPath(const std::string& path);

// Writes every sheet of `walk` from its current one as pages of a PDF of `layout` at
// `resolution` dots an inch, titled `title` (the record's file name). Empty on success,
// else one line saying why; a failure leaves a file already there as it was.
QString WritePdf(SheetWalk& walk, const std::string& path, const QPageLayout& layout,
                 int resolution, const QString& title);

// Writes the current sheet of `walk` as an SVG of `widthInches` x `heightInches`.
QString WriteSvg(SheetWalk& walk, const std::string& path, double widthInches, double heightInches,
                 const QString& title);

}  // namespace varnel
