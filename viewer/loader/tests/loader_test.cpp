// The loader on records composed by the independent record writer: header layouts, trace
// geometry, sample scaling, sample formats, receiver numbers and groups.
#include "loader/loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "loader/record_file.h"
#include "loader_testing.h"
#include "segdwriter/segd_writer.h"

namespace {

using loader_test::Kind;
using loader_test::Load;
using loader_test::RecordingSink;
using segdwriter::RecordPlan;

// The value written for trace index t (0-based) at sample s: a sine whose amplitude grows with t
// plus a small ramp, so traces differ from each other and their peaks differ. For example, t = 0
// and s = 0 give 0, and t = 1 and s = 100 give 2·sin(5) + 0.1.
float Wave(int t, int s) { return static_cast<float>((t + 1) * std::sin(0.05 * s) + 0.001 * s); }

void FillWave(RecordPlan& plan) {
    // The writer calls this once per trace with a span as long as that trace's samples. Because t
    // is 0-based, the loader's trace t (1-based) holds Wave(t - 1, s).
    plan.samples = [](int t, std::span<float> out) {
        for (std::size_t s = 0; s < out.size(); ++s) out[s] = Wave(t, static_cast<int>(s));
    };
}

// The scale the loader takes from block 7: the reciprocal of its decoded factor text.
float ScaleOf(double sampleToMv) { return static_cast<float>(1.0 / sampleToMv); }

// The largest absolute Wave value over the first `samples` samples of trace index t. The count
// must match the loader's SamplesPerTrace, or the expected peak and the auxiliary normalisation
// drift from what the loader computed.
float PeakOf(int t, int samples) {
    float peak = 0;
    for (int s = 0; s < samples; ++s) peak = std::max(peak, std::fabs(Wave(t, s)));
    return peak;
}

// The Sercel 428 record: 3 auxiliary and 240 seismic channels, 5000 ms at 1 ms, seven
// extension blocks per trace; and the same record from another maker.
TEST(Loader, SercelRecordAndTheSameFromAnotherMaker) {
    // Each case gives a maker code, the sample count the loader should report, and whether seismic
    // values are multiplied by block 7's factor.
    struct Case {
        int maker;
        int samples;
        bool scaled;
    };
    // Maker 13 keeps the sample at the record's end (5001) and is scaled to millivolts. Maker 20
    // drops that sample (5000) and is loaded as written. The plan writes c.samples so that the
    // file holds exactly that count.
    for (const Case c : {Case{13, 5001, true}, Case{20, 5000, false}}) {
        SCOPED_TRACE(c.maker);
        RecordPlan plan = segdwriter::SercelPlan(240, 5001, 3);
        plan.manufacturer = c.maker;
        plan.samplesPerTrace = c.samples;
        FillWave(plan);
        RecordingSink sink;
        varnel::LoadResult r = Load(segdwriter::ComposeRecord(plan), sink);
        ASSERT_TRUE(r.Loaded) << r.Error;
        const varnel::LoadedFile& f = r.File;
        EXPECT_TRUE(f.FileLoaded);
        EXPECT_EQ(f.Layout().Number(), 0);
        EXPECT_EQ(f.SamplesPerTrace, c.samples);
        EXPECT_EQ(f.SampleInterval, 1.0f);
        EXPECT_EQ(f.TraceCount, 243);
        EXPECT_EQ(f.SeisTraceCount, 240);
        EXPECT_EQ(f.AuxTraceCount, 3);
        EXPECT_EQ(f.TraceExtensionBlocks, 7);
        EXPECT_EQ(f.FileNumberText, "0001");
        EXPECT_EQ(f.ManufacturerNumber, c.maker);
        EXPECT_EQ(f.FormatCode, 8058);
        EXPECT_EQ(f.SeisChannelSets, 0b10u);
        // Each row holds SamplesPerTrace + 1 values (the extra row). There are 244 rows: row 0
        // plus 243 traces, for example (5001 + 1) · 244 floats for maker 13.
        ASSERT_EQ(f.TraceData.size(), std::size_t(c.samples + 1) * 244);
        ASSERT_EQ(f.TraceInfo.size(), 244u);

        // Dividing by the reciprocal of block 7's factor is the same as multiplying by it. For
        // maker 20 the divisor is 1, so expected values are the written ones.
        const float scale = c.scaled ? ScaleOf(0.0002697) : 1.0f;
        // Traces 1 and 3 are auxiliary. Each is divided by its own peak, so the loaded peak is
        // exactly 1 and sample 100 equals the written value over PeakOf for that trace.
        for (int t : {1, 3}) {  // auxiliary: normalised to peak 1
            const varnel::TRACEINFO& info = f.TraceInfo[t];
            EXPECT_EQ(Kind(info), "Aux ");
            EXPECT_EQ(info.ChannelNumber, t);
            EXPECT_EQ(info.HeaderTraceNumber, t);
            EXPECT_FLOAT_EQ(info.PeakAmplitude, 1.0f);
            EXPECT_FLOAT_EQ(f.Trace(t)[100], Wave(t - 1, 100) / PeakOf(t - 1, c.samples));
        }
        // The three auxiliary traces come first. Loader trace t therefore holds plan trace t - 1,
        // and its header trace number and receiver point are t - 3.
        for (int t : {4, 150, 243}) {  // seismic: millivolts in Sercel records
            const varnel::TRACEINFO& info = f.TraceInfo[t];
            EXPECT_EQ(Kind(info), "Seis");
            EXPECT_EQ(info.LineNumber, 1.0f);
            EXPECT_EQ(info.PointNumber, float(t - 3));
            EXPECT_EQ(info.HeaderTraceNumber, t - 3);
            // SensorText is a fixed 8-character field padded with spaces, so it is compared in
            // full rather than as a C string.
            EXPECT_EQ(std::string(info.SensorText, 8), "2       ");
            EXPECT_EQ(info.ScaleUsed, 0.0f);
            for (int s : {0, 1234, c.samples - 1})
                EXPECT_FLOAT_EQ(f.Trace(t)[s], Wave(t - 1, s) / scale) << t << " " << s;
            // Without mean removal the extra row past the last sample is 0.
            EXPECT_EQ(f.Trace(t)[c.samples], 0.0f);  // the extra row
            EXPECT_FLOAT_EQ(info.PeakAmplitude, PeakOf(t - 1, c.samples) / scale);
        }
        // Row 0 is not a trace and stays zero.
        EXPECT_EQ(f.Trace(0)[0], 0.0f);
        EXPECT_EQ(sink.progressTotal, 243);
        // 24 steps ending at 240 for 243 traces fits one step per ten traces.
        EXPECT_EQ(sink.steps.size(), 24u);
        EXPECT_EQ(sink.steps.back(), 240);
        EXPECT_TRUE(sink.progressEnded);
        EXPECT_TRUE(sink.messages.empty());
    }
}

// The I/O System Two layout (number 1) takes its sample count from block 1's record length rather
// than from a Sercel extended length.
TEST(Loader, IoSystemTwoRecordFromBlock1RecordLength) {
    RecordPlan plan = segdwriter::IoSystemTwoPlan(12, 60, 2000);
    plan.ioBlocks = {.lineDescriptions = 3, .blocksA = 2, .blocksB = 1};
    plan.externalHeaderBlocks = 2;
    // Plan index 4 is loader trace 5. Its sensor byte 0x80 is the one expected to read "Hydro";
    // every other trace reads "Geo".
    plan.traces[4].ioSensorByte = 0x80;
    FillWave(plan);
    varnel::LoadResult r = Load(plan, {.RemoveMean = true});
    ASSERT_TRUE(r.Loaded) << r.Error;
    const varnel::LoadedFile& f = r.File;
    EXPECT_EQ(f.Layout().Number(), 1);
    // 60 tenths of 1.024 s is 6144 ms, and at 2 ms that is 3072 samples, with no end sample added
    // for this maker.
    EXPECT_EQ(f.SamplesPerTrace, 3072);  // 060 tenths of 1.024 s at 2 ms
    EXPECT_EQ(f.SampleInterval, 2.0f);
    EXPECT_EQ(f.TraceCount, 12);
    // Both counts stay 0 in this layout even though every trace's kind reads "Seis".
    EXPECT_EQ(f.SeisTraceCount, 0);
    EXPECT_EQ(f.AuxTraceCount, 0);
    for (int t = 1; t <= 12; ++t) {
        const varnel::TRACEINFO& info = f.TraceInfo[t];
        EXPECT_EQ(Kind(info), "Seis");
        EXPECT_EQ(info.LineNumber, 0.0f);
        EXPECT_EQ(info.PointNumber, float(t));
        EXPECT_EQ(info.IndexCopy, double(t));
        EXPECT_EQ(info.HeaderTraceNumber, t);
        EXPECT_EQ(info.ScaleUsed, 1.0f);
        EXPECT_EQ(std::string(info.SensorText, 8), t == 5 ? "Hydro   " : "Geo     ");
        // File values as they are: no scaling and no mean removal in this layout.
        EXPECT_EQ(f.Trace(t)[3071], Wave(t - 1, 3071));
        EXPECT_EQ(f.Trace(t)[3072], 0.0f);
    }
    EXPECT_EQ(f.GroupCount(), 1);
}

// The sample at the record's end is Sercel's: a Sercel maker code keeps it in the I/O System
// Two layout too.
TEST(Loader, IoSystemTwoRecordOfASercelMakerKeepsTheEndSample) {
    // Only maker 13 adds the end sample here: 3072 + 1 = 3073, while maker 18 keeps 3072.
    for (const int maker : {18, 13}) {
        SCOPED_TRACE(maker);
        RecordPlan plan = segdwriter::IoSystemTwoPlan(2, 60, 2000);
        plan.manufacturer = maker;
        varnel::LoadResult r = Load(plan);
        ASSERT_TRUE(r.Loaded) << r.Error;
        EXPECT_EQ(r.File.Layout().Number(), 1);
        EXPECT_EQ(r.File.SamplesPerTrace, maker == 13 ? 3073 : 3072);
    }
}

// A Maker77 plan and a Sercel plan relabelled as maker 42 must both load as layout 77 with 800
// samples.
TEST(Loader, Maker77And42Layout) {
    RecordPlan plan77 = segdwriter::Maker77Plan(5, 800);
    FillWave(plan77);
    // Maker 42 keeps the binary extended record length of block 2.
    RecordPlan plan42 = segdwriter::SercelPlan(5, 801);
    plan42.manufacturer = 42;
    // Extension blocks are cleared for the maker 42 record.
    for (auto& set : plan42.channelSets) set.extensionBlocks = 0;
    FillWave(plan42);
    for (RecordPlan* plan : {&plan77, &plan42}) {
        SCOPED_TRACE(plan->manufacturer);
        varnel::LoadResult r = Load(*plan, {.RemoveMean = true});
        ASSERT_TRUE(r.Loaded) << r.Error;
        EXPECT_EQ(r.File.Layout().Number(), 77);
        EXPECT_EQ(r.File.SamplesPerTrace, 800);
        EXPECT_EQ(r.File.SeisTraceCount, 5);
        EXPECT_EQ(Kind(r.File.TraceInfo[5]), "Seis");
        EXPECT_EQ(r.File.TraceInfo[5].PointNumber, 5.0f);
        // The value is compared exactly with the written one even though RemoveMean is set.
        EXPECT_EQ(r.File.Trace(5)[799], Wave(4, 799));
    }
}

TEST(Loader, AdditionalGeneralBlocksAndHeaderSizesFromBlock2) {
    struct Case {
        int additional;
        bool countsInBlock2;
        std::size_t gh3;
    };
    // One additional general block with counts elsewhere yields no third-block records. Three
    // additional blocks with counts in block 2 yield two, the second numbered 04.
    for (const Case c : {Case{1, false, 0}, Case{3, true, 2}}) {
        RecordPlan plan = segdwriter::SercelPlan(4, 101);
        plan.additionalBlocks = c.additional;
        plan.headerCountsInBlock2 = c.countsInBlock2;
        plan.extendedHeaderBlocks = 32;  // block 2 bytes 6-7 = 00 20 when counted there
        plan.externalHeaderBlocks = 3;
        FillWave(plan);
        loader_test::TempRecord file(segdwriter::ComposeRecord(plan));
        varnel::RecordFile in;
        std::string error;
        ASSERT_TRUE(in.Open(file.path(), error));
        varnel::LoadedFile f;
        varnel::RecordHeaders h;
        RecordingSink sink;
        // READFILE reads only the headers. It returns a 1-based byte position, so position - 1 is
        // the first trace's offset; a value of 0 or less means failure, with the reason in error.
        const std::int64_t position = varnel::READFILE(in, f, h, sink, error);
        ASSERT_GT(position, 0) << error;
        EXPECT_EQ(h.Gh3.size(), c.gh3);
        if (c.gh3 == 2) {
            EXPECT_EQ(std::string(h.Gh3[1].BlockNumberHex, 2), "04");
        }
        // The sizes are in bytes at 32 per block: 32 · 32 = 1024 and 3 · 32 = 96.
        EXPECT_EQ(h.ExtendedHeaderBytes, 1024);
        EXPECT_EQ(h.ExternalHeaderBytes, 96);
        EXPECT_EQ(position - 1, static_cast<std::int64_t>(segdwriter::MapRecord(plan).firstTrace));
        // The same plan must also load in full, not only get through the header read.
        EXPECT_TRUE(Load(plan).Loaded);
    }
}

TEST(Loader, ReceiverLineGroups) {
    struct Case {
        std::vector<double> lines;
        std::vector<std::string> entries;
        bool visible;
    };
    const Case cases[] = {
        {{300, 300, 301, 301, 302}, {"301", "302"}, true},
        {{300, 300, 301}, {"301"}, false},
        {{7, 7, 7}, {}, false},
    };
    for (const Case& c : cases) {
        RecordPlan plan = segdwriter::SercelPlan(static_cast<int>(c.lines.size()), 11);
        for (std::size_t t = 0; t < c.lines.size(); ++t) plan.traces[t].receiverLine = c.lines[t];
        RecordingSink sink;
        varnel::LoadResult r = Load(segdwriter::ComposeRecord(plan), sink);
        ASSERT_TRUE(r.Loaded) << r.Error;
        const varnel::ReceiverLineList list = varnel::ReceiverLines(r.File);
        EXPECT_EQ(list.Entries, c.entries);
        EXPECT_EQ(list.Visible, c.visible);
        // The group count is always one more than the entries. For example, three distinct lines
        // give three groups and two entries.
        ASSERT_EQ(r.File.GroupCount(), static_cast<int>(c.entries.size()) + 1);
        if (c.visible) {
            // Groups are indexed from 1. Each covers consecutive trace numbers stored as floats,
            // so trace 5 alone forms the 302 group.
            const auto& g = r.File.TraceGroups;
            EXPECT_EQ(g[1].GroupValue, 300.0f);
            EXPECT_EQ(g[1].FirstTrace, 1.0f);
            EXPECT_EQ(g[1].LastTrace, 2.0f);
            EXPECT_EQ(g[2].GroupValue, 301.0f);
            EXPECT_EQ(g[2].FirstTrace, 3.0f);
            EXPECT_EQ(g[2].LastTrace, 4.0f);
            EXPECT_EQ(g[3].GroupValue, 302.0f);
            EXPECT_EQ(g[3].FirstTrace, 5.0f);
            EXPECT_EQ(g[3].LastTrace, 5.0f);
        }
    }
}

// Only channel sets 1 to 63 can be seismic; a set whose descriptors say seismic but whose
// number is 64 or more is shown as auxiliary.
TEST(Loader, ChannelSet64AndAboveIsAuxiliary) {
    RecordPlan plan;
    // 65 sets of one channel each, so trace t comes from channel set t.
    for (int i = 0; i < 65; ++i) plan.channelSets.push_back({.channels = 1});
    plan.recordLengthMs = 9;
    plan.channelSetCountInBlock2 = true;
    FillWave(plan);
    varnel::LoadResult r = Load(plan);
    ASSERT_TRUE(r.Loaded) << r.Error;
    // SeisTraceCount still counts all 65 sets, even though sets 64 and 65 are shown as auxiliary.
    EXPECT_EQ(r.File.SeisTraceCount, 65);
    EXPECT_EQ(Kind(r.File.TraceInfo[63]), "Seis");
    EXPECT_EQ(Kind(r.File.TraceInfo[64]), "Aux ");
    EXPECT_EQ(Kind(r.File.TraceInfo[65]), "Aux ");
    // Being shown as auxiliary, trace 64 is normalised to peak 1.
    EXPECT_FLOAT_EQ(r.File.TraceInfo[64].PeakAmplitude, 1.0f);
}

// An all-zero auxiliary trace has peak 0, so it cannot be normalised. It must stay zero with no
// division by zero turning it into NaN.
TEST(Loader, AllZeroAuxiliaryTraceStaysZero) {
    RecordPlan plan = segdwriter::SercelPlan(2, 50, 1);
    FillWave(plan);
    plan.traces[0].samples.assign(50, 0.0f);
    varnel::LoadResult r = Load(plan);
    ASSERT_TRUE(r.Loaded) << r.Error;
    EXPECT_EQ(Kind(r.File.TraceInfo[1]), "Aux ");
    EXPECT_EQ(r.File.TraceInfo[1].PeakAmplitude, 0.0f);
    // The loop runs up to and including index 50, so the extra row is checked as well.
    for (int s = 0; s <= 50; ++s) EXPECT_EQ(r.File.Trace(1)[s], 0.0f);
}

TEST(Loader, RemoveMeanSubtractsEachTracesMeanAfterThePeak) {
    RecordPlan plan = segdwriter::SercelPlan(1, 4);
    plan.manufacturer = 20;
    plan.recordLengthMs = 4;
    // The peak 10 is taken before the mean is removed. The mean is 16/4 = 4, so 1 becomes -3, 10
    // becomes 6, and the extra row 0 becomes -4.
    plan.traces[0].samples = {1, 2, 3, 10};
    varnel::LoadResult r = Load(plan, {.RemoveMean = true});
    ASSERT_TRUE(r.Loaded) << r.Error;
    const float* x = r.File.Trace(1);
    EXPECT_EQ(r.File.TraceInfo[1].PeakAmplitude, 10.0f);
    EXPECT_FLOAT_EQ(x[0], -3.0f);
    EXPECT_FLOAT_EQ(x[3], 6.0f);
    EXPECT_FLOAT_EQ(x[4], -4.0f);  // the extra row holds minus the mean
}

// NaN and infinite samples load as they are but count as 0 for the peak, the mean and the
// normalisation of auxiliary traces.
TEST(Loader, NonFiniteSamplesDoNotPoisonPeakMeanOrNormalisation) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RecordPlan plan = segdwriter::SercelPlan(1, 4, 1);
    plan.manufacturer = 20;
    plan.recordLengthMs = 4;
    // Counting the non-finite samples as 0, the peak is 4, so 2 and -4 normalise to 0.5 and -1.
    // The mean is (0.5 - 1 + 0 + 0)/4 = -0.125, while inf and NaN pass through unchanged.
    plan.traces[0].samples = {2, -4, inf, nan};  // auxiliary
    // The peak is 4. The mean is (0 + 4 + 0 + 2)/4 = 1.5, so 4 becomes 2.5 and the extra row
    // becomes -1.5.
    plan.traces[1].samples = {nan, 4, -inf, 2};  // seismic
    varnel::LoadResult r = Load(plan, {.RemoveMean = true});
    ASSERT_TRUE(r.Loaded) << r.Error;
    const float* aux = r.File.Trace(1);
    EXPECT_EQ(r.File.TraceInfo[1].PeakAmplitude, 1.0f);
    const float auxMean = (0.5f - 1.0f) / 4;
    EXPECT_FLOAT_EQ(aux[0], 0.5f - auxMean);
    EXPECT_FLOAT_EQ(aux[1], -1.0f - auxMean);
    EXPECT_EQ(aux[2], inf);
    EXPECT_TRUE(std::isnan(aux[3]));
    const float* seis = r.File.Trace(2);
    EXPECT_EQ(r.File.TraceInfo[2].PeakAmplitude, 4.0f);
    EXPECT_TRUE(std::isnan(seis[0]));
    EXPECT_FLOAT_EQ(seis[1], 4.0f - 1.5f);
    EXPECT_EQ(seis[2], -inf);
    EXPECT_FLOAT_EQ(seis[4], -1.5f);
}

