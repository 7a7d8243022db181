/*
 * Converts the choosers' pipe-separated "Name|patterns|..." filters to Qt's "Name (patterns);;..."
 * form and picks a default extension from them. The exported C functions use these: each checks
 * that a widget application can be made, shows its dialog through the current Prompts, and copies
 * the result into the caller's buffer. Colours move between a 0x00BBGGRR integer and QColor.
 * OpenInEditor starts the user's editor detached. SHELLTONOTEPAD sends its messages to standard
 * error when no widgets are available.
 */
#include "shell/choosers.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "shell/prompts.h"
#include "varnelui.h"

namespace varnel {

namespace {

// Even pieces are display names and odd pieces their pattern lists.
QStringList PipePieces(const std::string& filter) {
    return QString::fromStdString(filter).split(QLatin1Char('|'));
}

// "*.TXT; *.txt" gives "*.TXT *.txt": each trimmed pattern is kept with its lower-case form, and
// repeats are skipped. Trimming can leave a piece of only spaces empty, which SkipEmptyParts does
// not catch, hence the second check.
QStringList QtPatterns(const QString& patterns) {
    QStringList out;
    for (QString p : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        p = p.trimmed();
        if (p.isEmpty()) continue;
        if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        if (!out.contains(p)) out << p;
        const QString lower = p.toLower();
        if (!out.contains(lower)) out << lower;
    }
    return out;
}

}  // namespace

QString QtFilter(const std::string& filter) {
    const QStringList pieces = PipePieces(filter);
    QStringList entries;
    // Walks name/pattern pairs: "All Files (*.*)|*.*" becomes "All Files (*.*) (*)".
    for (qsizetype i = 0; i < pieces.size(); i += 2) {
        const QString name = pieces[i].trimmed();
        QStringList patterns = i + 1 < pieces.size() ? QtPatterns(pieces[i + 1]) : QStringList();
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        // Drops an empty trailing name with no patterns, as in "A|*.a|". A non-empty lone name
        // still gets "*".
        if (name.isEmpty() && i + 1 >= pieces.size()) continue;
        entries << QStringLiteral("%1 (%2)").arg(name, patterns.join(QLatin1Char(' ')));
    }
    // An empty filter, or one whose every entry was dropped, still offers every file.
    if (entries.isEmpty()) entries << QStringLiteral("All Files (*)");
    return entries.join(QStringLiteral(";;"));
}

QString DefaultExtension(const std::string& filter) {
    const QStringList pieces = PipePieces(filter);
    if (pieces.size() < 2) return {};
    // Only the first pattern of the first pair counts: "*.DAT;*.INI" gives "DAT". "*.*" gives "*",
    // which is rejected below.
    const QString first = pieces[1].split(QLatin1Char(';')).front().trimmed();
    const qsizetype dot = first.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return {};
    const QString ext = first.mid(dot + 1);
    if (ext.isEmpty() || ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')))
        return {};
    return ext;
}

std::int32_t ChooseColour(QWidget* owner, std::int32_t initial, bool fullOpen, Prompts& prompts) {
    // The low byte is red: 0x00FF8040 starts the chooser at red 0x40, green 0x80, blue 0xFF.
    const auto c = static_cast<std::uint32_t>(initial);
    const QColor start(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                       static_cast<int>((c >> 16) & 0xFF));
    const std::optional<QColor> chosen = prompts.Colour(owner, start, fullOpen);
    if (!chosen || !chosen->isValid()) return -1;
    // Packed back into the same layout with the top byte zero, so a valid colour is never negative
    // and cannot be mistaken for -1.
    return chosen->red() | (chosen->green() << 8) | (chosen->blue() << 16);
}

std::int32_t OpenInEditor(const std::string& path, Prompts& prompts) {
    QString command;
    // VISUAL wins over EDITOR, and a variable set to an empty value is passed over.
    for (const char* name : {"VISUAL", "EDITOR"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            command = QString::fromLocal8Bit(v);
            break;
        }
    }
    if (command.trimmed().isEmpty()) command = QStringLiteral("xdg-open");
    // Honours quoting, so "code --wait" runs "code" with "--wait" before the path.
    QStringList words = QProcess::splitCommand(command);
    QString program = words.isEmpty() ? QString() : words.takeFirst();
    // A bare name is looked up on PATH; an empty result reports "Notepad not found".
    if (!program.isEmpty() && !program.contains(QLatin1Char('/')))
        program = QStandardPaths::findExecutable(program);
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        prompts.Message(nullptr, QStringLiteral("Notepad not found"));
        return -1;
    }
    words << QString::fromStdString(path);
    if (!prompts.StartDetached(program, words)) {
        prompts.Message(nullptr, QStringLiteral("Cannot Start Notepad"));
        return -1;
    }
    return 0;
}

}  // namespace varnel

// ---- The exported C functions ------------------------------------------------------------

