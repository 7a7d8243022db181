#include "shell/image_file.h"

#include <gif_lib.h>

#include <QImageWriter>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

namespace varnel {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Baseline TIFF: one strip of uncompressed 8-bit RGB, little-endian.
std::string WriteTiff(const QImage& source, const std::string& path) {
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const std::uint32_t w = static_cast<std::uint32_t>(image.width());
    const std::uint32_t h = static_cast<std::uint32_t>(image.height());
    const std::uint32_t stripBytes = w * h * 3;
    std::vector<std::uint8_t> out;
    auto u16 = [&](std::uint32_t v) {
        out.push_back(v & 0xFF);
        out.push_back((v >> 8) & 0xFF);
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const std::uint32_t entries = 11;
    const std::uint32_t ifdOffset = 8;
    const std::uint32_t ifdSize = 2 + entries * 12 + 4;
    const std::uint32_t bitsOffset = ifdOffset + ifdSize;
    const std::uint32_t resOffset = bitsOffset + 6;
    const std::uint32_t dataOffset = resOffset + 16;
    out.insert(out.end(), {'I', 'I', 42, 0});
    u32(ifdOffset);
    u16(entries);
    auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t count,
                     std::uint32_t value) {
        u16(tag);
        u16(type);
        u32(count);
        if (type == 3 && count == 1) {
            u16(value);
            u16(0);
        } else {
            u32(value);
        }
    };
    entry(256, 4, 1, w);              // ImageWidth
    entry(257, 4, 1, h);              // ImageLength
    entry(258, 3, 3, bitsOffset);     // BitsPerSample 8,8,8
    entry(259, 3, 1, 1);              // no compression
    entry(262, 3, 1, 2);              // RGB
    entry(273, 4, 1, dataOffset);     // StripOffsets
    entry(277, 3, 1, 3);              // SamplesPerPixel
    entry(278, 4, 1, h);              // RowsPerStrip
    entry(279, 4, 1, stripBytes);     // StripByteCounts
    entry(282, 5, 1, resOffset);      // XResolution
    entry(283, 5, 1, resOffset + 8);  // YResolution
    u32(0);
    u16(8), u16(8), u16(8);
    const auto dpiX = static_cast<std::uint32_t>(image.dotsPerMeterX() * 0.0254 + 0.5);
    const auto dpiY = static_cast<std::uint32_t>(image.dotsPerMeterY() * 0.0254 + 0.5);
    u32(dpiX ? dpiX : 96), u32(1), u32(dpiY ? dpiY : 96), u32(1);
    for (std::uint32_t y = 0; y < h; ++y) {
        const uchar* row = image.constScanLine(static_cast<int>(y));
        out.insert(out.end(), row, row + w * 3);
    }
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!f || std::fwrite(out.data(), 1, out.size(), f.get()) != out.size())
        return "cannot write " + path;
    return {};
}

// GIF: the picture's own colours when there are at most 256; else its 256 most frequent
// colours, every other pixel taking the nearest of them. A page is mostly white, black,
// the fill and the header colours with a few gradient shades and antialiased edges, all of
// which keep their exact values this way (averaging palettes grey the white page).
std::string WriteGif(const QImage& source, const std::string& path) {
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
    std::vector<GifByteType> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = row[x] & 0xFFFFFF;
            auto it = index.find(c);
            if (it == index.end()) it = index.emplace(c, nearest(c)).first;
            pixels[static_cast<std::size_t>(y) * w + x] = it->second;
        }
    }

    int bits = 1;
    while ((1 << bits) < static_cast<int>(palette.size())) ++bits;
    palette.resize(std::size_t{1} << bits);
    ColorMapObject* map = GifMakeMapObject(1 << bits, palette.data());
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif) {
        GifFreeMapObject(map);
        return "cannot write " + path + ": " + GifErrorString(error);
    }
    bool ok = EGifPutScreenDesc(gif, w, h, bits, 0, map) != GIF_ERROR &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) != GIF_ERROR;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, pixels.data() + static_cast<std::size_t>(y) * w, w) != GIF_ERROR;
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) == GIF_ERROR) ok = false;
    return ok ? std::string() : "cannot write " + path;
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
    const char* qtFormat = nullptr;
    switch (type) {
        case ImageFileType::Tiff:
            return WriteTiff(image, path);
        case ImageFileType::Gif:
            return WriteGif(image, path);
        case ImageFileType::Bmp:
            qtFormat = "bmp";
            break;
        case ImageFileType::Jpeg:
            qtFormat = "jpeg";
            break;
        case ImageFileType::Png:
            qtFormat = "png";
            break;
        case ImageFileType::Unknown:
            return "no image encoder for " + path;
    }
    QImageWriter writer(QString::fromStdString(path), qtFormat);
    if (type == ImageFileType::Jpeg) writer.setQuality(92);
    if (!writer.write(image))
        return "cannot write " + path + ": " + writer.errorString().toStdString();
    return {};
}

}  // namespace varnel