TEST(Loader, IntegerSampleFormatsStepByTheirRealSize) {
    // 24-bit and 32-bit integer samples take 3 and 4 bytes. Checking three traces shows each
    // trace's start is stepped by that size.
    for (std::uint16_t format : {segdwriter::kFormatInt24, segdwriter::kFormatInt32}) {
        SCOPED_TRACE(format);
        RecordPlan plan = segdwriter::SercelPlan(3, 300);
        plan.manufacturer = 20;
        plan.formatCode = format;
        plan.samples = [](int t, std::span<float> out) {
            for (std::size_t s = 0; s < out.size(); ++s)
                out[s] = static_cast<float>((t + 1) * 1000 - static_cast<int>(s) * 37);
        };
        varnel::LoadResult r = Load(plan);
        ASSERT_TRUE(r.Loaded) << r.Error;
        // With maker 20, 300 written samples load as 299.
        EXPECT_EQ(r.File.SamplesPerTrace, 299);
        EXPECT_EQ(r.File.FormatCode, format == segdwriter::kFormatInt24 ? 8036 : 8038);
        EXPECT_TRUE(r.File.Warnings.empty());
        for (int t = 1; t <= 3; ++t)
            for (int s : {0, 150, 298})
                EXPECT_EQ(r.File.Trace(t)[s], float(t * 1000 - s * 37)) << t << " " << s;
        // Trace 3 falls linearly from 3000 to 3000 - 298·37 = -8026, so its peak is 8026 at the
        // last sample.
        EXPECT_EQ(r.File.TraceInfo[3].PeakAmplitude, std::fabs(3000.0f - 298 * 37));
    }
}

