// The three sub-dialogs: what they show, their checks and messages, and the image files and
// printed page they make.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include "fields/record_field.h"
#include "fields/tests/file_testing.h"
#include "fields/text_rules.h"
#include "print_page.h"
#include "rr_button.h"
#include "sub_dialogs.h"
#include "window_fixture.h"

namespace varnel {
namespace {

using testing::ScriptedPrompts;
using testing::TempFolder;

// Looks up a dialog control by its object name, which is the control id in decimal. A missing
// control is recorded as a failure naming the id, and null is still returned.
template <typename T>
T* Find(QDialog& d, int id) {
    T* w = d.findChild<T*>(QString::number(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}
// Sets the text directly, with no key events.
void Type(QDialog& d, int id, const QString& text) { Find<QLineEdit>(d, id)->setText(text); }
// Sends a real mouse click, so the button's clicked handler runs just as it would for a user.
void Press(QDialog& d, int id) { QTest::mouseClick(Find<QWidget>(d, id), Qt::LeftButton); }

TEST(FilterSetup, ShowsTheSettingsAndStoresThemOnOk) {
    ScriptedPrompts prompts;
    // The defaults show F1 5, F4 150 and the high-cut box ticked, as the checks below expect.
    DisplaySettings s = DefaultDisplaySettings();
    prompts.OnDialog = [](QDialog& d) {
        EXPECT_EQ(Find<QLineEdit>(d, ctl::F1)->text(), "5");
        EXPECT_EQ(Find<QLineEdit>(d, ctl::F4)->text(), "150");
        EXPECT_TRUE(Find<QCheckBox>(d, ctl::ApplyHighCut)->isChecked());
        EXPECT_EQ(Find<RoundRectButton>(d, ctl::FilterOk)->text(), "OK ");
        Type(d, ctl::F1, "8");
        Type(d, ctl::F2, "16.5");
        Type(d, ctl::F3, "60");
        Type(d, ctl::F4, "90");
        Find<QCheckBox>(d, ctl::ApplyHighCut)->setChecked(false);
        Press(d, ctl::FilterOk);
    };
    // OnDialog runs while the modal dialog is up. SHOWFILTER returns true only after OK was
    // accepted.
    EXPECT_TRUE(SHOWFILTER(nullptr, s, prompts));
    EXPECT_EQ(s.LowCutF1, 8.0f);
    EXPECT_EQ(s.LowCutF2, 16.5f);
    EXPECT_EQ(s.HighCutF3, 60.0f);
    EXPECT_EQ(s.HighCutF4, 90.0f);
    EXPECT_EQ(s.HighCutOn, 0);
    EXPECT_TRUE(prompts.Messages.empty());
}

TEST(FilterSetup, RefusesCornersInTheWrongOrderAndStaysOpen) {
    struct Case {
        const char *f1, *f2, *f3, *f4;
        // `untickedBox` is the box expected to be cleared after the refusal; 0 means no box is
        // checked.
        int untickedBox;
        const char* message;
    };
    const Case cases[] = {
        {"20", "10", "100", "150", ctl::ApplyLowCut,
         "Low cut Filter setting error : F2 must be greater than F1"},
        {"5", "5", "100", "150", ctl::ApplyLowCut,
         "Low cut Filter setting error : F2 must be greater than F1"},
        {"5", "12", "150", "100", ctl::ApplyHighCut,
         "High cut Filter setting error : F3 must be less than F4"},
        {"abc", "", "100", "150", ctl::ApplyLowCut,  // not numbers: 0 and 0
         "Low cut Filter setting error : F2 must be greater than F1"},
        {"5", "12", "1e40", "150", 0, "The corner frequencies must be numbers"},
    };
    for (const Case& c : cases) {
        ScriptedPrompts prompts;
        DisplaySettings s = DefaultDisplaySettings();
        bool stillOpen = false, unticked = false;
        prompts.OnDialog = [&](QDialog& d) {
            Type(d, ctl::F1, c.f1);
            Type(d, ctl::F2, c.f2);
            Type(d, ctl::F3, c.f3);
            Type(d, ctl::F4, c.f4);
            Press(d, ctl::FilterOk);
            // The result is read right after OK. Not being Accepted means the refusal kept the
            // dialog open.
            stillOpen = d.result() != QDialog::Accepted;
            if (c.untickedBox) unticked = !Find<QCheckBox>(d, c.untickedBox)->isChecked();
            // Cancel then closes the dialog, so SHOWFILTER returns false.
            Press(d, ctl::FilterCancel);
        };
        EXPECT_FALSE(SHOWFILTER(nullptr, s, prompts)) << c.f1;
        EXPECT_TRUE(stillOpen);
        if (c.untickedBox) {
            EXPECT_TRUE(unticked) << c.f1;
        }
        ASSERT_EQ(prompts.Messages.size(), 1u);
        EXPECT_EQ(prompts.Messages[0], c.message);
        // The refused values never reached the settings, so "Cancel" kept them all.
        EXPECT_EQ(s.LowCutF1, 5.0f);
        EXPECT_EQ(s.HighCutF3, 100.0f);
        EXPECT_EQ(s.LowCutOn, 1);
        EXPECT_EQ(s.HighCutOn, 1);
    }
}

TEST(AppliedGainSetup, StoresTheCoefficientsOnOkOnly) {
    ScriptedPrompts prompts;
    DisplaySettings s = DefaultDisplaySettings();
    prompts.OnDialog = [](QDialog& d) {
        EXPECT_EQ(Find<QLineEdit>(d, ctl::GainC)->text(), "20");
        EXPECT_EQ(Find<QLabel>(d, ctl::GainEquation)->text(), "Gain (db)=A*t + B*20*Log(t) + C");
        Type(d, ctl::GainA, "0.5");
        Type(d, ctl::GainB, "not a number");
        // "&h10" is read as hex 16, and "not a number" as 0, as the checks after OK show.
        Type(d, ctl::GainC, "&h10");
        Press(d, ctl::GainOk);
    };
    EXPECT_TRUE(SHOWAPPLIEDGAIN(nullptr, s, prompts));
    EXPECT_EQ(s.GainA, 0.5f);
    EXPECT_EQ(s.GainB, 0.0f);
    EXPECT_EQ(s.GainC, 16.0f);

    prompts.OnDialog = [](QDialog& d) {
        Type(d, ctl::GainA, "9");
        Press(d, ctl::GainCancel);
    };
    EXPECT_FALSE(SHOWAPPLIEDGAIN(nullptr, s, prompts));
    EXPECT_EQ(s.GainA, 0.5f);

    // A value no float holds would make the settings file unreadable: refused.
    prompts.OnDialog = [](QDialog& d) {
        // 1e39 is past the largest float, so OK is refused and the dialog stays open until the
        // dialog ends without OK.
        Type(d, ctl::GainA, "1e39");
        Press(d, ctl::GainOk);
        EXPECT_NE(d.result(), QDialog::Accepted);
    };
    EXPECT_FALSE(SHOWAPPLIEDGAIN(nullptr, s, prompts));
    EXPECT_EQ(s.GainA, 0.5f);
    // Only the refused OK produced a message. The earlier OK and Cancel produced none.
    ASSERT_EQ(prompts.Messages.size(), 1u);
}

TEST(ImageFileName, AppendsTheFormatsExtensionUnlessTheNameHoldsIt) {
    struct Case {
        const char* chosen;
        int code;
        const char* file;
        const char* mime;
    };
    // The check is on the upper-cased name. "page.jpg" holds JPG, and "a.bmp.png" holds BMP, so
    // both are kept. "a.png" lacks BMP and gains ".BMP". Codes 0 and 9 match no single format and
    // give an empty name and MIME type.
    const Case cases[] = {
        {"/tmp/page", 8, "/tmp/page.JPG", "image/jpeg"},
        {"/tmp/page.jpg", 8, "/tmp/page.jpg", "image/jpeg"},
        {"/tmp/a.bmp.png", 1, "/tmp/a.bmp.png", "image/bmp"},
        {"/tmp/a.png", 1, "/tmp/a.png.BMP", "image/bmp"},
        {"/tmp/p", 4, "/tmp/p.GIF", "image/gif"},
        {"/tmp/p", 16, "/tmp/p.PNG", "image/png"},
        {"/tmp/p", 32, "/tmp/p.TIF", "image/tiff"},
        {"/tmp/p", 2, "/tmp/p.EMF", "image/x-emf"},
        {"/tmp/p", 64, "/tmp/p.WMF", "image/x-wmf"},
        {"/tmp/p", 0, "", ""},
        {"/tmp/p", 9, "", ""},
    };
    for (const Case& c : cases) {
        std::string mime;
        EXPECT_EQ(ImageFileName(c.chosen, c.code, &mime), c.file) << c.chosen << " " << c.code;
        EXPECT_EQ(mime, c.mime) << c.code;
    }
}

class SaveImage : public ::testing::Test {
  protected:
    // The picture is white, with a black block at (40, 30) sized 100×80 and a red block at (180,
    // 60) sized 60×100. The probes at (60, 50) and (200, 100) fall inside each block.
    SaveImage() : folder_("save-image"), picture_(320, 200, QImage::Format_RGB32) {
        picture_.fill(Qt::white);
        QPainter p(&picture_);
        p.fillRect(40, 30, 100, 80, Qt::black);
        p.fillRect(180, 60, 60, 100, Qt::red);
    }
    // Runs the dialog with one format button chosen, answering the chooser with `name`.
    bool Save(int formatId, const std::string& name) {
        // One chooser answer is queued per call, given without an extension, so the dialog has to
        // add it.
        prompts_.SaveAnswers.push_back(QString::fromStdString(name));
        prompts_.OnDialog = [&](QDialog& d) {
            // formatId 0 leaves whatever format the dialog checked from the settings.
            if (formatId) Find<QRadioButton>(d, formatId)->setChecked(true);
            Press(d, ctl::SaveButton);
        };
        return SHOWSAVEIMAGE(nullptr, settings_, picture_, prompts_);
    }
    TempFolder folder_;
    QImage picture_;
    DisplaySettings settings_ = DefaultDisplaySettings();
    ScriptedPrompts prompts_;
};

TEST_F(SaveImage, EachFormatWritesAFileThatDecodesToThePicture) {
    struct Case {
        int id;
        const char* file;
        const char* format;
        bool lossy;
    };
    // EMF and WMF are left out, since the dialog shows them disabled.
    const Case cases[] = {
        {ctl::SaveBmp, "page.BMP", "bmp", false},  {ctl::SaveGif, "page.GIF", "gif", false},
        {ctl::SaveJpg, "page.JPG", "jpeg", true},  {ctl::SavePng, "page.PNG", "png", false},
        {ctl::SaveTif, "page.TIF", "tiff", false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Save(c.id, folder_.Path("page"))) << c.file;
        const std::string path = folder_.Path(c.file);
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        // A TIFF starting with "II" followed by 42 (the bytes '*' and '\0') is in little-endian
        // byte order.
        if (c.id == ctl::SaveTif) {
            QFile f(QString::fromStdString(path));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.read(4), QByteArray("II*\0", 4));  // a little-endian TIFF
        }
        {
            QImageReader reader(QString::fromStdString(path));
            EXPECT_EQ(reader.format(), c.format);
            const QImage back = reader.read();
            ASSERT_FALSE(back.isNull()) << c.file << reader.errorString().toStdString();
            EXPECT_EQ(back.size(), picture_.size());
            const QColor black = back.pixelColor(60, 50), red = back.pixelColor(200, 100);
            // Lossless formats must keep pure black and pure red. JPEG is allowed up to 40 levels
            // of drift.
            EXPECT_LT(black.lightness(), c.lossy ? 40 : 1) << c.file;
            EXPECT_GT(red.red(), 200) << c.file;
            EXPECT_LT(red.green(), c.lossy ? 40 : 1) << c.file;
        }
    }
    EXPECT_TRUE(prompts_.Messages.empty());
    // The choice and the folder are kept for next time.
    EXPECT_EQ(settings_.ImageFormat[5], 1);
    EXPECT_EQ(settings_.ImageFormat[3], 0);
    // The stored folder is a fixed-width field, so it is trimmed before being compared with the
    // temp folder.
    EXPECT_EQ(std::string(TrimBlanks(FieldText(settings_.LastImageFolder))), folder_.Path(""));
}

TEST_F(SaveImage, OffersTheSettingsFormatAndTheMetafilesDisabled) {
    prompts_.OnDialog = [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Save Image");
        // The default settings preselect JPG.
        EXPECT_TRUE(Find<QRadioButton>(d, ctl::SaveJpg)->isChecked());
        EXPECT_FALSE(Find<QRadioButton>(d, ctl::SaveEmf)->isEnabled());
        EXPECT_FALSE(Find<QRadioButton>(d, ctl::SaveWmf)->isEnabled());
        Press(d, ctl::SaveCancel);
    };
    EXPECT_FALSE(SHOWSAVEIMAGE(nullptr, settings_, picture_, prompts_));
    // Cancelling in the dialog ends before the file chooser is ever asked.
    EXPECT_TRUE(prompts_.Asked.empty());
    // Saving with the default (JPG) asks with the save chooser's title.
    ASSERT_TRUE(Save(0, folder_.Path("default")));
    EXPECT_EQ(prompts_.Asked.back().Title, "Save BMP File");
    EXPECT_TRUE(std::filesystem::exists(folder_.Path("default.JPG")));
}

TEST_F(SaveImage, NoFormatOrAFailedWriteIsReported) {
    // With every format cleared, no button starts checked, and Save has nothing to write.
    for (int& f : settings_.ImageFormat) f = 0;
    bool cleared = false;
    prompts_.SaveAnswers.push_back(QString::fromStdString(folder_.Path("none")));
    prompts_.OnDialog = [&](QDialog& d) {
        Press(d, ctl::SaveButton);
        cleared = !Find<QRadioButton>(d, ctl::SaveJpg)->isChecked();
        EXPECT_NE(d.result(), QDialog::Accepted);  // stays open
    };
    EXPECT_FALSE(SHOWSAVEIMAGE(nullptr, settings_, picture_, prompts_));
    EXPECT_TRUE(cleared);
    ASSERT_EQ(prompts_.Messages.size(), 1u);
    // This refusal keeps the dialog open, and OnDialog's return then ends it.
    EXPECT_EQ(prompts_.Messages[0], "Select one (1) output format!");

    const std::string bad = folder_.Path("no-such-folder/page");
    EXPECT_FALSE(Save(ctl::SavePng, bad));
    ASSERT_EQ(prompts_.Messages.size(), 2u);
    // The message joins "Attempt to save", the full file name and "failed" with no spaces. The
    // folder that does not exist makes the PNG write fail.
    EXPECT_TRUE(prompts_.Messages[1].startsWith(
        QString::fromStdString("Attempt to save" + bad + ".PNGfailed")));
    // A metafile format kept in the settings: there is no encoder for it, and it says so.
    for (int& f : settings_.ImageFormat) f = 0;
    settings_.ImageFormat[1] = 1;  // EMF
    EXPECT_FALSE(Save(0, folder_.Path("meta")));
    ASSERT_EQ(prompts_.Messages.size(), 3u);
    EXPECT_TRUE(prompts_.Messages[2].startsWith(
        QString::fromStdString("Attempt to save" + folder_.Path("meta") + ".EMFfailed")));
    // Nothing is written for a format with no encoder.
    EXPECT_FALSE(std::filesystem::exists(folder_.Path("meta.EMF")));
    // A cancelled chooser ends the command with nothing written and no message.
    prompts_.OnDialog = [&](QDialog& d) { Press(d, ctl::SaveButton); };
    EXPECT_FALSE(SHOWSAVEIMAGE(nullptr, settings_, picture_, prompts_));
    // The cancelled chooser adds no message, so the count stays at 3.
    EXPECT_EQ(prompts_.Messages.size(), 3u);
}

TEST_F(SaveImage, AFullDiskKeepsTheOldImageAndSaysWhy) {
    const std::string file = folder_.Path("kept.PNG");
    filetest::Put(file, "the good old image");
    {
        // The limit of 128 bytes lasts only inside this block. A PNG write past it fails with
        // "File too large".
        const filetest::FileSizeLimit full(128);
        EXPECT_FALSE(Save(ctl::SavePng, folder_.Path("kept")));
    }
    ASSERT_EQ(prompts_.Messages.size(), 1u);
    EXPECT_EQ(prompts_.Messages[0].toStdString(),
              "Attempt to save" + file + "failed\ncannot write the PNG image " + file +
                  ": File too large (the file already there is unchanged)");
    // The failed write never replaced the file already there, so its old contents survive.
    EXPECT_EQ(filetest::Contents(file), "the good old image");
}

TEST(Printing, PrintToPdfIsWholeOrNothingAndSaysWhy) {
    ScriptedPrompts prompts;
    TempFolder folder("print-fail");
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    std::string pdf;
    // The lambda reads `pdf` by reference when the printer is chosen, so changing `pdf` below
    // points the next print at a new file.
    prompts.PrinterAnswer = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    // A folder that cannot take the file is named.
    const std::string locked = folder.Path("locked");
    pdf = locked + "/page.pdf";
    {
        // The folder is read-only only inside this block, so the message is checked after access
        // is restored.
        const filetest::ReadOnlyFolder readOnly(locked);
        EXPECT_FALSE(PrintPicture(nullptr, picture, prompts));
    }
    ASSERT_EQ(prompts.Messages.size(), 1u);
    EXPECT_EQ(prompts.Messages[0].toStdString(), "Cannot print to the PDF file " + pdf +
                                                     ": the folder " + locked +
                                                     " is not writable (Permission denied)");
    // A full disk keeps the PDF that was there.
    pdf = folder.Path("page.pdf");
    filetest::Put(pdf, "%PDF- the good old page");
    {
        const filetest::FileSizeLimit full(512);
        EXPECT_FALSE(PrintPicture(nullptr, picture, prompts));
    }
    ASSERT_EQ(prompts.Messages.size(), 2u);
    EXPECT_EQ(prompts.Messages[1].toStdString(),
              "Cannot print to the PDF file " + pdf +
                  ": File too large (the file already there is unchanged)");
    EXPECT_EQ(filetest::Contents(pdf), "%PDF- the good old page");
    // Exactly two entries remain, so the failed prints left no partial or temporary file behind.
    EXPECT_EQ(filetest::Entries(folder.Path("")), 2u);  // the PDF and the locked folder
}

TEST(Printing, PrintsOneLandscapePdfPageWithTheStretchedPicture) {
    ScriptedPrompts prompts;
    TempFolder folder("print");
    const std::string pdf = folder.Path("page.pdf");
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // The left half of the picture is black, so a stretched picture still shows both halves.
    QPainter(&picture).fillRect(0, 0, 200, 300, Qt::black);
    prompts.PrinterAnswer = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(QString::fromStdString(pdf));
        return true;
    };
    ASSERT_TRUE(PrintPicture(nullptr, picture, prompts));
    EXPECT_EQ(prompts.PrinterDocName, "Varnel");
    QFile f(QString::fromStdString(pdf));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    // This counts "/Type /Page" objects, excluding "/Pages", so exactly one page was printed.
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression(R"(/Type\s*/Page\b(?!s))")), 1);
    const QRegularExpression box(R"(/MediaBox \[0 0 ([\d.]+) ([\d.]+)\])");
    const QRegularExpressionMatch m = box.match(QString::fromLatin1(bytes));
    ASSERT_TRUE(m.hasMatch());
    // The media box is wider than it is tall, which means a landscape page.
    EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble());  // landscape
    EXPECT_TRUE(bytes.contains("/Subtype /Image"));

    // A cancelled printer choice prints nothing.
    prompts.PrinterAnswer = [](QPrinter&) { return false; };
    // Declining the printer choice returns false and adds no message.
    EXPECT_FALSE(PrintPicture(nullptr, picture, prompts));
    EXPECT_TRUE(prompts.Messages.empty());
}

}  // namespace
}  // namespace varnel
