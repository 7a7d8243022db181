// Sorting the loaded traces by receiver line and point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loader/loader.h"
#include "loader_testing.h"
#include "segdwriter/segd_writer.h"

namespace {

using loader_test::RecordingSink;

struct Receiver {
    double line, point;
};

// A record whose trace t (1-based) sits at receivers[t - 1] and holds samples t*10 + s.
varnel::LoadedFile Loaded(const std::vector<Receiver>& receivers) {
    segdwriter::RecordPlan plan = segdwriter::SercelPlan(static_cast<int>(receivers.size()), 6);
    plan.manufacturer = 20;
    for (std::size_t t = 0; t < receivers.size(); ++t) {
        plan.traces[t].receiverLine = receivers[t].line;
        plan.traces[t].receiverPoint = receivers[t].point;
    }
    plan.samples = [](int t, std::span<float> out) {
        for (std::size_t s = 0; s < out.size(); ++s) out[s] = static_cast<float>((t + 1) * 10 + s);
    };
    RecordingSink sink;
    varnel::LoadResult r = loader_test::Load(segdwriter::ComposeRecord(plan), sink);
    EXPECT_TRUE(r.Loaded) << r.Error;
    return std::move(r.File);
}

// Which file trace now sits at each position, read from the moved samples and index.
std::vector<int> FileOrder(const varnel::LoadedFile& f) {
    std::vector<int> order;
    for (int t = 1; t <= f.TraceCount; ++t) {
        const int fromSamples = static_cast<int>(f.Trace(t)[0]) / 10;
        EXPECT_EQ(f.TraceInfo[t].ChannelNumber, fromSamples) << "index and samples moved apart";
        EXPECT_EQ(f.Trace(t)[4], f.Trace(t)[0] + 4);
        order.push_back(fromSamples);
    }
    return order;
}

// Line first, then point: points 5 and 101 on line 300 come before line 301, whatever
// their digit counts.
TEST(SortTraces, ByLineThenPoint) {
    varnel::LoadedFile f = Loaded({{301, 7}, {300, 101}, {300, 5}});
    RecordingSink sink;
    varnel::SORTTRACES(f, sink);
    EXPECT_EQ(FileOrder(f), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(f.TraceInfo[1].PointNumber, 5.0f);
    EXPECT_EQ(f.TraceInfo[2].PointNumber, 101.0f);
    EXPECT_EQ(f.TraceInfo[3].LineNumber, 301.0f);
    // The groups follow the new order.
    ASSERT_EQ(f.GroupCount(), 2);
    EXPECT_EQ(f.TraceGroups[1].GroupValue, 300.0f);
    EXPECT_EQ(f.TraceGroups[1].LastTrace, 2.0f);
    EXPECT_EQ(f.TraceGroups[2].FirstTrace, 3.0f);
    EXPECT_EQ(varnel::ReceiverLines(f).Entries, (std::vector<std::string>{"301"}));
    EXPECT_TRUE(sink.messages.empty());
}

// Several permutation cycles, ties kept in file order, negative and fractional numbers.
TEST(SortTraces, CyclesTiesAndSigns) {
    varnel::LoadedFile f =
        Loaded({{2, 1}, {1, 3}, {1, 1}, {2, 1}, {-1, 0.5}, {1, 2}, {2, 0}, {1, 1}});
    RecordingSink sink;
    varnel::SORTTRACES(f, sink);
    EXPECT_EQ(FileOrder(f), (std::vector<int>{5, 3, 8, 6, 2, 7, 1, 4}));
    for (float v : f.TraceData.data() == nullptr
                       ? std::vector<float>{}
                       : std::vector<float>(f.Trace(0), f.Trace(0) + f.Rows()))
        EXPECT_EQ(v, 0.0f);
    // Sorting a sorted record changes nothing.
    const varnel::TraceStore once = f.TraceData;
    varnel::SORTTRACES(f, sink);
    EXPECT_EQ(f.TraceData, once);
}

}  // namespace
