/*
 * Writes sheets of a SheetWalk as PDF or SVG through a FileReplacement, so the result reaches the
 * path only through Commit. Each writer opens the replacement, wraps it in a ReplacementDevice
 * that the Qt writer paints into, and draws with a QPainter inside an inner scope, so the painter,
 * writer and device are finished before the outcome is judged. The first problem found is returned
 * as one line: the file's opening problem, the drawing's own problem, or the commit's. Cannot and
 * Committed build those lines, and VectorTypeOfPath picks the writer from the file's extension.
 */
#include "shell/vector_file.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>

#include "fields/file_replacement.h"
#include "fields/quoted_path.h"
#include "shell/replacement_device.h"

namespace varnel {

namespace {

// Builds the single failure line from the kind of file, the quoted path and the reason, as "Cannot
// write the PDF file <quoted path>: <why>".
QString Cannot(const char* what, const std::string& path, const std::string& why) {
    return QString::fromStdString(std::string("Cannot write the ") + what + " file " +
                                  QuotedPath(path) + ": " + why);
}

// An empty result from Commit means success and gives an empty message. Otherwise the reason is
// taken from Problem(), with a note added when a file was already at the path.
QString Committed(FileReplacement& file, const char* what, const std::string& path) {
    if (file.Commit().empty()) return {};
    return Cannot(
        what, path,
        file.Problem() + (file.ReplacesFile() ? " (the file already there is unchanged)" : ""));
}

}  // namespace

VectorFileType VectorTypeOfPath(const std::string& path) {
    // Only the text after the last dot counts, so "a.tar.PDF" gives "PDF", lowered to "pdf", which
    // is Pdf. A name with no dot is Unknown, and so is "/dir.x/file", whose "extension" is
    // "x/file".
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos) return VectorFileType::Unknown;
    std::string ext = path.substr(dot + 1);
    // Each char is taken as unsigned char so that bytes above 127 reach std::tolower as valid
    // values.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == "pdf") return VectorFileType::Pdf;
    if (ext == "svg") return VectorFileType::Svg;
    return VectorFileType::Unknown;
}

QString WritePdf(SheetWalk& walk, const std::string& path, const QPageLayout& layout,
                 int resolution, const QString& title) {
    FileReplacement file(path);
    // A replacement that cannot even be opened fails before anything is drawn.
    if (!file.Problem().empty()) return Cannot("PDF", path, file.Problem());
    QString problem;
    {
        ReplacementDevice device(file);
        QPdfWriter pdf(&device);
        pdf.setPageLayout(layout);
        pdf.setResolution(resolution);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Varnel"));
        QPainter painter;
        // Leaving here skips Commit. The file's own problem, when it has one, is a better reason
        // than Qt's generic one.
        if (!painter.begin(&pdf))
            return Cannot("PDF", path,
                          file.Problem().empty() ? "Qt cannot write PDF" : file.Problem());
        // Each sheet is drawn at the size of the page's paintable rectangle, in device pixels at
        // the writer's resolution.
        const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
        // Draws the current sheet and moves on. A new page is started only when another sheet
        // follows, so the document never ends on a blank page. A false return from Draw, or a
        // problem it sets, stops the loop.
        for (bool more = true; more && problem.isEmpty();) {
            if (!walk.Draw(painter, page.width(), page.height(),
                           static_cast<float>(pdf.resolution()), problem))
                break;
            more = walk.Next();
            if (more) pdf.newPage();
        }
        painter.end();
    }  // the writer ends the document here
    // A drawing problem wins over any file problem, and the replacement is then left uncommitted.
    if (!problem.isEmpty()) return problem;
    return Committed(file, "PDF", path);
}

QString WriteSvg(SheetWalk& walk, const std::string& path, double widthInches, double heightInches,
                 const QString& title) {
    constexpr int kResolution = 96;  // SVG user units: CSS pixels
    // Inches become whole user units, rounded to the nearest one: 8.5 x 11 inches gives 816 x
    // 1056.
    const int width = static_cast<int>(widthInches * kResolution + 0.5);
    const int height = static_cast<int>(heightInches * kResolution + 0.5);
    FileReplacement file(path);
    if (!file.Problem().empty()) return Cannot("SVG", path, file.Problem());
    QString problem;
    {
        ReplacementDevice device(file);
        QSvgGenerator svg;
        svg.setOutputDevice(&device);
        svg.setResolution(kResolution);
        svg.setSize(QSize(width, height));
        // Size and view box match, so one user unit is one pixel at 96 per inch.
        svg.setViewBox(QRect(0, 0, width, height));
        svg.setTitle(title);
        QPainter painter;
        if (!painter.begin(&svg)) return Cannot("SVG", path, "Qt cannot write SVG");
        // Only the current sheet is drawn. Draw's return value is ignored here; only the problem
        // text it fills is checked.
        walk.Draw(painter, width, height, kResolution, problem);
        painter.end();
    }
    if (!problem.isEmpty()) return problem;
    // A problem the file picked up while it was being written stops the commit.
    if (!file.Problem().empty()) return Cannot("SVG", path, file.Problem());
    return Committed(file, "SVG", path);
}

}  // namespace varnel
