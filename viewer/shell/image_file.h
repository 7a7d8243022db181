// Writing the drawing surface's picture to an image file: BMP, JPEG, PNG and TIFF through
// Qt's writers, GIF through giflib; each all or nothing (see FileReplacement).
#pragma once

#include <QImage>
#include <string>

namespace varnel {

enum class ImageFileType { Unknown, Bmp, Gif, Jpeg, Png, Tiff };

// The type a file name's extension asks for (case ignored).
ImageFileType ImageTypeOfPath(const std::string& path);
// The type of a MIME type ("image/png", ...), as the save dialog names them.
ImageFileType ImageTypeOfMime(const std::string& mime);

// Writes the picture; returns an empty text on success, else one line saying which format
// could not be written where, and why. A picture that is null or empty is never written.
std::string WriteImageFile(const QImage& image, const std::string& path, ImageFileType type);

}  // namespace varnel
