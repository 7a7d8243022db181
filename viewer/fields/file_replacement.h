// Writing a file so that it is either whole or not written at all. The bytes go to a new
// file beside the target (a unique hidden name, created exclusively, permissions 0666 less
// the umask, or those of the file it replaces); every write, the sync and the close are
// checked, and only a complete file takes the target's name. On any failure the target is
// left as it was and the new file is removed. A target that is not a regular file (a
// device, a pipe) is written in place, with the same checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace varnel {

class FileReplacement {
  public:
    // Creates the new file; Problem() says why when it could not.
    explicit FileReplacement(const std::string& path);
    ~FileReplacement();  // an uncommitted file is removed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Empty while every step has worked, else the first failure: "No space left on
    // device", "the folder /x is not writable (Permission denied)", ...
    const std::string& Problem() const { return problem_; }
    // Whether a regular file of that name was there (and, on failure, still is).
    bool ReplacesFile() const { return replaces_; }

    // The file the bytes go to until Commit: the new file beside the target, or the target
    // itself when it is written in place. For a library that writes a file by its name
    // (what it writes is synced and renamed by Commit as if written here).
    const std::string& WritePath() const { return inPlace_ ? target_ : temp_; }

    // Writes all `size` bytes at the current position; false (and a problem) otherwise.
    bool Write(const void* data, std::size_t size);
    // Moves the position (formats that go back to fill in offsets).
    bool Seek(std::uint64_t offset);
    std::uint64_t Size() const;

    // Syncs, closes and gives the file the target's name; returns Problem().
    const std::string& Commit();

  private:
    void Fail(std::string why);
    void Discard();

    std::string target_, temp_, problem_;
    int fd_ = -1;
    int mode_ = -1;  // the replaced file's permissions
    bool replaces_ = false, inPlace_ = false, committed_ = false;
};

}  // namespace varnel
