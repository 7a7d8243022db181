// The loader on SEG-2 records: records from the independent SEG-2 writer in every sample
// format, byte order and string style read back exactly; keywords reach the page and the
// header records; bad files are refused with a reason; the two real records load.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "loader/header_records.h"
#include "loader/loader.h"
#include "loader/record_layout.h"
#include "loader_testing.h"
#include "seg2writer/seg2_writer.h"

namespace {

using loader_test::RecordingSink;
using varnel::LoadedFile;
using varnel::LoadResult;

// Composes the plan with the SEG-2 writer and loads the bytes from a temporary file, so `sink`
// holds what the load reported.
LoadResult LoadSeg2(const seg2writer::RecordPlan& plan, RecordingSink& sink,
                    const varnel::LoadOptions& options = {}) {
    return loader_test::Load(seg2writer::ComposeRecord(plan), sink, options);
}

// Values every format holds exactly: format 1 within 16 bits, format 3 mantissas of 15
// bits times a power of two (negative ones too), the others anything a float holds.
std::vector<double> ExactValues(int format) {
    // The base values fit in 16 signed bits, which suits format 1; the lists grow with what the
    // wider formats can hold.
    std::vector<double> v = {0, 1, -1, 2, -2, 32767, -32767, 12345, -12345, 7};
    // 65536 is 2 times 32768, 98304 is 3 times 32768, and 32767.0 * 32768 uses the largest 15-bit
    // mantissa.
    if (format == 3) v.insert(v.end(), {65536, -65536, 98304, -3 * 4096.0, 32767.0 * 32768});
    // 8388607 and -8388608 are the ends of 24 signed bits, and 16777216 is 2 to the 24th, still
    // held exactly by a float.
    if (format == 2) v.insert(v.end(), {8388607, -8388608, 16777216});
    // Fractions that are exact in binary, so the float and double formats give them back
    // unchanged.
    if (format >= 4) v.insert(v.end(), {0.5, -0.25, 1.5e-7, -3.25e5});
    return v;
}

// Five formats, two byte orders and two string styles give twenty records, each loaded and
// compared sample by sample.
TEST(Seg2Loader, EveryFormatByteOrderAndStringStyleReadsBackExactly) {
    for (int format = 1; format <= 5; ++format)
        for (bool big : {false, true})
            for (bool terminators : {true, false}) {
                SCOPED_TRACE("format " + std::to_string(format) + (big ? " big" : " little") +
                             (terminators ? " terminated" : " unterminated"));
                const std::vector<double> values = ExactValues(format);
                const int n = static_cast<int>(values.size());
                // Three traces; the last one's sample count leaves a partial format 3 group.
                seg2writer::RecordPlan plan = seg2writer::SimplePlan(
                    3, n, format, [&](int t, int s) { return t == 1 ? -values[s] : values[s]; });
                // With format 3 the list has 15 values, so trace 3 gets 13, which leaves one
                // sample in its last group of four.
                plan.traces[2].samples.resize(static_cast<std::size_t>(n - 2));
                plan.bigEndian = big;
                plan.terminators = terminators;
                RecordingSink sink;
                const LoadResult r = LoadSeg2(plan, sink);
                ASSERT_TRUE(r.Loaded) << r.Error;
                const LoadedFile& f = r.File;
                EXPECT_EQ(f.Layout().Name(), "SEG-2");
                EXPECT_EQ(f.TraceCount, 3);
                EXPECT_EQ(f.SamplesPerTrace, n);
                EXPECT_EQ(f.FormatCode, format);
                EXPECT_FLOAT_EQ(f.SampleInterval, 1.0f);
                for (int t = 1; t <= 3; ++t)
                    for (int s = 0; s < n; ++s) {
                        // The two samples trace 3 lacks are read as zeros, since SamplesPerTrace
                        // is the longest trace's count.
                        const double want = t == 3 && s >= n - 2 ? 0  // shorter: zeros after
                                            : t == 2             ? -values[s]
                                                                 : values[s];
                        // An exact compare is meant: each value was picked to pass through its
                        // format unchanged.
                        ASSERT_EQ(f.Trace(t)[s], static_cast<float>(want))
                            << "trace " << t << " sample " << s;
                    }
                // The shorter trace is said, once.
                ASSERT_EQ(f.Warnings.size(), 1u);
                EXPECT_NE(f.Warnings[0].find("shown with zeros"), std::string::npos);
            }
}

TEST(Seg2Loader, KeywordsGiveScaleTimesAndLocations) {
    // Four traces of 50 samples in format 2; strings 1 to 4 of each descriptor are replaced, so
    // SimplePlan must give at least five.
    seg2writer::RecordPlan plan = seg2writer::SimplePlan(4, 50, 2);
    for (int t = 0; t < 4; ++t) {
        auto& strings = plan.traces[static_cast<std::size_t>(t)].strings;
        // 0.00025 s becomes the 0.25 ms SampleInterval, and DELAY -0.020 s becomes the banner's
        // -20 ms.
        strings[1] = "SAMPLE_INTERVAL 0.00025";
        strings[2] = "DELAY -0.020";
        // Receiver positions fall from 40.5 for the first trace to 10.5 for the fourth, which sets
        // the sort further down.
        strings[3] = "RECEIVER_LOCATION " + std::to_string(40 - 10 * t) + ".5 7 -3";
        strings[4] = "SOURCE_LOCATION 12.25";
    }
    plan.traces[1].strings.push_back("DESCALING_FACTOR 0.5");
    // Padding spaces and an exponent still read as 0.25.
    plan.traces[2].strings.push_back("DESCALING_FACTOR        2.5E-001");
    plan.traces[3].strings[0] = "CHANNEL_NUMBER 17";
    plan.traces[3].strings.push_back("RECEIVER Some_Geophone_Type");
    RecordingSink sink;
    LoadResult r = LoadSeg2(plan, sink);
    ASSERT_TRUE(r.Loaded) << r.Error;
    LoadedFile& f = r.File;
    EXPECT_TRUE(f.Warnings.empty()) << f.Warnings.front();
    EXPECT_FLOAT_EQ(f.SampleInterval, 0.25f);
    // DESCALING_FACTOR multiplies the file's numbers; without one they stand as they are.
    EXPECT_EQ(f.Trace(1)[3], -103.0f);
    // Sample 3 of trace k is -(100k + 3) in the file, as the expectations show; the factor is
    // applied per trace.
    EXPECT_EQ(f.Trace(2)[3], -203.0f * 0.5f);
    EXPECT_EQ(f.Trace(3)[3], -303.0f * 0.25f);
    // The peak is taken from the scaled samples: 249 times trace 2's factor of 0.5.
    EXPECT_EQ(f.TraceInfo[2].PeakAmplitude, 249.0f * 0.5f);

    const varnel::RecordLayout& layout = f.Layout();
    EXPECT_EQ(layout.LabelCaptions()[1], "Receiver");
    // The receiver label takes only the first number of "40.5 7 -3"; the source label is 12.25.
    EXPECT_EQ(layout.TraceLabels(f, 1), (std::array<std::string, 3>{"1", "40.5", "12.25"}));
    EXPECT_EQ(layout.TraceLabels(f, 4)[0], "17");
    EXPECT_EQ(layout.PageBanner(f), "SEG-2  .25 ms  delay -20 ms");
    // 50 samples at 0.25 ms give 12.5 ms.
    EXPECT_DOUBLE_EQ(layout.RecordLengthMs(f.Headers, f.SampleInterval), 12.5);
    ASSERT_TRUE(f.Headers.Seg2);
    EXPECT_EQ(f.Headers.Seg2->Traces[0].ReceiverLocation, "40.5 7 -3");

    // Sorting by receiver puts the last trace first; its labels and samples go with it.
    varnel::SORTTRACES(f, sink);
    // Trace 4 has the smallest receiver position, 10.5, and FileTrace keeps its place in the file.
    EXPECT_EQ(f.TraceInfo[1].FileTrace, 4);
    EXPECT_EQ(layout.TraceLabels(f, 1), (std::array<std::string, 3>{"17", "10.5", "12.25"}));
    // Trace 4 has no DESCALING_FACTOR, so its sample stays -403.
    EXPECT_EQ(f.Trace(1)[3], -403.0f);
}

TEST(Seg2Loader, RemoveMeanAndACutLastTrace) {
    // Two traces of four 16-bit samples holding 0 to 3.
    seg2writer::RecordPlan plan = seg2writer::SimplePlan(2, 4, 1, [](int, int s) { return s; });
    // Cutting 5 bytes into trace 2's samples leaves two whole 2-byte samples and half of a third.
    plan.truncateAt = seg2writer::MapRecord(plan).samples[1] + 5;  // trace 2: two samples
    RecordingSink sink;
    const LoadResult r = LoadSeg2(plan, sink, {.RemoveMean = true});
    ASSERT_TRUE(r.Loaded) << r.Error;
    EXPECT_EQ(r.File.Trace(1)[0], -1.5f);  // 0 1 2 3, mean 1.5
    EXPECT_EQ(r.File.Trace(1)[3], 1.5f);
    // The mean is taken over the two samples the file holds, 0 and 1.
    EXPECT_EQ(r.File.Trace(2)[0], -0.5f);  // 0 1 of 4, mean 0.5
    ASSERT_FALSE(r.File.Warnings.empty());
    EXPECT_NE(r.File.Warnings[0].find("The file ends inside trace 2: 2 of its 4 samples"),
              std::string::npos)
        << r.File.Warnings[0];
}

// Each case spoils a copy of a good three-trace record; the refusal must hold the given words,
// stay on one line and leave no trace data.
TEST(Seg2Loader, BadFilesAreRefusedWithAReason) {
    const seg2writer::RecordPlan good = seg2writer::SimplePlan(3, 20, 2);
    const seg2writer::RecordMap map = seg2writer::MapRecord(good);
    struct Case {
        const char* name;
        std::function<void(seg2writer::RecordPlan&)> spoil;
        const char* reason;
    };
    // `patch` overwrites bytes of the composed record at a byte offset, `cut` ends the file at
    // one; both act on the plan through the writer.
    const auto patch = [](std::uint64_t at, std::vector<std::uint8_t> bytes) {
        return [=](seg2writer::RecordPlan& p) { p.patches.push_back({at, bytes}); };
    };
    const auto cut = [](std::uint64_t at) {
        return [=](seg2writer::RecordPlan& p) { p.truncateAt = at; };
    };
    const Case cases[] = {
        {"cut in the fixed part", cut(20), "The file ends inside the SEG-2 file descriptor block"},
        {"cut in the pointers", cut(38), "The file ends inside the SEG-2 trace pointer sub-block"},
        {"cut in trace 2's descriptor", cut(map.descriptors[1] + 10),
         "The file ends inside trace 2's descriptor block"},
        {"cut in trace 2's strings", cut(map.descriptors[1] + 40),
         "The file ends inside trace 2's descriptor block"},
        {"no traces", [](auto& p) { p.traceCount = 0; }, "announces no traces"},
        {"more traces than pointers", [](auto& p) { p.traceCount = 4; }, "room for 3 pointers"},
        {"65535 traces",
         [](auto& p) {
             // Four bytes per pointer: 65532 bytes give room for 16383 of the 65535 pointers.
             p.traceCount = 65535;
             p.pointerBytes = 65532;
         },
         "room for 16383 pointers"},
        {"pointer sub-block past the end", [](auto& p) { p.pointerBytes = 65532; },
         "inside the SEG-2 trace pointer sub-block"},
        {"pointer past the end",
         [](auto& p) {
             // nullopt keeps the writer's own pointer; trace 2's points at 4294967280.
             p.pointers = {std::nullopt, 0xFFFFFFF0u};
         },
         "Trace 2's pointer gives byte 4294967280, past the file's end"},
        {"pointer into the file descriptor", [](auto& p) { p.pointers = {36u}; },
         "Trace 1's pointer gives byte 36, inside the file descriptor's first 44 bytes"},
        {"overlapping pointers",
         [&](auto& p) {
             // Trace 3 is pointed at trace 2's descriptor, so the two blocks overlap.
             p.pointers = {std::nullopt, std::nullopt, map.descriptors[1]};
         },
         "Trace 3's descriptor at byte"},
        {"descriptor beyond the file", [](auto& p) { p.traces[2].blockBytes = 65000; },
         "inside trace 3's descriptor block"},
        {"descriptor shorter than its fixed part", [](auto& p) { p.traces[0].blockBytes = 8; },
         "less than its fixed 32"},
        {"absurd sample count", [](auto& p) { p.traces[1].sampleCount = 0xFFFFFFF0u; },
         "Trace 2's descriptor gives 4294967280 samples, more than the file could hold"},
        {"unknown format", patch(map.descriptors[0] + 12, {9}),
         "Unknown Data Block Numeric Format"},
        {"not a trace descriptor", patch(map.descriptors[2], {0x21, 0x44}), "Should Be 4422"},
        {"no sample interval",
         [](auto& p) {
             // Renaming the key in every trace leaves no SAMPLE_INTERVAL anywhere.
             for (auto& t : p.traces) t.strings[1] = "SAMPLE_INTERVAL_NOT 1";
         },
         "No SEG-2 trace descriptor gives a SAMPLE_INTERVAL"},
        {"no samples",
         [](auto& p) {
             for (auto& t : p.traces) t.samples.clear();
         },
         "hold no samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seg2writer::RecordPlan plan = good;
        c.spoil(plan);
        RecordingSink sink;
        const LoadResult r = LoadSeg2(plan, sink);
        ASSERT_FALSE(r.Loaded);
        EXPECT_NE(r.Error.find(c.reason), std::string::npos) << r.Error;
        EXPECT_EQ(r.Error.find('\n'), std::string::npos);
        EXPECT_TRUE(r.File.TraceData.empty());
    }
}

// A few long traces among many empty ones would make the store (every trace at the longest
// one's length) far larger than the file: refused before anything is allocated.
TEST(Seg2Loader, StoreStaysWithinTheFilesSize) {
    // 2000 empty traces and one of 60000 samples: a store of 2000 times 60000 floats would be 480
    // MB, while the file holds about 120 KB of samples.
    seg2writer::RecordPlan plan = seg2writer::SimplePlan(2000, 0, 1);
    plan.traces[0].samples.assign(60000, 1);
    RecordingSink sink;
    const LoadResult r = LoadSeg2(plan, sink);
    ASSERT_FALSE(r.Loaded);
    EXPECT_NE(r.Error.find("2000 traces of up to 60000 samples, more than a file of"),
              std::string::npos)
        << r.Error;
}

TEST(Seg2Loader, HeaderRecordsShowDescriptorsAndTheirStrings) {
    // Big-endian format 3 with two NOTE strings on trace 2, to test repeated keys.
    seg2writer::RecordPlan plan = seg2writer::SimplePlan(2, 8, 3);
    plan.bigEndian = true;
    plan.traces[1].strings.push_back("NOTE first line");
    plan.traces[1].strings.push_back("NOTE second");
    // Trace 1's chain broken by a string length running past its block: its bytes stand.
    const std::uint64_t firstString = seg2writer::MapRecord(plan).descriptors[0] + 32;
    // Read big-endian, 0x7F 0x00 is a length of 32512, far past trace 1's block.
    plan.patches.push_back({firstString, {0x7F, 0x00}});
    loader_test::TempRecord file(seg2writer::ComposeRecord(plan));
    varnel::HeaderRecords h;
    std::string error;
    ASSERT_TRUE(h.Open(file.path(), error)) << error;
    const auto& records = h.FileRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].Type, "SEG2FILEHEADERREC");
    // The id is shown in the file's byte order, big-endian here.
    EXPECT_EQ(records[0].Fields[0].Value, "3A55");
    EXPECT_EQ(records[1].Fields[1].Name, "Trace 2");
    EXPECT_EQ(records[2].Label, "File descriptor strings");
    EXPECT_EQ(records[2].Fields[2].Name, "INSTRUMENT");
    EXPECT_EQ(records[2].Fields[2].Value, "SEG2WRITER TEST");
    EXPECT_EQ(h.TraceCount(), 2);