TEST(Loader, OtherFormatsLoadAsFloatsWithAWarning) {
    RecordPlan plan = segdwriter::SercelPlan(2, 20);
    FillWave(plan);
    // The patch overrides the format code in bytes 2 and 3 with 8015. The float samples are still
    // read as floats, with one warning naming the code.
    plan.patches.push_back({2, {0x80, 0x15}});  // 20 bit binary demultiplexed
    RecordingSink sink;
    varnel::LoadResult r = Load(segdwriter::ComposeRecord(plan), sink);
    ASSERT_TRUE(r.Loaded) << r.Error;
    ASSERT_EQ(r.File.Warnings.size(), 1u);
    EXPECT_NE(r.File.Warnings[0].find("8015"), std::string::npos) << r.File.Warnings[0];
    EXPECT_EQ(sink.messages, r.File.Warnings);
    // The maker stays 13 here, so the seismic sample is still scaled by block 7's factor.
    EXPECT_FLOAT_EQ(r.File.Trace(2)[19], Wave(1, 19) / ScaleOf(0.0002697));
}

// Receiver numbers written as FFFFFF are taken from the extended fields of block 1; numbers
// too wide for the decoded text fields (shown there as '*') are read from the bytes.
TEST(Loader, ExtendedReceiverLineAndPoint) {
    RecordPlan plan = segdwriter::SercelPlan(3, 10);
    plan.traces[1].extendedLinePoint = true;
    plan.traces[1].receiverLine = 20001.5;
    plan.traces[1].receiverPoint = -7.25;
    plan.traces[2].receiverLine = 1234567;
    plan.traces[2].receiverPoint = -654321;
    varnel::LoadResult r = Load(plan);
    ASSERT_TRUE(r.Loaded) << r.Error;
    EXPECT_EQ(r.File.TraceInfo[1].LineNumber, 1.0f);
    EXPECT_EQ(r.File.TraceInfo[2].LineNumber, 20001.5f);
    EXPECT_EQ(r.File.TraceInfo[2].PointNumber, -7.25f);
    EXPECT_EQ(r.File.TraceInfo[3].LineNumber, 1234567.0f);
    EXPECT_EQ(r.File.TraceInfo[3].PointNumber, -654321.0f);
}

