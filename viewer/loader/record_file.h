// A record file opened for reading by position. Reads never go past the end of the file:
// they return what is there, so every caller sees a short file as a short read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace varnel {

class RecordFile {
  public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens `path` for reading; false (with a one-line reason in `error`) when it cannot be
    // opened or is not a regular file. Never blocks: a FIFO is refused before it is opened.
    bool Open(const std::string& path, std::string& error);
    void Close();

    std::int64_t Size() const { return size_; }

    // Reads up to n bytes at 0-based `offset` into dst; returns the count read (short only
    // at the end of the file or on an I/O error).
    std::size_t ReadAt(std::int64_t offset, void* dst, std::size_t n) const;

    // Tells the system the file will be read once, front to back.
    void ExpectSequential() const;

  private:
    int fd_ = -1;
    std::int64_t size_ = 0;
};

}  // namespace varnel
