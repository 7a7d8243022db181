// Making a file write fail the way a full disk or a read-only folder makes it fail, without
// mounting anything: a file size limit for this process, and a folder this process may not
// write (as root, whose rights ignore the folder's mode, by acting as nobody for a while);
// and memory running out, by a limit on the address space.
#pragma once

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace filetest {

// Writes beyond `bytes` fail with EFBIG ("File too large"), as they would with ENOSPC on a
// full disk, while the object lives.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

// Memory beyond `bytes` of address space cannot be had while the object lives.
class AddressSpaceLimit {
  public:
    explicit AddressSpaceLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_AS, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_AS, &limit);
    }
    ~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &old_); }

  private:
    rlimit old_{};
};

// `folder` made read-only (mode 0555) while the object lives; a root process acts as
// nobody meanwhile, as root may write anywhere.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const std::string& folder) : folder_(folder) {
        std::filesystem::create_directories(folder_);
        ::chmod(folder_.c_str(), 0555);
        if (::geteuid() == 0) root_ = ::seteuid(65534) == 0;
    }
    ~ReadOnlyFolder() {
        if (root_) (void)::seteuid(0);
        ::chmod(folder_.c_str(), 0755);
    }

  private:
    std::string folder_;
    bool root_ = false;
};

inline std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void Put(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The names in a folder, to show no unfinished file was left behind.
inline std::size_t Entries(const std::string& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

}  // namespace filetest
