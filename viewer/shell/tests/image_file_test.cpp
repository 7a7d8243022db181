/*
 * Tests WriteImageFile, which returns an empty string on success and otherwise one message line
 * naming the format, the path and the reason. One fixture picture is written in every format of
 * kFormats, read back through Qt, and checked for pixels and permission bits. The other cases are
 * a write blocked by a size limit or a full device, empty images, and folders that are missing or
 * read-only. Every failing case also checks that the file already on disk is untouched and that no
 * stray file is left.
 */
#include "image_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <filesystem>

#include "fields/tests/file_testing.h"
#include "window_fixture.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// Ties each ImageFileType to a file name, the name used in error messages, and the name
// QImageReader reports on read-back.
struct Format {
    ImageFileType type;
    const char* file;
    const char* name;    // as messages name it
    const char* qtName;  // what Qt's reader calls it
};
constexpr Format kFormats[] = {
    {ImageFileType::Bmp, "page.bmp", "BMP", "bmp"},
    {ImageFileType::Gif, "page.gif", "GIF", "gif"},
    {ImageFileType::Jpeg, "page.jpg", "JPEG", "jpeg"},
    {ImageFileType::Png, "page.png", "PNG", "png"},
    {ImageFileType::Tiff, "page.tif", "TIFF", "tiff"},
};

class ImageFile : public ::testing::Test {
  protected:
    // A black block at 40..140 × 30..110 and a red block at 180..240 × 60..160 give the read-back
    // checks known pixels.
    ImageFile() : folder_("image-file"), picture_(320, 200, QImage::Format_RGB32) {
        picture_.fill(Qt::white);
        QPainter p(&picture_);
        p.fillRect(40, 30, 100, 80, Qt::black);
        p.fillRect(180, 60, 60, 100, Qt::red);
        // The diagonal lines add enough detail that each encoding is larger than the 1024-byte
        // limit used in the full-disk test.
        for (int x = 0; x < 320; x += 3) p.drawLine(x, 0, 319 - x, 199);  // not tiny encoded
    }
    TempFolder folder_;
    QImage picture_;
};

TEST_F(ImageFile, EveryFormatDecodesToThePictureWithTheUmasksPermissions) {
    // With umask 022, a file created with mode 0666 ends up 0644, so the result does not depend on
    // the runner's umask.
    const mode_t old = ::umask(022);
    for (const Format& f : kFormats) {
        const std::string path = folder_.Path(f.file);
        ASSERT_EQ(WriteImageFile(picture_, path, f.type), "") << f.file;
        QImageReader reader(QString::fromStdString(path));
        EXPECT_EQ(reader.format(), f.qtName);
        const QImage back = reader.read();
        ASSERT_EQ(back.size(), picture_.size()) << f.file;
        // These are thresholds rather than exact colours because JPEG is lossy; (60,50) is inside
        // the black block and (200,100) inside the red one.
        EXPECT_LT(back.pixelColor(60, 50).lightness(), 40) << f.file;
        EXPECT_GT(back.pixelColor(200, 100).red(), 200) << f.file;
        struct stat st {};
        ::stat(path.c_str(), &st);
        EXPECT_EQ(st.st_mode & 0777, 0644u) << f.file;  // GIF too, not 0600
    }
    ::umask(old);
}

TEST_F(ImageFile, AFullDiskKeepsTheOldImageAndSaysWhichFormatAndWhy) {
    for (const Format& f : kFormats) {
        const std::string path = folder_.Path(f.file);
        filetest::Put(path, "the good old image");
        {
            // The size limit ends with this scope, so reading the file back afterwards is not
            // blocked.
            const filetest::FileSizeLimit full(1024);
            EXPECT_EQ(WriteImageFile(picture_, path, f.type),
                      "cannot write the " + std::string(f.name) + " image " + path +
                          ": File too large (the file already there is unchanged)")
                << f.file;
        }
        EXPECT_EQ(filetest::Contents(path), "the good old image") << f.file;
    }
    EXPECT_EQ(filetest::Entries(folder_.Path("")), std::size(kFormats));  // nothing left over
    // A device without room says so.
    fs::create_symlink("/dev/full", folder_.Path("full.png"));
    EXPECT_EQ(
        WriteImageFile(picture_, folder_.Path("full.png"), ImageFileType::Png),
        "cannot write the PNG image " + folder_.Path("full.png") + ": No space left on device");
}

TEST_F(ImageFile, NoPictureIsNeverWritten) {
    for (const Format& f : kFormats)
        for (const QImage& none : {QImage(), QImage(0, 0, QImage::Format_RGB32)}) {
            const std::string path = folder_.Path(f.file);
            const std::string problem = WriteImageFile(none, path, f.type);
            EXPECT_NE(problem.find("there is no picture"), std::string::npos) << problem;
            EXPECT_FALSE(fs::exists(path)) << f.file;
        }
}

TEST_F(ImageFile, FoldersThatCannotTakeTheImageAreNamedOnOneLine) {
    // The newline in the folder name must come out as $'…\n…' so that the message stays on one
    // line.
    const std::string missing = folder_.Path("new\nfolder");
    EXPECT_EQ(WriteImageFile(picture_, missing + "/page.png", ImageFileType::Png),
              "cannot write the PNG image $'" + folder_.Path("new\\nfolder") +
                  "/page.png': the folder $'" + folder_.Path("new\\nfolder") + "' does not exist");
    const std::string locked = folder_.Path("locked");
    const filetest::ReadOnlyFolder readOnly(locked);
    EXPECT_EQ(WriteImageFile(picture_, locked + "/page.gif", ImageFileType::Gif),
              "cannot write the GIF image " + locked + "/page.gif: the folder " + locked +
                  " is not writable (Permission denied)");
}

}  // namespace
}  // namespace varnel