    const auto second = h.TraceRecords(2);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].Label, "Trace 2 descriptor block");
    EXPECT_EQ(second[0].Fields[4].Value, "3");  // FormatCode
    const auto& strings = second[1].Fields;
    // SimplePlan's five strings and the two added notes; the second NOTE is named "NOTE 2" so the
    // names stay apart.
    ASSERT_EQ(strings.size(), 7u);
    EXPECT_EQ(strings[1].Name, "SAMPLE_INTERVAL");
    EXPECT_EQ(strings[1].Value, "0.001");
    EXPECT_EQ(strings[5].Name, "NOTE");
    EXPECT_EQ(strings[6].Name, "NOTE 2");
    EXPECT_EQ(strings[6].Value, "second");

    // With its string chain broken, trace 1's strings come as shown bytes starting at the bad
    // length.
    const auto first = h.TraceRecords(1);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[1].Type, varnel::kShownBytesType);
    EXPECT_EQ(first[1].Offset, static_cast<std::int64_t>(firstString));
    EXPECT_EQ(first[1].Bytes.at(0), 0x7F);
}

// Skips the test when the shared data file is absent, so the suite passes without it.
#define SKIP_WITHOUT(path)              \
    if (!std::filesystem::exists(path)) \
    GTEST_SKIP() << "Real record " << path << " is absent (shared data folder missing)"

