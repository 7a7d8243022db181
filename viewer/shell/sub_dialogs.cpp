/*
 * Builds and runs the viewer's modal dialogs for filter corners, the applied gain curve and image
 * saving. Each is laid out in dialog units through UnitDialog and handed to a Prompts object,
 * which decides how it is shown. OK handlers read the boxes as floats and write DisplaySettings
 * only after every check passes; a refused OK returns and leaves the dialog open. The save dialog
 * turns its radio buttons into a one-bit-per-format code. ImageFileName maps that code to an
 * extension and MIME type, and WriteByMime then writes the picture.
 */
#include "shell/sub_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <array>
#include <cmath>

#include "fields/quoted_path.h"
#include "fields/record_field.h"
#include "fields/text_rules.h"
#include "shell/dialog_units.h"
#include "shell/image_file.h"
#include "shell/prompts.h"
#include "shell/rr_button.h"
#include "varnel/helpers.h"

namespace varnel {

namespace {

// A dialog laid out in dialog units, its controls named by their ids.
class UnitDialog : public QDialog {
  public:
    // The dialog's own font is the one the units are measured from, so text sized by that font
    // fits controls placed in units; the size is fixed.
    UnitDialog(QWidget* parent, const QString& title, double width, double height)
        : QDialog(parent), units_(DialogFont()) {
        setFont(DialogFont());
        setWindowTitle(title);
        setFixedSize(units_.X(width), units_.Y(height));
    }

    template <typename W>
    W* Add(W* w, int id, double x, double y, double width, double height) {
        // The id as object name lets controls be found by id; returning W keeps the widget's own
        // type for calls such as setFont.
        w->setObjectName(QString::number(id));
        units_.Place(w, x, y, width, height);
        return w;
    }
    QLabel* Label(int id, const QString& text, double x, double y, double w, double h = 10) {
        return Add(new QLabel(text, this), id, x, y, w, h);
    }
    QLineEdit* Box(int id, const QString& text, double x, double y, double w, double h = 10) {
        return Add(new QLineEdit(text, this), id, x, y, w, h);
    }
    RoundRectButton* Button(int id, const QString& caption, const QString& icon, double x, double y,
                            double w, double h) {
        auto* b = Add(new RoundRectButton(id, caption, this), id, x, y, w, h);
        SETUPBUTTON(icon, b);
        return b;
    }

