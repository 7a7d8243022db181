// The whole-file loader on SEG-2 records: the input with the file descriptor's identifier
// put in front (its first byte's low bit choosing the byte order), so that every input
// reaches the SEG-2 walk. The loader target's checks hold for it (one-line reasons, an
// untouched record on rejection, a consistent store bounded by the file, sorting, header
// records); besides, a loaded SEG-2 record keeps each trace within what the file holds and
// labels every trace, before and after sorting.
#include <cmath>
#include <string>
#include <vector>

#include "check.h"
#include "loader/loader.h"
#include "loader/record_layout.h"
#include "targets.h"

namespace varnel::fuzz::seg2_loader {
namespace {

void CheckLabels(const LoadedFile& f) {
    const RecordLayout& layout = f.Layout();
    FUZZ_CHECK(layout.Name() == "SEG-2", std::string(layout.Name()));
    FUZZ_CHECK(!layout.PageBanner(f).empty(), "no banner");
    for (std::int32_t t = 1; t <= f.TraceCount; ++t)
        for (const std::string& label : layout.TraceLabels(f, t))
            FUZZ_CHECK(!label.empty() && label.find('\n') == std::string::npos,
                       "trace " + std::to_string(t) + " label '" + label + "'");
}

}  // namespace

void CheckOne(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> input(data, data + size);
    if (input.size() < 2) input.resize(2);
    const bool little = (input[0] & 1) == 0;
    input[0] = little ? 0x55 : 0x3A;
    input[1] = little ? 0x3A : 0x55;
    loader::CheckOne(input.data(), input.size());

    static MemoryFile file("varnel-fuzz-seg2");
    const std::string& path = file.Write(input.data(), input.size());
    LoadSink sink;
    LoadResult r = LoadRecord(path, {}, sink);
    if (!r.Loaded) return;
    LoadedFile& f = r.File;
    FUZZ_CHECK(
        f.Headers.Seg2 && f.Headers.Seg2->Traces.size() == static_cast<std::size_t>(f.TraceCount),
        "descriptors of another count");
    std::int32_t longest = 0;
    for (const Seg2Trace& t : f.Headers.Seg2->Traces) {
        FUZZ_CHECK(t.Present >= 0 && t.Present <= t.Samples, "present beyond announced");
        FUZZ_CHECK(t.Offset >= 32 && t.Offset + t.BlockBytes <= static_cast<std::int64_t>(size),
                   "a descriptor outside the file");
        longest = std::max(longest, t.Present);
    }
    FUZZ_CHECK(longest == f.SamplesPerTrace, "samples per trace is not the longest trace's");
    CheckLabels(f);
    SORTTRACES(f, sink);
    CheckLabels(f);
}

}  // namespace varnel::fuzz::seg2_loader