// VARNEL_SHARED_DATA is given at build time.
std::string SharedSeg2(const char* name) {
    return std::string(VARNEL_SHARED_DATA) + "/seg2/" + name;
}

// Sample values an independent reader gives (little-endian 32-bit integers), times each
// trace's DESCALING_FACTOR.
TEST(Seg2LoaderRealRecords, GeometricsShot) {
    const std::string path = SharedSeg2("ph5_15001.dat");
    SKIP_WITHOUT(path);
    RecordingSink sink;
    const LoadResult r = varnel::LoadRecord(path, {}, sink);
    ASSERT_TRUE(r.Loaded) << r.Error;
    const LoadedFile& f = r.File;
    EXPECT_TRUE(f.Warnings.empty());
    EXPECT_EQ(f.TraceCount, 60);
    EXPECT_EQ(f.SamplesPerTrace, 4000);
    EXPECT_EQ(f.FormatCode, 2);
    EXPECT_FLOAT_EQ(f.SampleInterval, 0.5f);
    // Each expected value is the file's integer times this record's factor of 3.417e-6.
    EXPECT_FLOAT_EQ(f.Trace(1)[0], 158 * 3.417e-6f);
    EXPECT_FLOAT_EQ(f.Trace(1)[3], 1485 * 3.417e-6f);
    EXPECT_FLOAT_EQ(f.Trace(1)[3999], -1857 * 3.417e-6f);
    EXPECT_FLOAT_EQ(f.Trace(60)[2], -802 * 3.417e-6f);
    // DelayMs is -50 for this record's first trace.
    EXPECT_EQ(f.Headers.Seg2->Traces[0].DelayMs, -50);
    EXPECT_EQ(f.Layout().TraceLabels(f, 60), (std::array<std::string, 3>{"60", "100", "0"}));
}

TEST(Seg2LoaderRealRecords, ThreeComponentRecord) {
    const std::string path = SharedSeg2("obspy_20130107_103041000.CET.3c.cont.0.seg2");
    SKIP_WITHOUT(path);
    RecordingSink sink;
    const LoadResult r = varnel::LoadRecord(path, {}, sink);
    ASSERT_TRUE(r.Loaded) << r.Error;
    const LoadedFile& f = r.File;
    EXPECT_EQ(f.TraceCount, 3);
    EXPECT_EQ(f.SamplesPerTrace, 2000);
    EXPECT_FLOAT_EQ(f.SampleInterval, 1.0f);
    EXPECT_FLOAT_EQ(f.Trace(1)[1], -13 * 2.17378e-05f);
    EXPECT_FLOAT_EQ(f.Trace(1)[1999], 14 * 2.17378e-05f);
    EXPECT_FLOAT_EQ(f.Trace(3)[3], -9 * 2.14815e-05f);
    // Trace 2 shows "-" for its receiver and source labels.
    EXPECT_EQ(f.Layout().TraceLabels(f, 2), (std::array<std::string, 3>{"2", "-", "-"}));
}

}  // namespace