  private:
    DialogUnits units_;
};

QString Number(double v) { return QString::fromStdString(NumberText(v, kSingleDigits)); }

// A box's value as a single-precision number: its text read leniently (not a number is 0);
// false for a value a float cannot hold.
bool BoxValue(const QLineEdit* box, float& out) {
    // The check runs on the narrowed float rather than the double, so a value too large for a
    // float is refused as well as a non-finite one.
    const double v = TextValue(box->text().toStdString());
    out = static_cast<float>(v);
    return std::isfinite(out);
}

// The section captions of the filter and gain dialogs.
QFont CaptionFont() {
    QFont f(QStringLiteral("MS Sans Serif"));
    // The style hint lets Qt substitute a sans-serif family where the named one is absent.
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(8);
    f.setBold(true);
    return f;
}

}  // namespace

bool SHOWFILTER(QWidget* parent, DisplaySettings& settings, Prompts& prompts) {
    // The dialog size and every position below are in dialog units of the dialog font.
    UnitDialog d(parent, QStringLiteral("Filter Setup"), 125, 130);
    d.Label(ctl::LowCutLabel, QStringLiteral("Low Cut"), 5, 5, 60)->setFont(CaptionFont());
    d.Label(ctl::F1Label, QStringLiteral("F1"), 10, 20, 18);
    QLineEdit* f1 = d.Box(ctl::F1, Number(settings.LowCutF1), 30, 20, 20);
    d.Label(ctl::F2Label, QStringLiteral("F2"), 10, 35, 18);
    QLineEdit* f2 = d.Box(ctl::F2, Number(settings.LowCutF2), 30, 35, 20);
    auto* low =
        d.Add(new QCheckBox(QStringLiteral("Apply Low Cut"), &d), ctl::ApplyLowCut, 55, 28, 60, 10);
    // The settings use 1 for on; any other value leaves the box unchecked.
    low->setChecked(settings.LowCutOn == 1);
    d.Label(ctl::HighCutLabel, QStringLiteral("High Cut"), 5, 60, 60)->setFont(CaptionFont());
    d.Label(ctl::F3Label, QStringLiteral("F3"), 10, 75, 18);
    QLineEdit* f3 = d.Box(ctl::F3, Number(settings.HighCutF3), 30, 75, 20);
    d.Label(ctl::F4Label, QStringLiteral("F4"), 10, 90, 18);
    QLineEdit* f4 = d.Box(ctl::F4, Number(settings.HighCutF4), 30, 90, 20);
    auto* high = d.Add(new QCheckBox(QStringLiteral("Apply High Cut"), &d), ctl::ApplyHighCut, 55,
                       82, 65, 10);
    high->setChecked(settings.HighCutOn == 1);
    RoundRectButton* ok =
        d.Button(ctl::FilterOk, QStringLiteral("OK "), QStringLiteral("OK"), 8, 110, 50, 14);
    RoundRectButton* cancel = d.Button(ctl::FilterCancel, QStringLiteral("Cancel"),
                                       QStringLiteral("CANCEL"), 66, 110, 50, 14);

    QObject::connect(cancel, &QAbstractButton::clicked, &d, &QDialog::reject);
    QObject::connect(ok, &QAbstractButton::clicked, &d, [&] {
        // All four boxes are read even when a filter is off, and none is stored unless all four
        // parse.
        float v[4];
        if (!BoxValue(f1, v[0]) || !BoxValue(f2, v[1]) || !BoxValue(f3, v[2]) ||
            !BoxValue(f4, v[3])) {
            prompts.Message(&d, QStringLiteral("The corner frequencies must be numbers"));
            return;
        }
        // A refused "OK" changes nothing, so that "Cancel" afterwards keeps the filters
        // as they were.
        if (low->isChecked() && v[1] <= v[0]) {
            // Unchecking the offending filter lets a second OK keep the corners with that filter
            // off. For example, F1 = 10 and F2 = 5 with low cut on is refused once, then accepted
            // with low cut off.
            low->setChecked(false);
            prompts.Message(
                &d, QStringLiteral("Low cut Filter setting error : F2 must be greater than F1"));
            return;
        }
        if (high->isChecked() && v[3] <= v[2]) {
            // This check is reached only once low cut passes, so one OK reports at most one error;
            // F3 equal to F4 is refused too.
            high->setChecked(false);
            prompts.Message(
                &d, QStringLiteral("High cut Filter setting error : F3 must be less than F4"));
            return;
        }
        // Settings change only here, after every check, and all together.
        settings.LowCutF1 = v[0];
        settings.LowCutF2 = v[1];
        settings.HighCutF3 = v[2];
        settings.HighCutF4 = v[3];
        settings.LowCutOn = low->isChecked() ? 1 : 0;
        settings.HighCutOn = high->isChecked() ? 1 : 0;
        d.accept();
    });
    // Only an OK that passed its checks calls accept, so the result is true only then.
    return prompts.Run(d) == QDialog::Accepted;
}

bool SHOWAPPLIEDGAIN(QWidget* parent, DisplaySettings& settings, Prompts& prompts) {
    UnitDialog d(parent, QStringLiteral("Applied Gain Curve Setup"), 215, 75);
    d.Label(ctl::GainALabel, QStringLiteral("A"), 8, 10, 10);
    d.Label(ctl::GainBLabel, QStringLiteral("B"), 8, 25, 10);
    d.Label(ctl::GainCLabel, QStringLiteral("C"), 8, 40, 10);
    QLineEdit* a = d.Box(ctl::GainA, Number(settings.GainA), 20, 10, 45, 11);
    QLineEdit* b = d.Box(ctl::GainB, Number(settings.GainB), 20, 25, 45, 11);
    QLineEdit* c = d.Box(ctl::GainC, Number(settings.GainC), 20, 40, 45, 11);
    d.Label(ctl::GainEquationLabel, QStringLiteral("Gain Recovery Equation"), 80, 10, 130)
        ->setFont(CaptionFont());
    QLabel* equation =
        d.Label(ctl::GainEquation, QStringLiteral("Gain (db)=A*t + B*20*Log(t) + C"), 80, 25, 130);
    equation->setFont(CaptionFont());
    equation->setStyleSheet(QStringLiteral("color: blue"));
    RoundRectButton* ok =
        d.Button(ctl::GainOk, QStringLiteral("OK"), QStringLiteral("OK"), 85, 52, 55, 15);
    RoundRectButton* cancel = d.Button(ctl::GainCancel, QStringLiteral("Cancel"),
                                       QStringLiteral("CANCEL"), 148, 52, 55, 15);

    QObject::connect(cancel, &QAbstractButton::clicked, &d, &QDialog::reject);
    // Unlike the filter dialog, this one has no range check: any three finite numbers are stored.
    QObject::connect(ok, &QAbstractButton::clicked, &d, [&] {
        float v[3];
        if (!BoxValue(a, v[0]) || !BoxValue(b, v[1]) || !BoxValue(c, v[2])) {
            prompts.Message(&d, QStringLiteral("A, B and C must be numbers"));
            return;
        }
        settings.GainA = v[0];
        settings.GainB = v[1];
        settings.GainC = v[2];
        d.accept();
    });
    return prompts.Run(d) == QDialog::Accepted;
}

namespace {

struct ImageFormat {
    int Id;
    const char* Name;
    const char* Extension;
    const char* Mime;
    bool Enabled;  // the platform has no encoder for the two metafile formats
};

// Order matters: index i is bit i of the save code and slot i of settings.ImageFormat, so PNG at
// index 4 is code 16.
constexpr std::array<ImageFormat, 7> kFormats = {{
    {ctl::SaveBmp, "BMP", ".BMP", "image/bmp", true},
    {ctl::SaveEmf, "EMF", ".EMF", "image/x-emf", false},
    {ctl::SaveGif, "GIF", ".GIF", "image/gif", true},
    {ctl::SaveJpg, "JPG", ".JPG", "image/jpeg", true},
    {ctl::SavePng, "PNG", ".PNG", "image/png", true},
    {ctl::SaveTif, "TIF", ".TIF", "image/tiff", true},
    {ctl::SaveWmf, "WMF", ".WMF", "image/x-wmf", false},
}};

// Writes the picture in the format of a MIME type, through the same checked, all-or-nothing
// writers as `varnel render`. No encoder (EMF, WMF): the save fails.
std::string WriteByMime(const QImage& picture, const std::string& file, const std::string& mime) {
    // A MIME type with no file type gives a problem text without touching the file; an empty
    // result from WriteImageFile means success.
    const ImageFileType type = ImageTypeOfMime(mime);
    if (type == ImageFileType::Unknown) return "there is no encoder for " + mime;
    return WriteImageFile(picture, file, type);
}

std::string Upper(std::string s) {
    // Only ASCII letters change, so the extension search ignores case only for them.
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return s;
}

}  // namespace

std::string ImageFileName(const std::string& chosen, int code, std::string* mime) {
    for (std::size_t i = 0; i < kFormats.size(); ++i) {
        // Only a code with exactly one bit set matches. GIF alone is 4 = 1 << 2; no format (0) or
        // two formats (such as 5) match nothing, give an empty name and leave mime unchanged.
        if (code != (1 << i)) continue;
        if (mime) *mime = kFormats[i].Mime;
        const std::string ext = kFormats[i].Extension;
        // The extension is appended unless it appears anywhere in the upper-cased name: "shot"
        // becomes "shot.GIF", and "shot.gif" stays as chosen.
        return Upper(chosen).find(ext) == std::string::npos ? chosen + ext : chosen;
    }
    return {};
}

bool SHOWSAVEIMAGE(QWidget* parent, DisplaySettings& settings, const QImage& picture,
                   Prompts& prompts) {
    UnitDialog d(parent, QStringLiteral("Save Image"), 170, 150);
    d.Add(new QGroupBox(QStringLiteral("Format"), &d), ctl::FormatGroup, 85, 20, 75, 120);
    std::array<QRadioButton*, 7> radios{};
    for (std::size_t i = 0; i < kFormats.size(); ++i) {
        radios[i] = d.Add(new QRadioButton(QString::fromLatin1(kFormats[i].Name), &d),
                          kFormats[i].Id, 105, 35 + 15.0 * static_cast<double>(i), 45, 10);
        radios[i]->setEnabled(kFormats[i].Enabled);
        // The radios are auto-exclusive siblings, so several slots set to 1 leave only the last
        // checked; none set leaves all unchecked, which the save check reports.
        radios[i]->setChecked(settings.ImageFormat[i] == 1);
    }
    RoundRectButton* save =
        d.Button(ctl::SaveButton, QStringLiteral("Save"), QStringLiteral("OK"), 10, 35, 65, 15);
    RoundRectButton* cancel = d.Button(ctl::SaveCancel, QStringLiteral("Cancel"),
                                       QStringLiteral("CANCEL"), 10, 55, 65, 15);
    bool written = false;

    QObject::connect(cancel, &QAbstractButton::clicked, &d, &QDialog::reject);
    QObject::connect(save, &QAbstractButton::clicked, &d, [&] {
        int code = 0;
        for (std::size_t i = 0; i < kFormats.size(); ++i) {
            // The choice is stored in settings before the file prompt, so it stays even if the
            // prompt is cancelled; each checked radio adds bit i to the code.
            settings.ImageFormat[i] = radios[i]->isChecked() ? 1 : 0;
            code += settings.ImageFormat[i] << i;
        }
        const QString chosen = prompts.SaveFile(
            &d, QStringLiteral("Save BMP File"),
            QString::fromStdString(std::string(TrimBlanks(FieldText(settings.LastImageFolder)))),
            QStringLiteral("Graphic Files (*.BMP *.EMF *.JPG *.GIF *.PNG *.TIF *.WMF "
                           "*.bmp *.emf *.jpg *.gif *.png *.tif *.wmf)"),
            QString());
        // A blank answer leaves the dialog open with nothing written.
        if (chosen.trimmed().isEmpty()) return;
        const std::string name = chosen.toStdString();
        char folder[256];
        // The chosen path's folder is remembered, through a 256-byte buffer, before the format is
        // checked, so the next prompt starts there.
        PATHFROM(name.c_str(), folder, sizeof folder);
        SetField(settings.LastImageFolder, folder);

        std::string mime;
        const std::string file = ImageFileName(name, code, &mime);
        if (file.empty()) {
            prompts.Message(&d, QStringLiteral("Select one (1) output format!"));
            for (QRadioButton* r : radios) {
                // An auto-exclusive radio cannot be unchecked while it is the checked one, so
                // exclusivity is switched off around each uncheck.
                r->setAutoExclusive(false);
                r->setChecked(false);
                r->setAutoExclusive(true);
            }
            return;
        }
        const std::string problem = WriteByMime(picture, file, mime);
        if (!problem.empty()) {
            prompts.Message(&d, QString::fromStdString("Attempt to save" + QuotedPath(file) +
                                                       "failed\n" + problem));
        } else {
            written = true;
        }
        // The dialog closes after a failed write too; the caller learns the outcome from written,
        // not from the dialog result.
        d.accept();
    });
    prompts.Run(d);
    return written;
}

}  // namespace varnel