// Block 1 may state another sample count per trace than the record length gives; the
// file's size decides which count is right. One more (the sample at the record's end, as
// the record length over the interval plus one counts) is no disagreement: no warning.
TEST(Loader, SampleCountOfExtensionBlock1WhenTheFileSizeBearsItOut) {
    RecordPlan plan = segdwriter::SercelPlan(4, 1001);
    // The plan writes and states 1001 samples. That is one more than derived, which the loader
    // accepts silently.
    plan.manufacturer = 20;  // derived: 1000 ms / 1 ms + 1 - 1 = 1000
    plan.samplesPerTrace = 1001;
    FillWave(plan);
    RecordingSink sink;
    varnel::LoadResult r = Load(segdwriter::ComposeRecord(plan), sink);
    ASSERT_TRUE(r.Loaded) << r.Error;
    EXPECT_EQ(r.File.SamplesPerTrace, 1001);
    EXPECT_TRUE(r.File.Warnings.empty()) << r.File.Warnings.front();
    EXPECT_EQ(r.File.Trace(4)[1000], Wave(3, 1000));

    // Two more: the counts disagree, the file's size says which is right.
    plan.samplesPerTrace = 1002;
    r = Load(plan);
    ASSERT_TRUE(r.Loaded) << r.Error;
    EXPECT_EQ(r.File.SamplesPerTrace, 1002);
    ASSERT_EQ(r.File.Warnings.size(), 1u);
    EXPECT_NE(r.File.Warnings[0].find("1002"), std::string::npos);
    EXPECT_EQ(r.File.Trace(4)[1001], Wave(3, 1001));

    // The same statement without the bytes to back it is ignored.
    plan.samplesPerTrace = 1000;
    // Every trace header states 1001 while the file holds 1000 samples per trace, so the statement
    // is ignored without a warning.
    for (auto& t : plan.traces) t.headerSamples = 1001;
    r = Load(plan);
    ASSERT_TRUE(r.Loaded) << r.Error;
    EXPECT_EQ(r.File.SamplesPerTrace, 1000);
    EXPECT_TRUE(r.File.Warnings.empty());
    EXPECT_EQ(r.File.Trace(4)[999], Wave(3, 999));
}

