// Random and hostile blocks: every decoder reads only its block, writes only its record and
// returns one of its documented statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "fields/tests/record_testing.h"
#include "varnel/sercel.h"
#include "varnel/vqc88.h"

namespace {

// The 16 marker bytes on each side of the record change if a decoder writes past either end of it.
template <typename Rec>
struct Guarded {
    char before[16];
    Rec rec;
    char after[16];
};

// Each of the 300 rounds uses a fresh block. The fixed seed makes the random blocks repeat from
// one run to the next.
template <typename Rec, typename Decode>
void Hammer(std::size_t blockSize, Decode decode, std::vector<std::int32_t> statuses) {
    std::mt19937 rng(12345);
    for (int i = 0; i < 300; ++i) {
        // Exactly the block's size on the heap, so a sanitizer build sees any over-read.
        std::vector<std::uint8_t> block(blockSize);
        // The fill rotates with i, so each pattern is used 100 times.
        const int fill = i % 3;  // random, all 0xFF, all zero
        for (auto& b : block)
            b = fill == 0 ? static_cast<std::uint8_t>(rng()) : fill == 1 ? 0xFF : 0;
        Guarded<Rec> g;
        // The whole struct is filled with the marker, so the guards start out equal to the
        // expected strings below.
        std::memset(&g, rectest::kMarker, sizeof g);
        const std::int32_t status = decode(block.data(), &g.rec);
        // Every status a decoder returns must appear in its list; the failure message prints the
        // stray value.
        EXPECT_NE(std::find(statuses.begin(), statuses.end(), status), statuses.end()) << status;
        EXPECT_EQ(std::string(g.before, sizeof g.before), std::string(16, rectest::kMarker));
        EXPECT_EQ(std::string(g.after, sizeof g.after), std::string(16, rectest::kMarker));
    }
}

}  // namespace

TEST(HostileInput, DecodersStayInsideBlocksAndRecords) {
    const std::vector<std::int32_t> ext408{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    Hammer<EXT408REC>(1024, SEGDDECODE408EXTENDEDHEADER, ext408);
    Hammer<EXTERNAL408REC>(1024, SEGDDECODE408EXTERNALHEADER, {0});
    Hammer<TRACEEXT408B1REC>(32, SEGDDECODE408TRACEHEADEREXTBLOCK1, {0, 1});
    Hammer<TRACEEXT408B2REC>(32, SEGDDECODE408TRACEHEADEREXTBLOCK2, {0});
    Hammer<TRACEEXT408B3REC>(32, SEGDDECODE408TRACEHEADEREXTBLOCK3, {0});
    Hammer<TRACEEXT408B4REC>(32, SEGDDECODE408TRACEHEADEREXTBLOCK4, {0});
    Hammer<TRACEEXT408B5REC>(32, SEGDDECODE408TRACEHEADEREXTBLOCK5, {0});
    Hammer<TRACEEXT408B6REC>(32, SEGDDECODE408TRACEHEADEREXTBLOCK6, {0, 1, 2, 3});
    Hammer<TRACEEXT408B7REC>(32, SEGDDECODE408TRACEHEADEREXTBLOCK7, {0, 1, 2, 3, 4, 5, 6});
    // The 388 extended header's allowed statuses skip 1 and 5.
    Hammer<EXT388REC>(1024, SEGDDECODE388EXTENDEDHEADER, {0, 2, 3, 4, 6, 7, 8, 9, 10});
    Hammer<TRACEEXT388B1REC>(32, SEGDDECODE388TRACEHEADEREXTBLOCK1, {0, 1});
    Hammer<TRACEEXT388B2REC>(32, SEGDDECODE388TRACEHEADEREXTBLOCK2, {0});
    Hammer<QUICKFILEREC>(1376, quick408fhl, {0, -1, -3, -4});
    const auto file = rectest::Marked<QUICKFILEREC>();
    // The lambda passes a marked file record as the third argument, so this decoder can be
    // hammered with the same two-argument call.
    Hammer<QUICKTRACEREC>(
        244, [&](const uint8_t* b, QUICKTRACEREC* r) { return quick408gettracehl(b, r, &file); },
        {0, -1, -2});
    Hammer<VQC88REC>(2656, vqc88decodefileheader, {0, -1});
}

TEST(HostileInput, NullArgumentsAreRefused) {
    // This zeroed block of 2656 bytes is as large as the biggest block hammered above, so every
    // decoder could read it in full.
    const std::uint8_t block[2656] = {};
    EXT408REC ext{};
    EXPECT_EQ(SEGDDECODE408EXTENDEDHEADER(nullptr, &ext), -1);
    EXPECT_EQ(SEGDDECODE408EXTENDEDHEADER(block, nullptr), -1);
    EXPECT_EQ(SEGDDECODE408EXTERNALHEADER(block, nullptr), -1);
    EXPECT_EQ(SEGDDECODE408TRACEHEADEREXTBLOCK1(nullptr, nullptr), -1);
    EXPECT_EQ(SEGDDECODE408TRACEHEADEREXTBLOCK7(block, nullptr), -1);
    EXPECT_EQ(SEGDDECODE388EXTENDEDHEADER(block, nullptr), -1);
    EXPECT_EQ(SEGDDECODE388TRACEHEADEREXTBLOCK1(block, nullptr), -1);
    EXPECT_EQ(quick408fhl(block, nullptr), -1);
    QUICKTRACEREC trace{};
    EXPECT_EQ(quick408gettracehl(block, &trace, nullptr), -1);
    EXPECT_EQ(vqc88decodefileheader(nullptr, nullptr), -1);
}
