// varnel-shots RECORD FOLDER: pictures of the viewer's windows for the user guide. The main
// window opens RECORD; each dialog is shown and photographed instead of waiting for a user.
// Run by scripts/screenshot.sh under a virtual display.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QStringList>
#include <QUrl>
#include <filesystem>
#include <iostream>

#include "shell/header_window.h"
#include "shell/main_window.h"
#include "shell/prompts.h"
#include "display/display_settings.h"

namespace {

using namespace varnel;

void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

bool Save(QWidget& w, const QString& file) {
    Settle();
    if (w.grab().save(file)) return true;
    std::cerr << "varnel-shots: cannot write " << file.toStdString() << '\n';
    return false;
}

// Shows each dialog long enough to photograph it, then closes it unchanged.
class Photographer : public SilentPrompts {
  public:
    explicit Photographer(QString folder) : folder_(std::move(folder)) {}
    QString Next;  // the file name of the next dialog's picture
    bool Ok = true;

    void Message(QWidget*, const QString& text) override {
        std::cerr << "varnel-shots: " << text.toStdString() << '\n';
    }
    int Run(QDialog& dialog) override {
        dialog.show();
        Ok = Save(dialog, folder_ + QLatin1Char('/') + Next) && Ok;
        dialog.reject();
        return QDialog::Rejected;
    }
    bool OpenUrl(const QUrl&) override { return true; }

  private:
    QString folder_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: varnel-shots RECORD FOLDER\n";
        return 2;
    }
    QApplication app(argc, argv);
    const QString record = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(folder);
    Photographer camera(folder);

    // The settings a user would pick to look at a shot: peak-normalised, gradient fill.
    DisplaySettings s = DefaultDisplaySettings();
    s.FixedGainOn = 0;
    s.NormalisedOn = 1;
    s.NormalisedGainDb = 6;
    s.GradientOn = 1;
    s.ColourFrom = 0x00800000;  // navy to red
    s.ColourTo = 0x000000FF;
    const std::string scratch =
        (std::filesystem::temp_directory_path() / "varnel-shots-settings.def").string();

    MainWindow window(s, scratch, camera);
    window.resize(1100, 720);
    window.show();
    if (!window.OpenPath(record)) {
        std::cerr << "varnel-shots: cannot open " << argv[1] << '\n';
        return 1;
    }
    bool ok = Save(window, folder + QStringLiteral("/main-window.png"));
    const struct {
        int id;
        const char* file;
    } dialogs[] = {
        {ctl::FilterSetup, "filter-setup.png"},
        {ctl::AgcSetup, "gain-setup.png"},
        {ctl::Bmp, "save-image.png"},
    };
    for (const auto& d : dialogs) {
        camera.Next = QString::fromLatin1(d.file);
        window.Command(d.id);
    }
    window.Command(ctl::HeaderButton);
    window.Headers()->SetPageTrace(20);
    window.Headers()->resize(560, 700);
    ok = Save(*window.Headers(), folder + QStringLiteral("/headers.png")) && ok;
    window.Headers()->close();
    std::filesystem::remove(scratch);
    return ok && camera.Ok ? 0 : 1;
}
