// Whole records: the parts fit together as a reader walks them, sizes, truncation, patches,
// file output.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "segdwriter/segd_writer.h"

namespace segdwriter {
namespace {

uint32_t Big(const std::vector<uint8_t>& b, uint64_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | b.at(at + i);
    return v;
}
// Decodes one packed BCD byte, high nibble tens and low nibble units: 0x42 gives 42; nibbles above
// 9 are not rejected.
int Bcd(uint8_t b) { return (b >> 4) * 10 + (b & 0x0F); }

// What Walk recovers for one trace; line and point stay 0 when the trace has no extension blocks.
struct WalkedTrace {
    uint32_t line = 0, point = 0;
    std::vector<float> samples;
};

// Reads a record with the "FFF" layout from the counts in its headers alone, the way a
// loader does: no offset comes from the writer.
std::vector<WalkedTrace> Walk(const std::vector<uint8_t>& r) {
    // The high nibble of byte 11 counts the general header blocks after the first, so the first
    // channel set descriptor starts at 32 * (1 + additional).
    const int additional = r.at(11) >> 4;
    const int sets = Bcd(r.at(28));
    uint64_t at = 32ull * (1 + additional);
    // Three bytes at offset 14 of the second 32-byte header block.
    const uint32_t lengthMs = Big(r, 32 + 14, 3);
    // Integer division truncates, so the quotient must come out exactly one below the writer's
    // count: for the 100-sample record it must be 99.
    const int samples = static_cast<int>(lengthMs * 16 / r.at(22)) + 1;  // maker 13
    int traces = 0;
    // Each channel set descriptor is one 32-byte block whose bytes 8 and 9 hold the trace count as
    // four BCD digits, e.g. 0x02 0x40 gives 240; the sum over all sets is the record's trace
    // count.
    for (int i = 0; i < sets; ++i, at += 32) {
        traces += Bcd(r.at(at + 8)) * 100 + Bcd(r.at(at + 9));
    }
    // Bytes 30 and 31 are BCD counts of further 32-byte header blocks (32 each in the sizes test,
    // 1024 bytes apiece), skipped to reach the first trace header.
    at += 32ull * Bcd(r.at(30)) + 32ull * Bcd(r.at(31));
    std::vector<WalkedTrace> out;
    for (int t = 0; t < traces; ++t) {
        WalkedTrace w;
        // Byte 9 of each 20-byte trace header gives its own extension block count, so sets with
        // different counts (as in the "mixed" plan) are walked correctly.
        const int blocks = r.at(at + 9);
        at += 20;
        if (blocks > 0) {
            // The first extension block holds line at 0-2, point at 3-5 and samples per trace at
            // 7-9; the check ties that header count to the count derived from the record length.
            w.line = Big(r, at, 3);
            w.point = Big(r, at + 3, 3);
            EXPECT_EQ(Big(r, at + 7, 3), static_cast<uint32_t>(samples));
        }
        at += 32ull * blocks;
        for (int s = 0; s < samples; ++s, at += 4)
            w.samples.push_back(std::bit_cast<float>(Big(r, at, 4)));
        out.push_back(w);
    }
    // Ending exactly at the record's size proves there is no missing or extra byte anywhere along
    // the walk.
    EXPECT_EQ(at, r.size());
    return out;
}

TEST(WholeRecord, SercelRecordReadsBackByItsOwnCounts) {
    // Trace t, sample s holds 10t + s, so both ends of every trace show which trace and which
    // sample landed there.
    const auto record = SercelRecord(4, 100, [](int t, int s) { return 10.0f * t + s; });
    const std::vector<WalkedTrace> traces = Walk(record);
    ASSERT_EQ(traces.size(), 4u);
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(traces[t].line, 1u);
        EXPECT_EQ(traces[t].point, static_cast<uint32_t>(t + 1));
        ASSERT_EQ(traces[t].samples.size(), 100u);
        EXPECT_EQ(traces[t].samples[0], 10.0f * t);
        EXPECT_EQ(traces[t].samples[99], 10.0f * t + 99);
    }
}

TEST(WholeRecord, ExplicitTracesArePaddedToTheLongest) {
    // The second trace has one sample and the longest has three, so it must come back zero-filled
    // to three.
    const std::vector<WalkedTrace> traces = Walk(SercelRecord({{1, 2, 3}, {4}}));
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[1].samples, (std::vector<float>{4, 0, 0}));
}

