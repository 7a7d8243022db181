#include "seg2/seg2_samples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using varnel::ConvertSeg2Samples;
using varnel::Seg2SampleBytes;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The bytes as a little-endian file has them; a big-endian file reverses each word of
// `word` bytes.
Bytes InOrder(Bytes little, std::size_t word, bool big) {
    if (big)
        for (std::size_t at = 0; at + word <= little.size(); at += word)
            std::reverse(little.begin() + static_cast<std::ptrdiff_t>(at),
                         little.begin() + static_cast<std::ptrdiff_t>(at + word));
    return little;
}

std::vector<float> Convert(const Bytes& bytes, int format, bool little, std::size_t count) {
    std::vector<float> out(count, 99.0f);
    EXPECT_TRUE(ConvertSeg2Samples(bytes, format, little, out)) << "format " << format;
    return out;
}

}  // namespace

TEST(Seg2Samples, EveryFormatInBothByteOrders) {
    const struct {
        int format;
        std::size_t word;  // the bytes a big-endian file reverses
        Bytes little;
        std::vector<float> values;
    } cases[] = {
        {1, 2, {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80}, {1, -1, -32768}},
        {2, 4, {0x40, 0x42, 0x0F, 0x00, 0xFE, 0xFF, 0xFF, 0xFF}, {1000000, -2}},
        {4, 4, {0x00, 0x00, 0xC0, 0x3F, 0x00, 0x00, 0x20, 0xC1}, {1.5f, -10}},
        {5, 8, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0, 0, 0, 0, 0, 0x40, 0x8F, 0xC0}, {1.5f, -1000}},
        // 20-bit packed, words of 2 bytes: exponents 0, 1, 2, 15 (the first sample's in the
        // lowest 4 bits), then mantissas 5, FFFE (-1 in one's complement, not -2),
        // 8000 (-32767) and 7FFF; a second group: exponent 3, mantissa FFFF (-0).
        {3,
         2,
         {0x10, 0xF2, 0x05, 0x00, 0xFE, 0xFF, 0x00, 0x80, 0xFF, 0x7F, 0x03, 0x00, 0xFF, 0xFF},
         {5, -2, -32767 * 4, 32767.0f * 32768, 0}},
    };
    for (const auto& c : cases) {
        for (bool big : {false, true}) {
            const auto out =
                Convert(InOrder(c.little, c.word, big), c.format, !big, c.values.size());
            EXPECT_EQ(out, c.values) << "format " << c.format << (big ? " big" : " little");
        }
    }
}

TEST(Seg2Samples, PackedNegativeSamplesAreNotOneCountLow) {
    // Mantissa FFFE with exponent 0 is -1; FFF6 (one's complement of 9) with exponent 4 is
    // -9 * 16. A two's complement reading gives -2 and -160.
    const Bytes group = {0x40, 0x00, 0xFE, 0xFF, 0xF6, 0xFF};
    EXPECT_EQ(Convert(group, 3, true, 2), (std::vector<float>{-1, -144}));
}

TEST(Seg2Samples, SizesAndRefusals) {
    EXPECT_EQ(Seg2SampleBytes(1, 3), 6u);
    EXPECT_EQ(Seg2SampleBytes(2, 3), 12u);
    EXPECT_EQ(Seg2SampleBytes(3, 8), 20u);
    EXPECT_EQ(Seg2SampleBytes(3, 5), 14u);  // a last group of one sample: exponents and it
    EXPECT_EQ(Seg2SampleBytes(4, 3), 12u);
    EXPECT_EQ(Seg2SampleBytes(5, 3), 24u);
    EXPECT_EQ(Seg2SampleBytes(0, 3), std::nullopt);
    EXPECT_EQ(Seg2SampleBytes(6, 3), std::nullopt);
    EXPECT_EQ(Seg2SampleBytes(1, SIZE_MAX / 4), std::nullopt);

    // Unknown format or too few bytes: refused, the output untouched.
    const Bytes bytes(13, 0x11);
    std::vector<float> out(5, 7.0f);
    EXPECT_FALSE(ConvertSeg2Samples(bytes, 3, true, out));  // 5 packed samples take 14
    EXPECT_FALSE(ConvertSeg2Samples(bytes, 6, true, out));
    EXPECT_FALSE(ConvertSeg2Samples(bytes, 2, true, out));
    EXPECT_EQ(out, std::vector<float>(5, 7.0f));
    EXPECT_TRUE(ConvertSeg2Samples(bytes, 1, true, out));
    EXPECT_EQ(out, std::vector<float>(5, 0x1111));
}
