/*
 * Wraps a POSIX descriptor for positioned reads of one regular file. Open refuses anything but a
 * regular file and records its size once; ReadAt clamps every read to that size, so after Close
 * (which zeroes the size) every read returns 0.
 */
#include "loader/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "fields/quoted_path.h"

namespace varnel {

RecordFile::~RecordFile() { Close(); }

bool RecordFile::Open(const std::string& path, std::string& error) {
    Close();
    // A FIFO, device or socket would block open() or the reads: refuse it before opening,
    // open without blocking in case the name was replaced meanwhile, and check again.
    const auto notRegular = [&] {
        error = QuotedPath(path) + " is not a regular file";
        return false;
    };
    // stat looks at the name without opening it, so a FIFO is refused before open() could wait on
    // it.
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
        error = "Cannot open " + QuotedPath(path) + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(named.st_mode)) return notRegular();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = "Cannot open " + QuotedPath(path) + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Checks the opened descriptor again, since the name may have been replaced between stat and
    // open.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notRegular();
    }
    fd_ = fd;
    // The size is fixed here; bytes added to the file after opening are not read.
    size_ = st.st_size;
    return true;
}

void RecordFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

std::size_t RecordFile::ReadAt(std::int64_t offset, void* dst, std::size_t n) const {
    if (fd_ < 0 || offset < 0 || offset >= size_) return 0;
    // Clamps n to the bytes left: with 100 bytes left, n = 4096 reads 100.
    if (static_cast<std::uint64_t>(size_ - offset) < n)
        n = static_cast<std::size_t>(size_ - offset);
    auto* out = static_cast<unsigned char*>(dst);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t r = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
        // A read cut short by a signal is retried; end of file or an error stops the loop with the
        // count so far.
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += static_cast<std::size_t>(r);
    }
    return done;
}

void RecordFile::ExpectSequential() const {
    // Only a hint to the system; its result is ignored.
    if (fd_ >= 0) ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

}  // namespace varnel
