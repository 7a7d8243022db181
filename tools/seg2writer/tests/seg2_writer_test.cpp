// The SEG-2 writer's bytes, read here by hand: what the loader's tests rely on.
#include "seg2writer/seg2_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace seg2writer {
namespace {

uint32_t At(const std::vector<uint8_t>& b, uint64_t at, int n, bool big) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | b.at(at + (big ? i : n - 1 - i));
    return v;
}

TEST(Seg2Writer, BlocksLieWhereThePointersSay) {
    for (bool big : {false, true})
        for (bool terminators : {true, false}) {
            SCOPED_TRACE(std::string(big ? "big" : "little") + (terminators ? "" : " bare"));
            RecordPlan plan = SimplePlan(3, 5, 2);
            plan.bigEndian = big;
            plan.terminators = terminators;
            const std::vector<uint8_t> b = ComposeRecord(plan);
            const RecordMap map = MapRecord(plan);
            EXPECT_EQ(b.size(), map.size);
            EXPECT_EQ(b[0], big ? 0x3A : 0x55);
            EXPECT_EQ(At(b, 4, 2, big), 12u);  // pointer bytes
            EXPECT_EQ(At(b, 6, 2, big), 3u);   // traces
            EXPECT_EQ(b[8], terminators ? 1 : 0);
            // The file's first string: its length counts itself and the terminator.
            const std::string first = "ACQUISITION_DATE 07/JAN/2025";
            EXPECT_EQ(At(b, 44, 2, big), first.size() + 2 + (terminators ? 1 : 0));
            EXPECT_EQ(std::string(b.begin() + 46, b.begin() + 46 + first.size()), first);
            for (int t = 0; t < 3; ++t) {
                const uint32_t p = At(b, 32 + 4 * t, 4, big);
                EXPECT_EQ(p, map.descriptors[t]);
                EXPECT_EQ(At(b, p, 2, big), 0x4422u);
                EXPECT_EQ(p + At(b, p + 2, 2, big), map.samples[t]);  // samples follow
                EXPECT_EQ(At(b, p + 4, 4, big), 20u);                 // data bytes
                EXPECT_EQ(At(b, p + 8, 4, big), 5u);                  // samples
                EXPECT_EQ(b[p + 12], 2);
                // Sample 1 of trace t: -(100 (t + 1) + 1).
                EXPECT_EQ(static_cast<int32_t>(At(b, map.samples[t] + 4, 4, big)),
                          -(100 * (t + 1) + 1));
            }
        }
}

// Format 3: an exponent word (sample i's exponent in bits 4i to 4i + 3), then 15-bit
// one's complement mantissas; a last group of fewer samples is cut after its own.
TEST(Seg2Writer, PackedSamples) {
    const std::vector<uint8_t> b = EncodeSamples(3, {5, -5, 65536, -98304, 7}, true);
    const std::vector<uint8_t> want = {0x22, 0x00, 0x00, 0x05, 0xFF, 0xFA, 0x40,
                                       0x00, 0x9F, 0xFF, 0x00, 0x00, 0x00, 0x07};
    EXPECT_EQ(b, want);
}

}  // namespace
}  // namespace seg2writer
