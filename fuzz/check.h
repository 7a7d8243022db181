// What every fuzz target shares: a failed check, exactly sized input blocks, records inside
// guard bytes, the text-out contract and a reader over the input's bytes.
//
// A target is a CheckOne(data, size) function that runs one input through a decoder family
// and checks what must hold for any input. The libFuzzer entry calls it; so does the replay
// test of the normal build, which feeds it every kept regression input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::fuzz {

// A failed check: the handler must not return. The default writes the reason to stderr and
// aborts, which libFuzzer reports as a crash and keeps the input.
using FailHandler = void (*)(const std::string& reason);
void SetFailHandler(FailHandler handler);
[[noreturn]] void Fail(const char* file, int line, const std::string& reason);

#define FUZZ_CHECK(cond, what)                                                   \
    do {                                                                         \
        if (!(cond))                                                             \
            ::varnel::fuzz::Fail(__FILE__, __LINE__,                             \
                                 std::string(#cond) + ": " + std::string(what)); \
    } while (0)

// The input's bytes, cut or zero-padded to n, in a heap block of exactly n bytes: a read
// past the block is a sanitizer report, not a silent read of the fuzzer's buffer.
class ExactBytes {
  public:
    ExactBytes(const std::uint8_t* data, std::size_t size, std::size_t n);
    const std::uint8_t* get() const { return bytes_.get(); }
    std::size_t size() const { return n_; }

  private:
    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t n_;
};

// A record between two runs of guard bytes, every byte of the record set to `fill` first.
// A decoder that writes outside its record changes a guard.
inline constexpr std::size_t kGuardBytes = 64;
inline constexpr unsigned char kGuardByte = 0xA5;

template <typename Rec>
class Guarded {
  public:
    explicit Guarded(unsigned char fill = 0)
        : buf_(new unsigned char[2 * kGuardBytes + sizeof(Rec)]) {
        std::memset(buf_.get(), kGuardByte, 2 * kGuardBytes + sizeof(Rec));
        std::memset(buf_.get() + kGuardBytes, fill, sizeof(Rec));
    }
    Rec* get() { return reinterpret_cast<Rec*>(buf_.get() + kGuardBytes); }
    const Rec& rec() const { return *reinterpret_cast<const Rec*>(buf_.get() + kGuardBytes); }
    // Fails unless both guards are intact.
    void CheckGuards(const char* what) const;
    std::string_view Bytes() const {
        return {reinterpret_cast<const char*>(buf_.get() + kGuardBytes), sizeof(Rec)};
    }

  private:
    std::unique_ptr<unsigned char[]> buf_;
};

bool GuardIntact(const unsigned char* guard);

template <typename Rec>
void Guarded<Rec>::CheckGuards(const char* what) const {
    FUZZ_CHECK(GuardIntact(buf_.get()), std::string(what) + " wrote before its record");
    FUZZ_CHECK(GuardIntact(buf_.get() + kGuardBytes + sizeof(Rec)),
               std::string(what) + " wrote after its record");
}

// True when every byte of field is `fill` (the field was not written).
template <std::size_t N>
bool Untouched(const char (&field)[N], unsigned char fill) {
    for (char c : field)
        if (static_cast<unsigned char>(c) != fill) return false;
    return true;
}

// The text-out contract of a function f(out, outSize) -> full length: the full text with
// room to spare, then the same call with buffers of exactly 0, 1 and a few smaller sizes,
// each of which must hold the text's first outSize-1 characters and a NUL and nothing
// beyond. Returns the full text.
template <typename F>
std::string CheckTextOut(const char* what, F f);
std::string CheckTextOutImpl(const char* what,
                             std::int32_t (*call)(const void* ctx, char* out, std::int32_t outSize),
                             const void* ctx);

template <typename F>
std::string CheckTextOut(const char* what, F f) {
    return CheckTextOutImpl(
        what,
        [](const void* ctx, char* out, std::int32_t outSize) {
            return (*static_cast<const F*>(ctx))(out, outSize);
        },
        &f);
}

// A memory-backed file, rewritten for each input, for the targets that open files by path.
class MemoryFile {
  public:
    explicit MemoryFile(const char* name);
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    // Replaces the content with the input's bytes; returns the file's path.
    const std::string& Write(const std::uint8_t* data, std::size_t size);

  private:
    int fd_;
    std::string path_;
};

// Reads the input front to back; past its end every read gives zeros.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t Byte();
    std::uint32_t U32();
    float Float();
    // The next n bytes (fewer at the end of the input).
    std::vector<std::uint8_t> Take(std::size_t n);
    std::vector<std::uint8_t> Rest() { return Take(size_ - at_); }
    std::size_t Left() const { return size_ - at_; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace varnel::fuzz
