/*
 * Writes a file all or nothing. The constructor resolves a symbolic link and refuses folders and
 * read-only files. For a device or pipe it opens the target itself. Otherwise it opens a newly
 * created hidden file in the same folder. Write, Seek and Size work on that one descriptor. Fail
 * keeps the first problem, and after that Write, Seek and Commit do nothing more. Commit syncs,
 * sets the saved permissions, closes and renames the new file over the target. Any failure there,
 * or destruction before a successful Commit, goes through Discard, which closes and unlinks the
 * new file.
 */
#include "fields/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <system_error>

#include "fields/quoted_path.h"

namespace varnel {

namespace {

// The system's text for an errno value, such as "Permission denied" for EACCES.
std::string Why(int error) { return std::generic_category().message(error); }

std::string FolderOf(const std::string& path) {
    // "a/b.sgy" gives "a" and "/b.sgy" gives "/", since substr(0, 0) would be empty. A bare name
    // gives ".".
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Where a symbolic link points, so that the link itself stays a link.
std::string Resolved(const std::string& path) {
    struct stat st {};
    // lstat is used so a link is seen as a link. Anything else, including a path that does not
    // exist yet, comes back unchanged.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    // realpath with a null buffer allocates its result with malloc, hence the free below. When it
    // fails, as for a dangling link, the link's own path is kept.
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string out(real);
    std::free(real);
    return out;
}

// Why a new file cannot be made in `folder`, in the user's terms.
std::string CreateProblem(int error, const std::string& folder) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
            return "the folder " + QuotedPath(folder) + " is not writable (" + Why(error) + ")";
        case ENOENT:
        case ENOTDIR:
            return "the folder " + QuotedPath(folder) + " does not exist";
        default:
            return Why(error);
    }
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path) : target_(Resolved(path)) {
    struct stat st {};
    // When stat fails, as for a path not made yet, this block is skipped and mode_ stays -1.
    if (::stat(target_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            Fail("it is a folder");
            return;
        }
        if (!S_ISREG(st.st_mode)) {
            // A device or pipe cannot be renamed over, so it is opened and truncated directly.
            // temp_ stays empty, so Discard never unlinks the target.
            inPlace_ = true;
            fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (fd_ < 0) Fail(Why(errno));
            return;
        }
        // No write permission for anyone counts too, though the superuser may write anything.
        if ((st.st_mode & 0222) == 0 || ::access(target_.c_str(), W_OK) != 0) {
            Fail("the file is read-only");
            return;
        }
        replaces_ = true;
        // 07777 keeps the setuid, setgid and sticky bits as well, for Commit's fchmod.
        mode_ = static_cast<int>(st.st_mode & 07777);
    }
    const std::string folder = FolderOf(target_);
    // With no slash, npos + 1 wraps to 0 and the whole path is the name.
    std::string base = target_.substr(target_.find_last_of('/') + 1);
    // The leading "." and the ten-character suffix add 11. With NAME_MAX 255, the base is cut to
    // 239 and the name is at most 250.
    if (base.size() > NAME_MAX - 16) base.resize(NAME_MAX - 16);  // room for the suffix
    std::random_device random;
    // Only EEXIST, a name already taken, leads to another try. Any other error ends the loop with
    // its errno kept.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        char suffix[12];
        std::snprintf(suffix, sizeof suffix, ".%08x~", random());
        // For the root the empty prefix avoids a double slash: "/.data.sgy.1a2b3c4d~".
        temp_ = (folder == "/" ? "" : folder) + "/." + base + suffix;
        // Kept private until Commit gives it the replaced file's permissions.
        fd_ =
            ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replaces_ ? 0600 : 0666);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        // errno is saved before clear and CreateProblem can change it.
        const int error = errno;
        // Cleared so Discard does not unlink a name that belongs to another file after the last
        // EEXIST try.
        temp_.clear();
        Fail(CreateProblem(error, folder));
    }
}

FileReplacement::~FileReplacement() {
    if (!committed_) Discard();
}

void FileReplacement::Fail(std::string why) {
    // Only the first failure is kept. An empty reason is replaced so that a non-empty problem_
    // stays the one sign of failure.
    if (problem_.empty()) problem_ = why.empty() ? "an unknown failure" : std::move(why);
}

void FileReplacement::Discard() {
    // fd_ and temp_ are reset, so a second call does nothing.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool FileReplacement::Write(const void* data, std::size_t size) {
    if (!problem_.empty()) return false;
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        // write may store fewer bytes than asked, so the loop resumes where it stopped. EINTR
        // retries without moving.
        const ssize_t n = ::write(fd_, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail(n < 0 ? Why(errno) : Why(ENOSPC));  // a write of nothing: no room
            return false;
        }
        at += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FileReplacement::Seek(std::uint64_t offset) {
    if (!problem_.empty()) return false;
    // An offset above LLONG_MAX would turn negative as a signed off_t, so it is refused with
    // EINVAL before lseek.
    if (offset > static_cast<std::uint64_t>(LLONG_MAX) ||
        ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
        Fail(Why(offset > static_cast<std::uint64_t>(LLONG_MAX) ? EINVAL : errno));
        return false;
    }
    return true;
}

std::uint64_t FileReplacement::Size() const {
    struct stat st {};
    // The file's length, not the position: after a Seek back it still counts bytes written further
    // on. It is 0 when no file is open.
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

const std::string& FileReplacement::Commit() {
    // A repeated Commit, or one after a failure, returns the same text. fsync's EINVAL and EROFS,
    // from files that cannot be synced, are not failures.
    if (committed_ || !problem_.empty()) return problem_;
    // Some file systems report a lack of room only here.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) Fail(Why(errno));
    // Set through the still-open descriptor, so the new file stays 0600 while written. mode_ is -1
    // when nothing was replaced.
    if (problem_.empty() && mode_ >= 0 && ::fchmod(fd_, static_cast<mode_t>(mode_)) != 0)
        Fail(Why(errno));
    // The descriptor is closed even after a failure, and a failing close counts as one.
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) Fail(Why(errno));
    // rename within one folder swaps the name in one step, so a reader sees the old file or the
    // whole new one.
    if (problem_.empty() && !inPlace_ && ::rename(temp_.c_str(), target_.c_str()) != 0)
        Fail(Why(errno));
    if (!problem_.empty()) {
        // Only the new file is unlinked here, so the target is left as it was.
        Discard();
        return problem_;
    }
    // The name now belongs to the target, and committed_ keeps the destructor from removing it.
    temp_.clear();
    committed_ = true;
    return problem_;
}

}  // namespace varnel
