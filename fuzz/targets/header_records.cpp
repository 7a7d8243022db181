// The header walk of the header window and `varnel headers` on any bytes, through a
// memory-backed file: a one-line reason when the headers are rejected; otherwise records of
// printable text, a trace count the file can hold, and trace records for the traces that
// exist and none for those that do not.
#include "loader/header_records.h"

#include <string>
#include <vector>

#include "check.h"
#include "targets.h"

namespace varnel::fuzz::header_records {
namespace {

void CheckShown(const std::vector<ShownRecord>& records) {
    for (const ShownRecord& r : records) {
        FUZZ_CHECK(!r.Label.empty() && !r.Type.empty() && !r.Fields.empty(), "an empty record");
        for (const ShownField& f : r.Fields)
            for (const char c : f.Value)
                FUZZ_CHECK(c >= 0x20 && c < 0x7F, r.Type + "." + f.Name + " is not shown as text");
    }
}

}  // namespace

void CheckOne(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file("varnel-fuzz-headers");
    const std::string& path = file.Write(data, size);
    HeaderRecords records;
    std::string error;
    if (!records.Open(path, error)) {
        FUZZ_CHECK(records.Rejected(), "a readable file that could not be opened: " + error);
        FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos,
                   "rejected headers without a one-line reason");
        FUZZ_CHECK(records.TraceCount() == 0 && records.TraceRecords(1).empty(),
                   "trace records of rejected headers");
        return;
    }
    FUZZ_CHECK(!records.FileRecords().empty(), "no general header records");
    FUZZ_CHECK(records.FileRecords().size() <= size / 32 + 8,
               std::to_string(records.FileRecords().size()) + " header records");
    CheckShown(records.FileRecords());

    const std::int32_t traces = records.TraceCount();
    FUZZ_CHECK(traces >= 0 && static_cast<std::size_t>(traces) <= size / 20,
               std::to_string(traces) + " traces in " + std::to_string(size) + " bytes");
    if (traces == 0) FUZZ_CHECK(!records.TraceError().empty(), "no traces and no reason");
    for (const std::int32_t t : {-1, 0, traces + 1})
        FUZZ_CHECK(records.TraceRecords(t).empty(), "records of trace " + std::to_string(t));
    for (const std::int32_t t : {1, traces / 2, traces}) {
        if (t < 1) continue;
        const std::vector<ShownRecord> trace = records.TraceRecords(t);
        // The trace header and each extension block the file holds for it, no more.
        FUZZ_CHECK(trace.size() <= 1 + size / 32,
                   std::to_string(trace.size()) + " records of a trace");
        CheckShown(trace);
    }
}

}  // namespace varnel::fuzz::header_records
