#include "shell/image_file.h"

#include <gif_lib.h>

#include <QImageWriter>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "fields/file_replacement.h"
#include "fields/quoted_path.h"
#include "shell/replacement_device.h"

namespace varnel {

namespace {

struct ImageFormatInfo {
    ImageFileType Type;
    const char* Name;      // as messages name it
    const char* QtFormat;  // Qt's writer, or nullptr for the viewer's own GIF writer
    int Quality = -1;      // QImageWriter::setQuality, -1: the writer's default
    int Compression = -1;  // QImageWriter::setCompression, -1: the writer's default
};

// PNG at quality 85, which Qt's writer turns into zlib's fastest level: a page writes in
// about a third of the time of the default level, and is no larger (mostly white, it
// compresses well either way). JPEG at 92 keeps the thin trace lines sharp; TIFF is LZW,
// lossless.
constexpr ImageFormatInfo kImageFormats[] = {
    {ImageFileType::Bmp, "BMP", "bmp"},           {ImageFileType::Gif, "GIF", nullptr},
    {ImageFileType::Jpeg, "JPEG", "jpeg", 92},    {ImageFileType::Png, "PNG", "png", 85},
    {ImageFileType::Tiff, "TIFF", "tiff", -1, 1},
};

const ImageFormatInfo* FormatInfo(ImageFileType type) {
    for (const ImageFormatInfo& f : kImageFormats)
        if (f.Type == type) return &f;
    return nullptr;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// GIF: the picture's own colours when there are at most 256; else its 256 most frequent
// colours, every other pixel taking the nearest of them. A page is mostly white, black,
// the fill and the header colours with a few gradient shades and antialiased edges, all of
// which keep their exact values this way (averaging palettes grey the white page).
int PutGifBytes(GifFileType* gif, const GifByteType* bytes, int n) {
    auto* file = static_cast<FileReplacement*>(gif->UserData);
    return n >= 0 && file->Write(bytes, static_cast<std::size_t>(n)) ? n : 0;
}

// Empty on success, else why not (the file's own problem when it has one).
std::string WriteGif(const QImage& source, FileReplacement& file) {
    // The canvas draws in this format already: then this is the same picture, not a copy.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    std::unordered_map<QRgb, std::uint32_t> counts;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) ++counts[row[x] & 0xFFFFFF];
    }
    std::vector<std::pair<std::uint32_t, QRgb>> byCount;
    byCount.reserve(counts.size());
    for (const auto& [colour, count] : counts) byCount.push_back({count, colour});
    const std::size_t kept = std::min<std::size_t>(byCount.size(), 256);
    std::partial_sort(byCount.begin(), byCount.begin() + static_cast<std::ptrdiff_t>(kept),
                      byCount.end(), [](const auto& a, const auto& b) {
                          return a.first != b.first ? a.first > b.first : a.second < b.second;
                      });
    std::vector<GifColorType> palette;
    std::unordered_map<QRgb, GifByteType> index;
    for (std::size_t i = 0; i < kept; ++i) {
        const QRgb c = byCount[i].second;
        palette.push_back({static_cast<GifByteType>(qRed(c)), static_cast<GifByteType>(qGreen(c)),
                           static_cast<GifByteType>(qBlue(c))});
        index[c] = static_cast<GifByteType>(i);
    }
    auto nearest = [&](QRgb c) {
        int best = 0;
        long bestDistance = -1;
        for (std::size_t i = 0; i < palette.size(); ++i) {
            const long dr = qRed(c) - palette[i].Red, dg = qGreen(c) - palette[i].Green,
                       db = qBlue(c) - palette[i].Blue;
            const long d = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = static_cast<int>(i);
        }
        return static_cast<GifByteType>(best);
    };
    int bits = 1;
    while ((1 << bits) < static_cast<int>(palette.size())) ++bits;
    palette.resize(std::size_t{1} << bits);
    ColorMapObject* map = GifMakeMapObject(1 << bits, palette.data());
    int error = 0;
    GifFileType* gif = map ? EGifOpen(&file, PutGifBytes, &error) : nullptr;
    if (!gif) {
        GifFreeMapObject(map);
        return map ? GifErrorString(error) : "not enough memory";
    }
    bool ok = EGifPutScreenDesc(gif, w, h, bits, 0, map) != GIF_ERROR &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) != GIF_ERROR;
    // Row by row: the picture is never held a second time as palette indices.
    std::vector<GifByteType> line(static_cast<std::size_t>(w));
    for (int y = 0; ok && y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = row[x] & 0xFFFFFF;
            auto it = index.find(c);
            if (it == index.end()) it = index.emplace(c, nearest(c)).first;
            line[static_cast<std::size_t>(x)] = it->second;
        }
        ok = EGifPutLine(gif, line.data(), w) != GIF_ERROR;
    }
    if (!ok) error = gif->Error;
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) == GIF_ERROR) ok = false;
    if (ok) return {};
    return file.Problem().empty() ? GifErrorString(error) : file.Problem();
}

