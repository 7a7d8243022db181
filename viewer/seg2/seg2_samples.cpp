/*
 * Turns the raw data block of a SEG-2 trace into floats. Seg2SampleBytes gives the byte count that
 * a format and sample count need. ConvertSeg2Samples compares that count with the input before it
 * writes anything, then dispatches on the format code: 16- and 32-bit signed integers, the packed
 * format through ConvertPacked, and IEEE single and double. Every multi-byte value is assembled by
 * Unsigned in the file's byte order, so the host's byte order plays no part. Nothing is shared
 * between calls.
 */
#include "seg2/seg2_samples.h"

#include <bit>
#include <cmath>
#include <limits>

namespace varnel {

namespace {

// Format 3: four samples per group of 10 bytes, an exponent word and four mantissas.
constexpr std::size_t kPackedGroup = 4;
// One 2-byte exponent word plus four 2-byte mantissas.
constexpr std::size_t kPackedGroupBytes = 10;

// The n bytes at p as an unsigned number in the file's byte order.
std::uint64_t Unsigned(const std::uint8_t* p, std::size_t n, bool littleEndian) {
    std::uint64_t v = 0;
    // The bytes {0x34, 0x12} give 0x1234 when little-endian (the index runs n-1 down to 0) and
    // 0x3412 when big-endian. n is at most 8 here, so the result fits in 64 bits.
    for (std::size_t i = 0; i < n; ++i) v = (v << 8) | p[littleEndian ? n - 1 - i : i];
    return v;
}

// A 20-bit packed mantissa: a sign bit and 15 bits in one's complement, so that the
// negative of m is ~m (FFFE is -1 and FFFF is -0).
int OnesComplement16(std::uint32_t word) {
    const int magnitude = static_cast<int>(word & 0x7FFF);
    // The result is -(0x7FFF - magnitude) when the sign bit is set, so 0x8000 gives -32767 and
    // 0x0005 gives 5.
    return (word & 0x8000) ? -(0x7FFF - magnitude) : magnitude;
}

void ConvertPacked(const std::uint8_t* p, bool littleEndian, std::span<float> out) {
    for (std::size_t k = 0; k < out.size(); k += kPackedGroup) {
        // Group g starts g*10 bytes in, so samples 8 to 11 read from byte 20.
        const std::uint8_t* group = p + (k / kPackedGroup) * kPackedGroupBytes;
        const auto exponents = static_cast<std::uint32_t>(Unsigned(group, 2, littleEndian));
        // The size check on out stops a short last group early, so only the mantissas that
        // Seg2SampleBytes counted are read.
        for (std::size_t i = 0; i < kPackedGroup && k + i < out.size(); ++i) {
            const auto word =
                static_cast<std::uint32_t>(Unsigned(group + 2 + 2 * i, 2, littleEndian));
            // Sample i takes nibble i of the exponent word. An exponent word of 0x0021 gives
            // sample 0 the exponent 1 and sample 1 the exponent 2, so a mantissa of 3 with
            // exponent 2 becomes 3*2^2 = 12.
            const int exponent = static_cast<int>((exponents >> (4 * i)) & 0xF);
            out[k + i] = std::ldexp(static_cast<float>(OnesComplement16(word)), exponent);
        }
    }
}

}  // namespace

std::optional<std::size_t> Seg2SampleBytes(int formatCode, std::size_t count) {
    // Eight bytes is the widest sample (format 5), so this bound keeps every product below from
    // wrapping.
    if (count > std::numeric_limits<std::size_t>::max() / 8) return std::nullopt;
    switch (formatCode) {
        case 1:
            return 2 * count;
        case 2:
        case 4:
            return 4 * count;
        case 3: {
            const std::size_t rest = count % kPackedGroup;
            // 10 samples take two full groups (20 bytes) plus 2 + 2*2 for the remaining two, 26 in
            // all. 4 samples take 10 bytes, and 0 samples take 0.
            return count / kPackedGroup * kPackedGroupBytes + (rest ? 2 + 2 * rest : 0);
        }
        case 5:
            return 8 * count;
        default:
            return std::nullopt;
    }
}

bool ConvertSeg2Samples(std::span<const std::uint8_t> bytes, int formatCode, bool littleEndian,
                        std::span<float> out) {
    const std::optional<std::size_t> need = Seg2SampleBytes(formatCode, out.size());
    // Bytes beyond the needed count are ignored.
    if (!need || *need > bytes.size()) return false;
    const std::uint8_t* p = bytes.data();
    switch (formatCode) {
        case 1:
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] = static_cast<std::int16_t>(Unsigned(p + 2 * i, 2, littleEndian));
            break;
        case 2:
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] = static_cast<float>(
                    static_cast<std::int32_t>(Unsigned(p + 4 * i, 4, littleEndian)));
            break;
        case 3:
            ConvertPacked(p, littleEndian, out);
            break;
        case 4:
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] = std::bit_cast<float>(
                    static_cast<std::uint32_t>(Unsigned(p + 4 * i, 4, littleEndian)));
            break;
        case 5:
            for (std::size_t i = 0; i < out.size(); ++i)
                out[i] =
                    static_cast<float>(std::bit_cast<double>(Unsigned(p + 8 * i, 8, littleEndian)));
            break;
    }
    // Any other format code was already rejected by the size check, which is why the switch needs
    // no default.
    return true;
}

}  // namespace varnel
