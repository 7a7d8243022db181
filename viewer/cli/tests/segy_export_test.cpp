// The SEG-Y export's line and point scalar: the smallest power of ten that keeps every line
// and point number exact. (Samples and headers are read back with segyio by the Python
// package's tests, python/tests/test_segy.py.)
#include "cli/segy_export.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "loader/loader.h"
#include "segdwriter/segd_writer.h"

namespace {

varnel::LoadedFile Loaded(const segdwriter::RecordPlan& plan) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("segy_scalar_" + std::to_string(::getpid()) + ".segd"))
                                 .string();
    const std::vector<std::uint8_t> bytes = segdwriter::ComposeRecord(plan);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    varnel::CollectingSink sink;
    varnel::LoadResult r = varnel::LoadRecord(path, {}, sink);
    std::filesystem::remove(path);
    EXPECT_TRUE(r.Loaded) << r.Error;
    return std::move(r.File);
}

TEST(SegyExport, LinePointScalarKeepsEveryNumberExact) {
    struct Case {
        double line, point;
        std::int32_t scalar;
    };
    for (const Case c : {Case{101, 7, 1}, Case{101.5, 7, -10}, Case{101, 7.25, -100}}) {
        segdwriter::RecordPlan plan = segdwriter::SercelPlan(4, 50);
        plan.traces.resize(4);
        for (auto& t : plan.traces) t.extendedLinePoint = true;
        plan.traces[2].receiverLine = c.line;
        plan.traces[2].receiverPoint = c.point;
        EXPECT_EQ(varnel::cli::SegyLinePointScalar(Loaded(plan)), c.scalar)
            << c.line << " " << c.point;
    }
}

}  // namespace