// Qt's encoders tell stderr themselves that a write failed ("libpng error: Write Error").
// While one writes, its messages are held: the caller's one line says why, with theirs
// only when the file itself has no reason to give.
class HeldQtMessages {
  public:
    HeldQtMessages() : previous_(qInstallMessageHandler(&Hold)) { Held().clear(); }
    ~HeldQtMessages() { qInstallMessageHandler(previous_); }
    HeldQtMessages(const HeldQtMessages&) = delete;
    HeldQtMessages& operator=(const HeldQtMessages&) = delete;

    std::string Text() const {
        std::string out;
        for (const QString& m : Held())
            out += (out.empty() ? "" : "; ") + m.simplified().toStdString();
        return out;
    }

  private:
    static std::vector<QString>& Held() {
        static std::vector<QString> held;
        return held;
    }
    static void Hold(QtMsgType, const QMessageLogContext&, const QString& text) {
        Held().push_back(text);
    }
    QtMessageHandler previous_;
};

// Empty on success, else why not.
std::string WriteWithQt(const QImage& image, const ImageFormatInfo& info, FileReplacement& file) {
    const char* format = info.QtFormat;
    if (!QImageWriter::supportedImageFormats().contains(format))
        return std::string(
            "Qt has no writer for it here (for TIFF: install the Debian package "
            "qt6-image-formats-plugins)");
    ReplacementDevice device(file);
    QImageWriter writer(&device, format);
    if (info.Quality >= 0) writer.setQuality(info.Quality);
    if (info.Compression >= 0) writer.setCompression(info.Compression);
    const HeldQtMessages messages;
    if (writer.write(image) && file.Problem().empty()) return {};
    if (!file.Problem().empty()) return file.Problem();
    const std::string said = messages.Text();
    return writer.errorString().toStdString() + (said.empty() ? "" : " (" + said + ")");
}

}  // namespace

ImageFileType ImageTypeOfPath(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    if (dot == std::string::npos) return ImageFileType::Unknown;
    const std::string ext = Lower(path.substr(dot + 1));
    if (ext == "bmp") return ImageFileType::Bmp;
    if (ext == "gif") return ImageFileType::Gif;
    if (ext == "jpg" || ext == "jpeg") return ImageFileType::Jpeg;
    if (ext == "png") return ImageFileType::Png;
    if (ext == "tif" || ext == "tiff") return ImageFileType::Tiff;
    return ImageFileType::Unknown;
}

ImageFileType ImageTypeOfMime(const std::string& mime) {
    const std::string m = Lower(mime);
    if (m == "image/bmp") return ImageFileType::Bmp;
    if (m == "image/gif") return ImageFileType::Gif;
    if (m == "image/jpeg") return ImageFileType::Jpeg;
    if (m == "image/png") return ImageFileType::Png;
    if (m == "image/tiff") return ImageFileType::Tiff;
    return ImageFileType::Unknown;
}

std::string WriteImageFile(const QImage& image, const std::string& path, ImageFileType type) {
    const ImageFormatInfo* info = FormatInfo(type);
    if (!info) return "there is no image encoder for " + QuotedPath(path);
    const std::string what =
        std::string("cannot write the ") + info->Name + " image " + QuotedPath(path) + ": ";
    // A picture that could not be made (no memory for it) is never saved as an empty one.
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return what + "there is no picture (there was not enough memory to draw it)";
    FileReplacement file(path);
    std::string problem = file.Problem();
    if (problem.empty())
        problem = info->QtFormat ? WriteWithQt(image, *info, file) : WriteGif(image, file);
    if (problem.empty()) problem = file.Commit();
    if (problem.empty()) return {};
    return what + problem + (file.ReplacesFile() ? " (the file already there is unchanged)" : "");
}

}  // namespace varnel