// Nodal recorders write record types other than 2 and 8: a notice, then the record loads.
TEST(Loader, UnlistedRecordTypeIsAWarning) {
    RecordPlan plan = segdwriter::SercelPlan(2, 10);
    plan.recordType = 0;
    RecordingSink sink;
    varnel::LoadResult r = Load(segdwriter::ComposeRecord(plan), sink);
    ASSERT_TRUE(r.Loaded) << r.Error;
    ASSERT_EQ(sink.messages.size(), 1u);
    // Record type 0 gives exactly this message, the record still loads, and the same message is
    // kept in Warnings.
    EXPECT_EQ(sink.messages[0],
              "Invalid Record Type Code - The code indicating record type should be 2 or 8");
    EXPECT_EQ(r.File.Warnings, sink.messages);
}

TEST(Loader, RejectedFileLeavesTheCurrentRecordUntouched) {
    RecordPlan good = segdwriter::SercelPlan(3, 20);
    FillWave(good);
    loader_test::TempRecord goodFile(segdwriter::ComposeRecord(good));
    loader_test::TempRecord badFile(std::vector<std::uint8_t>(100, 0xAB));
    varnel::LoadedFile current;
    RecordingSink sink;
    // LoadInto returns 0 when the file loads and -1 when it is rejected.
    ASSERT_EQ(varnel::LoadInto(current, goodFile.path(), {}, sink), 0);
    // A copy of the current traces, compared after the rejected load to show the previous record
    // survived intact.
    const varnel::TraceStore before = current.TraceData;
    EXPECT_EQ(varnel::LoadInto(current, badFile.path(), {}, sink), -1);
    EXPECT_TRUE(current.FileLoaded);
    EXPECT_EQ(current.TraceCount, 3);
    EXPECT_EQ(current.TraceData, before);
}