TEST(WholeRecord, SizesOfEachLayout) {
    RecordPlan sercel = SercelPlan(240, 5001, 3);
    sercel.extendedHeaderBlocks = 32;
    sercel.externalHeaderBlocks = 32;
    RecordPlan int24 = SercelPlan(2, 10);
    int24.formatCode = kFormatInt24;
    RecordPlan mixed = SercelPlan(5, 10, 2);
    mixed.channelSets[0].extensionBlocks = 0;
    struct Case {
        const char* name;
        RecordPlan plan;
        uint64_t size;
    };
    // Each size is the header blocks plus, per trace, a 20-byte trace header, 32 bytes per
    // extension block and the sample width times the sample count; int24 uses 3 bytes per sample,
    // and in "mixed" the 2 traces of set 0 carry no extension blocks.
    const Case cases[] = {
        {"sercel", sercel, 96 + 64 + 1024 + 1024 + 243ull * (20 + 7 * 32 + 4 * 5001)},
        {"io2", IoSystemTwoPlan(24, 60, 2000), 32 + 32 + 64 + 24ull * (20 + 4 * 3072)},
        {"maker77", Maker77Plan(10, 1500), 96 + 32 + 10ull * (20 + 4 * 1500)},
        {"int24", int24, 96 + 32 + 2 * (20 + 7 * 32 + 3 * 10)},
        {"mixed", mixed, 96 + 64 + 2 * (20 + 4 * 10) + 5 * (20 + 7 * 32 + 4 * 10)},
    };
    // Both the planned size and the bytes actually composed must match, so MapRecord and
    // ComposeRecord cannot drift apart.
    for (const Case& c : cases) {
        EXPECT_EQ(MapRecord(c.plan).size, c.size) << c.name;
        EXPECT_EQ(ComposeRecord(c.plan).size(), c.size) << c.name;
    }
}

TEST(WholeRecord, MapPointsAtEachTraceHeaderAndItsSamples) {
    RecordPlan plan = SercelPlan(5, 10, 2);
    plan.channelSets[0].extensionBlocks = 0;
    // One explicit sample makes trace 4 findable; its other nine samples are zero-filled.
    plan.traces[4].samples = {42.0f};
    const std::vector<uint8_t> r = ComposeRecord(plan);
    const RecordMap map = MapRecord(plan);
    // Each standalone trace header must appear at the offset the map gives, across sets with
    // different extension block counts.
    for (int t = 0; t < plan.traceCount(); ++t) {
        const TraceHeaderBytes h = TraceHeader(plan, t);
        EXPECT_TRUE(
            std::equal(h.begin(), h.end(), r.begin() + static_cast<long>(map.traceOffset(t))))
            << t;
    }
    EXPECT_EQ(std::bit_cast<float>(Big(r, map.samplesOffset(4), 4)), 42.0f);
}

TEST(WholeRecord, TruncationAtAnyByteGivesAPrefix) {
    RecordPlan plan = SercelPlan(2, 3, 1);
    plan.extendedHeaderBlocks = 1;
    const std::vector<uint8_t> full = ComposeRecord(plan);
    // Runs from an empty cut through every byte up to one past the end, where the whole record
    // comes back with no padding.
    for (uint64_t cut = 0; cut <= full.size() + 1; ++cut) {
        plan.truncateAt = cut;
        const std::vector<uint8_t> part = ComposeRecord(plan);
        ASSERT_EQ(part.size(), std::min<uint64_t>(cut, full.size()));
        ASSERT_TRUE(std::equal(part.begin(), part.end(), full.begin())) << cut;
    }
}

TEST(WholeRecord, PatchesOverwriteWhereverTheyFall) {
    RecordPlan plan = SercelPlan(2, 3);
    const std::vector<uint8_t> full = ComposeRecord(plan);
    const uint64_t boundary = MapRecord(plan).firstTrace;
    // Patches land on the composed bytes by absolute offset; the one at the last byte keeps only
    // its first byte, so the record never grows.
    plan.patches = {{28, {0x99}},                              // absurd channel set count
                    {boundary - 2, {0xAA, 0xBB, 0xCC, 0xDD}},  // across headers and trace 1
                    {full.size() - 1, {0xEE, 0xEE}}};          // runs past the end
    std::vector<uint8_t> expected = full;
    expected[28] = 0x99;
    expected[boundary - 2] = 0xAA;
    expected[boundary - 1] = 0xBB;
    expected[boundary] = 0xCC;
    expected[boundary + 1] = 0xDD;
    expected.back() = 0xEE;
    EXPECT_EQ(ComposeRecord(plan), expected);
}

TEST(WholeRecord, FileOutputMatchesMemoryOutput) {
    RecordPlan plan = SercelPlan(3, 50, 1);
    plan.samples = [](int t, std::span<float> out) {
        for (size_t s = 0; s < out.size(); ++s) out[s] = static_cast<float>(t * 1000 + s);
    };
    const auto path = std::filesystem::temp_directory_path() /
                      ("segdwriter_" +
                       std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".segd");
    WriteRecordFile(plan, path.string());
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> onDisk{std::istreambuf_iterator<char>(in), {}};
    // Removed before comparing, so a failing expectation leaves no file behind.
    std::filesystem::remove(path);
    EXPECT_EQ(onDisk, ComposeRecord(plan));
    // A folder that does not exist makes the write throw std::runtime_error.
    EXPECT_THROW(WriteRecordFile(plan, "/nonexistent-folder/x.segd"), std::runtime_error);
}

}  // namespace
}  // namespace segdwriter
