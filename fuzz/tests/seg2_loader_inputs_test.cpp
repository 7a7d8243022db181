// The seg2_loader fuzz target's checks on whole SEG-2 records from the SEG-2 writer (every
// format, both byte orders, with and without terminators, cut at several places), so that
// every build runs them on records that load, not only on the fixed inputs it refuses.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "check.h"
#include "seg2writer/seg2_writer.h"
#include "targets.h"

namespace {

struct CheckFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST(Seg2LoaderTarget, WriterRecordsPassItsChecks) {
    varnel::fuzz::SetFailHandler([](const std::string& reason) { throw CheckFailed(reason); });
    for (int format = 1; format <= 5; ++format)
        for (bool big : {false, true})
            for (bool terminators : {true, false}) {
                seg2writer::RecordPlan plan = seg2writer::SimplePlan(4, 9, format);
                plan.traces[3].samples.resize(5);
                plan.bigEndian = big;
                plan.terminators = terminators;
                const std::vector<std::uint8_t> whole = seg2writer::ComposeRecord(plan);
                for (std::size_t cut :
                     {whole.size(), whole.size() - 3, whole.size() / 2, std::size_t{40}}) {
                    // The target sets the identifier's byte order from the first byte's low bit.
                    std::vector<std::uint8_t> input(whole.begin(), whole.begin() + cut);
                    input[0] = big ? 0x3A : 0x55;
                    SCOPED_TRACE("format " + std::to_string(format) + (big ? " big" : "") +
                                 (terminators ? "" : " bare") + " cut " + std::to_string(cut));
                    EXPECT_NO_THROW(
                        varnel::fuzz::seg2_loader::CheckOne(input.data(), input.size()));
                }
            }
    varnel::fuzz::SetFailHandler(nullptr);
}

}  // namespace
