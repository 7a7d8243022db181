/*
 * Implements the fuzz targets' shared helpers. A failed check goes through a replaceable handler
 * and always ends in abort, even when the handler returns. MemoryFile keeps an anonymous memory
 * file that code can open through its /proc path and rewrites it for each input. ExactBytes copies
 * the input into a heap block of exactly the requested size. CheckTextOutImpl drives the text-out
 * contract with a roomy buffer first and then with exact-size buffers. Input reads bytes front to
 * back, builds big-endian words and yields zeros past the end.
 */
#include "check.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "decode_check.h"

namespace varnel::fuzz {
namespace {

void AbortHandler(const std::string& reason) {
    std::fprintf(stderr, "fuzz check failed: %s\n", reason.c_str());
    std::fflush(stderr);
    std::abort();
}

FailHandler g_handler = AbortHandler;

}  // namespace

// Passing null restores AbortHandler, so g_handler is never null.
void SetFailHandler(FailHandler handler) { g_handler = handler ? handler : AbortHandler; }

void Fail(const char* file, int line, const std::string& reason) {
    g_handler(std::string(file) + ":" + std::to_string(line) + ": " + reason);
    // Aborting here keeps Fail noreturn even when an installed handler returns.
    std::abort();  // a handler that returns
}

MemoryFile::MemoryFile(const char* name) : fd_(::memfd_create(name, MFD_CLOEXEC)) {
    FUZZ_CHECK(fd_ >= 0, "memfd_create failed");
    // Code that only opens files by path reaches the memory file through this /proc path.
    path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() { ::close(fd_); }

const std::string& MemoryFile::Write(const std::uint8_t* data, std::size_t size) {
    // Truncating to zero first ensures a shorter input leaves no tail of the previous one.
    FUZZ_CHECK(::ftruncate(fd_, 0) == 0, "ftruncate failed");
    std::size_t done = 0;
    // pwrite may write fewer bytes than asked, so the loop resumes at the explicit offset. A
    // return of 0 or -1 fails the check.
    while (done < size) {
        const ssize_t w = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
        FUZZ_CHECK(w > 0, "pwrite failed");
        done += static_cast<std::size_t>(w);
    }
    return path_;
}

ExactBytes::ExactBytes(const std::uint8_t* data, std::size_t size, std::size_t n)
    : bytes_(new std::uint8_t[n]), n_(n) {
    const std::size_t copied = std::min(size, n);
    // For example, size 10 and n 32 copies 10 bytes and zeroes 22. Size 40 and n 32 copies 32
    // bytes and zeroes none. The memcpy is skipped when nothing is copied.
    if (copied > 0) std::memcpy(bytes_.get(), data, copied);
    std::memset(bytes_.get() + copied, 0, n - copied);
}

bool GuardIntact(const unsigned char* guard) {
    for (std::size_t i = 0; i < kGuardBytes; ++i)
        if (guard[i] != kGuardByte) return false;
    return true;
}

std::string CheckTextOutImpl(const char* what,
                             std::int32_t (*call)(const void* ctx, char* out, std::int32_t outSize),
                             const void* ctx) {
    // Room to spare first: the whole text and its length.
    constexpr std::int32_t kRoom = 1 << 16;
    // The buffer is filled with 0x7F, so a NUL found at the returned length must have been written
    // by the call.
    std::vector<char> wide(kRoom, '\x7F');
    const std::int32_t length = call(ctx, wide.data(), kRoom);
    FUZZ_CHECK(length >= 0 && length < kRoom,
               std::string(what) + " length " + std::to_string(length));
    FUZZ_CHECK(wide[static_cast<std::size_t>(length)] == '\0',
               std::string(what) + " does not end its text with a NUL");
    const std::string text(wide.data(), static_cast<std::size_t>(length));
    // A NUL inside the first length characters means the returned length runs past the real end of
    // the text.
    FUZZ_CHECK(text.find('\0') == std::string::npos,
               std::string(what) + " returns a length beyond a NUL in its text");

    // Then buffers of exactly outSize bytes, each holding the text's first outSize-1
    // characters and a NUL; the length returned is always the full one.
    const std::int32_t sizes[] = {0, 1, 2, length / 2, length, length + 1};
    // For example, length 9 tries sizes 0, 1, 2, 4, 9 and 10. Length 0 repeats sizes, which only
    // runs the same call again.
    for (const std::int32_t outSize : sizes) {
        if (outSize < 0) continue;
        // The buffer has exactly outSize bytes on the heap, so a write past it is a sanitizer
        // report.
        std::unique_ptr<char[]> out(new char[static_cast<std::size_t>(outSize)]);
        const std::int32_t again = call(ctx, out.get(), outSize);
        FUZZ_CHECK(again == length, std::string(what) + " gives length " + std::to_string(again) +
                                        " for outSize " + std::to_string(outSize) + ", " +
                                        std::to_string(length) + " with room");
        if (outSize == 0) continue;
        // For example, length 9 and outSize 4 give kept 3, so out[3] must be NUL after the text's
        // first 3 characters. outSize 10 gives kept 9, the whole text.
        const std::size_t kept = std::min<std::size_t>(static_cast<std::size_t>(outSize) - 1,
                                                       static_cast<std::size_t>(length));
        FUZZ_CHECK(out[kept] == '\0' && std::string_view(out.get(), kept) == text.substr(0, kept),
                   std::string(what) + " cut to outSize " + std::to_string(outSize));
    }
    return text;
}

std::string StatusList(std::initializer_list<std::int32_t> statuses) {
    std::string out;
    // For example, {0, -1, 3} becomes "0, -1, 3", and an empty list gives "".
    for (const std::int32_t s : statuses) out += (out.empty() ? "" : ", ") + std::to_string(s);
    return out;
}

// At the end it returns 0 without advancing, so at_ never exceeds size_.
std::uint8_t Input::Byte() { return at_ < size_ ? data_[at_++] : 0; }

std::uint32_t Input::U32() {
    std::uint32_t v = 0;
    // The first byte read becomes the most significant. For example, with only 0x12 0x34 left the
    // result is 0x12340000.
    for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
    return v;
}

float Input::Float() {
    const std::uint32_t bits = U32();
    float f;
    // The bits are copied as they are, so NaNs and infinities reach the caller unchanged.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::vector<std::uint8_t> Input::Take(std::size_t n) {
    // Clamps n to the bytes left, so Take never reads past the input.
    n = std::min(n, size_ - at_);
    std::vector<std::uint8_t> out(data_ + at_, data_ + at_ + n);
    at_ += n;
    return out;
}

}  // namespace varnel::fuzz
