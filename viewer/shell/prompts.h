// Everything modal the viewer shows (message boxes, file, colour and printer choosers, its
// own dialogs) and everything it starts outside itself (a browser, an editor) goes through
// one small interface. The program uses the Qt implementation; a test puts its own answers
// in its place, so that no test ever waits on a dialog.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

class QDialog;
class QPrinter;
class QUrl;
class QWidget;

namespace varnel {

class Prompts {
  public:
    virtual ~Prompts() = default;

    // A message box without icon, brought to the front, closed by its one button.
    virtual void Message(QWidget* owner, const QString& text) = 0;

    // File choosers. `filter` is in Qt's form ("Name (*.a *.b);;Other (*)"). An empty
    // result (or list) means the user cancelled.
    virtual QString OpenFile(QWidget* owner, const QString& title, const QString& folder,
                             const QString& filter) = 0;
    virtual QStringList OpenFiles(QWidget* owner, const QString& title, const QString& folder,
                                  const QString& filter) = 0;
    virtual QString SaveFile(QWidget* owner, const QString& title, const QString& folder,
                             const QString& filter, const QString& defaultSuffix) = 0;
    // The folder chooser, started in `folder`.
    virtual QString Folder(QWidget* owner, const QString& title, const QString& folder) = 0;

    // The colour chooser, started on `initial`; nothing when cancelled.
    virtual std::optional<QColor> Colour(QWidget* owner, const QColor& initial, bool fullOpen) = 0;

    // The printer chooser; false when cancelled. The printer keeps what the user chose.
    // `options`, when given, is a tab of the caller's own choices shown in the chooser.
    virtual bool Printer(QWidget* owner, QPrinter& printer, QWidget* options = nullptr) = 0;

    // Runs one of the viewer's own dialogs modally and returns its result code.
    virtual int Run(QDialog& dialog) = 0;

    // Hands a web page or a document to the desktop; false when that failed.
    virtual bool OpenUrl(const QUrl& url) = 0;

    // Starts a program detached; false when it could not be started.
    virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
};

// Prompts that show nothing and answer as a user who cancels everything: each chooser is
// cancelled, each dialog rejected, nothing is opened or started. A class that answers only
// some prompts itself derives from this one.
class SilentPrompts : public Prompts {
  public:
    void Message(QWidget*, const QString&) override {}
    QString OpenFile(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QStringList OpenFiles(QWidget*, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString SaveFile(QWidget*, const QString&, const QString&, const QString&,
                     const QString&) override {
        return {};
    }
    QString Folder(QWidget*, const QString&, const QString&) override { return {}; }
    std::optional<QColor> Colour(QWidget*, const QColor&, bool) override { return {}; }
    bool Printer(QWidget*, QPrinter&, QWidget*) override { return false; }
    int Run(QDialog&) override { return 0; }  // QDialog::Rejected
    bool OpenUrl(const QUrl&) override { return false; }
    bool StartDetached(const QString&, const QStringList&) override { return false; }
};

// The prompts in force: the Qt ones unless a test has put others in place.
Prompts& CurrentPrompts();
// Puts `prompts` in place (not owned); nullptr brings the Qt ones back.
void ReplacePrompts(Prompts* prompts);

// The process's QApplication, created on demand for a caller that has none (the exported
// choosers). False, with the reason in `why`, when no widgets can be shown: no display is
// reachable, or the process runs a GUI application without widgets.
bool EnsureWidgetApplication(QString* why = nullptr);

}  // namespace varnel
