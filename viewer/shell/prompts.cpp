/*
 * Supplies the Qt implementation of the Prompts interface and the switch that lets another Prompts
 * stand in for it. CurrentPrompts returns the one set by ReplacePrompts when there is one, else a
 * QtPrompts built on the first call. Each QtPrompts method shows a modal Qt dialog, or hands off
 * to the desktop or a new process, and returns the user's choice. EnsureWidgetApplication creates
 * a QApplication on demand so these dialogs can be shown by a caller that has none.
 */
#include "shell/prompts.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QUrl>
#include <cstdlib>

namespace varnel {

namespace {

class QtPrompts : public Prompts {
  public:
    void Message(QWidget* owner, const QString& text) override {
        // The box is application modal and is shown, raised and activated before exec, so it comes
        // in front of every window even without an owner.
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Varnel"), text, QMessageBox::Ok,
                        owner);
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        box.raise();
        box.activateWindow();
        box.exec();
    }

    QString OpenFile(QWidget* owner, const QString& title, const QString& folder,
                     const QString& filter) override {
        return QFileDialog::getOpenFileName(owner, title, folder, filter);
    }

    QStringList OpenFiles(QWidget* owner, const QString& title, const QString& folder,
                          const QString& filter) override {
        return QFileDialog::getOpenFileNames(owner, title, folder, filter);
    }

    QString SaveFile(QWidget* owner, const QString& title, const QString& folder,
                     const QString& filter, const QString& defaultSuffix) override {
        // A dialog object rather than the static getter, so that the default suffix can be set; an
        // accepted dialog with no file still gives an empty string, which callers read as a
        // cancel.
        QFileDialog dialog(owner, title, folder, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!defaultSuffix.isEmpty()) dialog.setDefaultSuffix(defaultSuffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().front();
    }

    QString Folder(QWidget* owner, const QString& title, const QString& folder) override {
        return QFileDialog::getExistingDirectory(owner, title, folder);
    }

    std::optional<QColor> Colour(QWidget* owner, const QColor& initial, bool fullOpen) override {
        QColorDialog dialog(initial, owner);
        // The custom colours are always offered; "full open" shows the whole chooser at
        // once rather than the platform's compact one.
        dialog.setOption(QColorDialog::DontUseNativeDialog, fullOpen);
        // A cancel gives nothing, never the initial colour.
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.selectedColor();
    }

    bool Printer(QWidget* owner, QPrinter& printer, QWidget* options) override {
        QPrintDialog dialog(&printer, owner);
        // The caller's widget becomes an extra tab of the print dialog; what the user chose is
        // kept in `printer`.
        if (options) dialog.setOptionTabs({options});
        return dialog.exec() == QDialog::Accepted;
    }

    int Run(QDialog& dialog) override { return dialog.exec(); }

    bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }

    bool StartDetached(const QString& program, const QStringList& arguments) override {
        return QProcess::startDetached(program, arguments);
    }
};

// Null means the Qt prompts. It is set by ReplacePrompts and not owned, so it must outlive its
// use.
Prompts* g_replacement = nullptr;

}  // namespace

Prompts& CurrentPrompts() {
    static QtPrompts qt;
    return g_replacement ? *g_replacement : qt;
}

void ReplacePrompts(Prompts* prompts) { g_replacement = prompts; }

bool EnsureWidgetApplication(QString* why) {
    // Qt allows one application per process, so an existing non-widget application is reported
    // rather than replaced.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        if (qobject_cast<QApplication*>(app)) return true;
        if (why) *why = QStringLiteral("the program runs Qt without widgets");
        return false;
    }
    // QT_QPA_PLATFORM lets a platform without display variables through: with DISPLAY and
    // WAYLAND_DISPLAY both unset but QT_QPA_PLATFORM set to offscreen, the application is still
    // created.
    const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!display && !std::getenv("QT_QPA_PLATFORM")) {
        if (why)
            *why = QStringLiteral("no display is reachable (DISPLAY and WAYLAND_DISPLAY unset)");
        return false;
    }
    // Qt keeps references to argc and argv for the application's lifetime.
    static int argc = 1;
    static char name[] = "varnel";
    static char* argv[] = {name, nullptr};
    // Built once and never deleted; later calls find it through QCoreApplication::instance and
    // return before reaching here.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    return true;
}

}  // namespace varnel