namespace {

using varnel::CurrentPrompts;
using varnel::EnsureWidgetApplication;

QWidget* Owner(void* owner) { return static_cast<QWidget*>(owner); }
QString Text(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

bool WidgetsAvailable(const char* function) {
    QString why;
    if (EnsureWidgetApplication(&why)) return true;
    std::cerr << function << ": cannot show a chooser: " << why.toStdString() << '\n';
    return false;
}

// A chosen path into the caller's buffer: 0, -1 when cancelled, the size needed when it
// does not fit (the buffer then holds an empty text rather than a cut path).
std::int32_t PathOut(const QString& path, char* out, std::int32_t outSize) {
    // The buffer is emptied first, so every failure leaves an empty text. The needed size counts
    // the terminator: "abc" needs 4, so a 3-byte buffer returns 4.
    if (out && outSize > 0) out[0] = '\0';
    if (path.isEmpty()) return -1;
    const QByteArray bytes = path.toUtf8();
    const auto needed = static_cast<std::int32_t>(bytes.size()) + 1;
    if (!out || outSize < needed) return needed;
    std::memcpy(out, bytes.constData(), static_cast<std::size_t>(bytes.size()) + 1);
    return 0;
}

std::int32_t SaveChooser(const char* function, void* owner, const char* title, const char* folder,
                         const std::string& filter, char* out, std::int32_t outSize) {
    // Cleared here as well because a missing widget application returns before PathOut runs.
    if (out && outSize > 0) out[0] = '\0';
    if (!WidgetsAvailable(function)) return -1;
    const QString path =
        CurrentPrompts().SaveFile(Owner(owner), Text(title), Text(folder), varnel::QtFilter(filter),
                                  varnel::DefaultExtension(filter));
    return PathOut(path, out, outSize);
}

constexpr const char* kAllFiles = "All Files (*.*)|*.*";

}  // namespace

extern "C" {

int32_t SHOWOPEN(void* owner, const char* title, const char* initialFolder, char* fileName,
                 int32_t fileNameSize) {
    if (fileName && fileNameSize > 0) fileName[0] = '\0';
    if (!WidgetsAvailable("SHOWOPEN")) return -1;
    const QString path = CurrentPrompts().OpenFile(Owner(owner), Text(title), Text(initialFolder),
                                                   varnel::QtFilter(kAllFiles));
    return PathOut(path, fileName, fileNameSize);
}

int32_t SHOWSAVE(void* owner, const char* title, const char* initialFolder, char* fileName,
                 int32_t fileNameSize) {
    return SaveChooser("SHOWSAVE", owner, title, initialFolder, kAllFiles, fileName, fileNameSize);
}

int32_t SHOWSAVEA(void* owner, const char* title, const char* initialFolder, const char* filter,
                  char* fileName, int32_t fileNameSize) {
    return SaveChooser("SHOWSAVEA", owner, title, initialFolder, filter ? filter : "", fileName,
                       fileNameSize);
}

int32_t SHOWSAVEB(void* owner, const char* title, const char* initialFolder, char* fileName,
                  int32_t fileNameSize) {
    return SaveChooser("SHOWSAVEB", owner, title, initialFolder, kAllFiles, fileName, fileNameSize);
}

int32_t GETMULTIPLEFILES(void* owner, const char* initialFolder, char* files, int32_t filesSize) {
    if (files && filesSize > 0) files[0] = '\0';
    // Unlike the other choosers, failure returns 0, the same as choosing nothing.
    if (!WidgetsAvailable("GETMULTIPLEFILES")) return 0;
    QString folder = Text(initialFolder);
    const QStringList chosen = CurrentPrompts().OpenFiles(
        Owner(owner), QStringLiteral("Add file(s)"), folder,
        varnel::QtFilter("All Files  (*.*)|*.*|Data files  (*.DAT, *.INI)|*.DAT;*.INI|"
                         "System files  (*.EXE, *.DLL)|*.EXE;*.DLL"));
    // The return value is this joined length without its terminator. The text goes out only when
    // it fits with the terminator; otherwise the buffer stays empty and the caller can compare the
    // length with its size.
    const QByteArray joined = chosen.join(QLatin1Char('?')).toUtf8();
    if (files && filesSize > 0) {
        // A list cut inside a path would name a file nobody chose: only whole paths go out.
        if (joined.size() < filesSize)
            std::memcpy(files, joined.constData(), static_cast<std::size_t>(joined.size()) + 1);
    }
    return static_cast<int32_t>(joined.size());
}

// A null initial colour starts at 0, and a null fullOpen means false.
int32_t SELECTCOLOUR(void* owner, const int32_t* initialColour, const int32_t* fullOpen) {
    if (!WidgetsAvailable("SELECTCOLOUR")) return -1;
    return varnel::ChooseColour(Owner(owner), initialColour ? *initialColour : 0,
                                fullOpen && *fullOpen != 0, CurrentPrompts());
}

int32_t SHELLTONOTEPAD(const char* path) {
    // Without widgets the two messages still reach the user, on standard error.
    class StderrMessages : public varnel::SilentPrompts {
      public:
        explicit StderrMessages(varnel::Prompts& inner) : inner_(inner) {}
        void Message(QWidget*, const QString& text) override {
            std::cerr << "SHELLTONOTEPAD: " << text.toStdString() << '\n';
        }
        bool StartDetached(const QString& program, const QStringList& arguments) override {
            return inner_.StartDetached(program, arguments);
        }

      private:
        varnel::Prompts& inner_;
    };
    // With widgets, the current prompts show both messages in the usual way.
    if (EnsureWidgetApplication()) return varnel::OpenInEditor(path ? path : "", CurrentPrompts());
    StderrMessages messages(CurrentPrompts());
    return varnel::OpenInEditor(path ? path : "", messages);
}

}  // extern "C"