// The window's chooser answers; the chooser's start folder is the window's test
// (MainWindowTest.ChooserStartsInTheRememberedFolder).
TEST(Loader, OpenCommandChooserCancelOrChoice) {
    RecordPlan plan = segdwriter::SercelPlan(2, 20);
    loader_test::TempRecord file(segdwriter::ComposeRecord(plan));
    varnel::LoadedFile current;
    std::string name = "unchanged", folder = "  /data/  ";
    RecordingSink sink;
    // Empty and whitespace-only answers both count as a cancelled chooser: the result is -1, with
    // the name and the current record left as they were.
    for (const char* cancelled : {"", "   "}) {
        EXPECT_EQ(varnel::OPENANDLOAD(cancelled, name, folder, current, {}, sink), -1);
        EXPECT_EQ(name, "unchanged");
        EXPECT_FALSE(current.FileLoaded);
    }

    // Surrounding spaces are trimmed. The name becomes the bare path, and the folder becomes its
    // directory including the trailing slash.
    EXPECT_EQ(varnel::OPENANDLOAD(" " + file.path() + " ", name, folder, current, {}, sink), 0);
    EXPECT_EQ(name, file.path());
    EXPECT_EQ(folder, file.path().substr(0, file.path().rfind('/') + 1));
    EXPECT_TRUE(current.FileLoaded);
}

}  // namespace
