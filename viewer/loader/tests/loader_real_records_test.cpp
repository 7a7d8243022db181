// The loader on real records published by other projects (never edited). Skipped when the
// shared data folder is absent.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "loader/loader.h"
#include "loader_testing.h"

namespace {

std::string SharedRecord(const char* name) {
    return std::string(VARNEL_SHARED_DATA) + "/segd/" + name;
}

#define SKIP_WITHOUT(path)              \
    if (!std::filesystem::exists(path)) \
    GTEST_SKIP() << "Real record " << path << " is absent (shared data folder missing)"

// A Sercel record (maker 13, 1 ms, 4000 ms, 16 descriptors of which one is used, 32-block
// extended and external headers, seven extension blocks). Seismic samples are stored in
// millivolts: the file values times block 7's factor.
TEST(LoaderRealRecords, SeismicUnixThreeStompRecord) {
    const std::string path = SharedRecord("su_3stomp_test.segd");
    SKIP_WITHOUT(path);
    loader_test::RecordingSink sink;
    varnel::LoadResult r = varnel::LoadRecord(path, {}, sink);
    ASSERT_TRUE(r.Loaded) << r.Error;
    const varnel::LoadedFile& f = r.File;
    EXPECT_EQ(f.Layout().Number(), 0);
    EXPECT_EQ(f.TraceCount, 6);
    EXPECT_EQ(f.SeisTraceCount, 6);
    EXPECT_EQ(f.AuxTraceCount, 0);
    EXPECT_EQ(f.SamplesPerTrace, 4001);
    EXPECT_EQ(f.SampleInterval, 1.0f);
    EXPECT_EQ(f.TraceExtensionBlocks, 7);
    EXPECT_EQ(f.ManufacturerNumber, 13);
    EXPECT_TRUE(f.Warnings.empty());
    // Values an independent reader prints for the first trace, in file units.
    const double fileValues[] = {-1680.685, -2657.685, -3035.685, -3269.685};
    const double toMv = 6.742e-05;  // block 7's factor as decoded (7 digits)
    for (int s = 0; s < 4; ++s)
        EXPECT_NEAR(f.Trace(1)[s], fileValues[s] * toMv, 1e-6 * std::fabs(fileValues[s] * toMv));
    for (int t = 1; t <= 6; ++t) {
        EXPECT_EQ(loader_test::Kind(f.TraceInfo[t]), "Seis");
        EXPECT_EQ(f.TraceInfo[t].HeaderTraceNumber, t);
        EXPECT_GT(f.TraceInfo[t].PeakAmplitude, 0.0f);
    }
}

// A nodal record (maker 20, 2 ms, 1000 ms, ten extension blocks per trace, record type 0).
TEST(LoaderRealRecords, NodalRecord) {
    const std::string path = SharedRecord("obspy_rg16_one_channel_many_traces.fcnt");
    SKIP_WITHOUT(path);
    loader_test::RecordingSink sink;
    varnel::LoadResult r = varnel::LoadRecord(path, {}, sink);
    ASSERT_TRUE(r.Loaded) << r.Error;
    const varnel::LoadedFile& f = r.File;
    EXPECT_EQ(f.Layout().Number(), 0);
    EXPECT_EQ(f.TraceCount, 10);
    EXPECT_EQ(f.SeisTraceCount, 10);
    EXPECT_EQ(f.SamplesPerTrace, 500);
    EXPECT_EQ(f.SampleInterval, 2.0f);
    EXPECT_EQ(f.TraceExtensionBlocks, 10);
    ASSERT_EQ(f.Warnings.size(), 1u);  // the record type
    EXPECT_NE(f.Warnings[0].find("record type"), std::string::npos);
    const float first[] = {-0.001639128f, -0.00409782f, -0.008344651f};
    for (int s = 0; s < 3; ++s) EXPECT_FLOAT_EQ(f.Trace(1)[s], first[s]);
    EXPECT_EQ(f.TraceInfo[1].LineNumber, 4.0f);
    EXPECT_EQ(f.TraceInfo[1].PointNumber, 1.0f);
}

}  // namespace
