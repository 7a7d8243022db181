// Reading and writing the settings file. Anyone who can write the settings folder may have
// put a link, a FIFO or a device there, so nothing here blocks on open, follows a name it
// did not choose for a new file, or replaces a file it would not read back.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "display/display_settings.h"
#include "fields/quoted_path.h"

namespace varnel {

namespace {

namespace fs = std::filesystem;

std::string Reason(int error) { return std::strerror(error); }

// Why what stands at `st` cannot be a settings file, or nothing when it is a regular file.
std::string NotAFile(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return "";
    if (S_ISDIR(st.st_mode)) return "it is a folder, not a file";
    return "it is not a regular file";
}

// What reading the settings found: `missing`, or the record, or why it cannot be used.
struct ReadOutcome {
    bool missing = false;
    std::string refused;
    DisplaySettings settings{};
};

// Reads all of `n` bytes unless the file ends first; -1 on an error (errno set).
long ReadFully(int fd, char* into, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        const ssize_t r = ::read(fd, into + got, n - got);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return -1;
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<long>(got);
}

// The reason the last call failed, as a reason a file cannot be used.
std::string Unreadable() { return "it cannot be read: " + Reason(errno); }

// Reads the record from an open file: why it cannot be used, or nothing.
std::string ReadRecord(int fd, DisplaySettings& s) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return Unreadable();
    if (std::string why = NotAFile(st); !why.empty()) return why;
    const long n = ReadFully(fd, reinterpret_cast<char*>(&s), sizeof s);
    if (n < 0) return Unreadable();
    if (n != static_cast<long>(sizeof s)) return "it holds " + std::to_string(n) + " of 668 bytes";
    if (const char* why = ImplausibleSettings(s)) return why;
    return "";
}

ReadOutcome ReadSettingsFile(const std::string& path) {
    ReadOutcome out;
    // A FIFO or a device is refused before it is opened: opening it may block or act.
    struct stat st;
    int fd = -1;
    if (::stat(path.c_str(), &st) == 0) {
        if (out.refused = NotAFile(st); !out.refused.empty()) return out;
        // Not blocking should it have become a FIFO since; ReadRecord looks again.
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    if (fd < 0) {
        out.missing = errno == ENOENT;
        if (!out.missing) out.refused = Unreadable();
        return out;
    }
    out.refused = ReadRecord(fd, out.settings);
    ::close(fd);
    return out;
}

// The file a chain of symbolic links ends at (`path` itself when it is no link).
bool FollowLinks(const fs::path& path, fs::path& target, std::string& why) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) return true;
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) {
            why = ec.message();
            return false;
        }
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    why = Reason(ELOOP);
    return false;
}

// Why the file at `target` must be kept as it is, or nothing when it may be replaced (or
// does not exist yet).
std::string KeepReason(const fs::path& target, mode_t& mode) {
    struct stat st;
    if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT ? "" : Reason(errno);
    if (std::string why = NotAFile(st); !why.empty()) return why + "; it is left as it is";
    // No write permission for anyone counts too: the superuser may write anything.
    if ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) return "it is read-only";
    const ReadOutcome read = ReadSettingsFile(target.string());
    if (!read.refused.empty())
        return "it was ignored at start (" + read.refused + "), so it is left as it is";
    mode = st.st_mode & 07777;
    return "";
}

// Writes all of `n` bytes; false on an error (errno set).
bool WriteFully(int fd, const char* from, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, from, n);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) return false;
        from += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

}  // namespace

DisplaySettings ReadDisplaySettings(const std::string& path, std::string* note) {
    const ReadOutcome read = ReadSettingsFile(path);
    if (read.missing) return DefaultDisplaySettings();
    if (!read.refused.empty()) {
        if (note)
            *note = "Settings file " + QuotedPath(path) + " ignored (" + read.refused + "); using defaults";
        return DefaultDisplaySettings();
    }
    return read.settings;
}

std::string WriteDisplaySettings(const std::string& path, const DisplaySettings& s,
                                 RenameFunction renameFile) {
    auto failed = [&](const std::string& why) {
        return "Cannot write the settings file " + QuotedPath(path) + ": " + why;
    };
    std::error_code ec;
    const fs::path given(path);
    if (given.has_parent_path()) fs::create_directories(given.parent_path(), ec);
    fs::path target;
    std::string why;
    if (!FollowLinks(given, target, why)) return failed(why);
    mode_t mode = 0600;  // a new file is the user's own
    if (why = KeepReason(target, mode); !why.empty()) return failed(why);

    // A fresh name that nobody can have prepared: mkstemp creates it exclusively.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return failed(Reason(errno));
    const bool written = WriteFully(fd, reinterpret_cast<const char*>(&s), sizeof s) &&
                         ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        const int error = written ? errno : writeError;
        ::unlink(temp.c_str());
        return failed(Reason(error));
    }
    if (renameFile(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;  // before the clean-up can change it
        ::unlink(temp.c_str());
        return failed(Reason(error));
    }
    return "";
}

}  // namespace varnel
