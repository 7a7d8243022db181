// The A-G Geophysical layout (maker code 77), which SeaMap records (maker code 42) share:
// the general headers of the common SEG-D layout, but traces without extension blocks,
// read like I/O System Two's, and timing lines every 100 ms however long the record.
#include <string>

#include "fields/record_field.h"
#include "fields/text_rules.h"
#include "loader/record_layout.h"

namespace varnel {
namespace {

class AgGeophysical : public PlainTraceLayout {
  public:
    std::string_view Name() const override { return "A-G Geophysical"; }
    std::int32_t Number() const override { return 77; }
    bool Recognises(const GH1REC& gh1) const override {
        return FieldText(gh1.RecordLength) == "FFF" && FieldText(gh1.ManufacturerCode) == "77";
    }

    // These recorders keep the samples per trace as decimal digits in block 2's bytes 15-17,
    // where the common layout keeps the record length.
    double SamplesPerTrace(const RecordHeaders& h, float) const override {
        return TextValue(h.Gh2.ExtRecordLengthHex);
    }
    double RecordLengthMs(const RecordHeaders& h, float sampleIntervalMs) const override {
        return TextValue(h.Gh2.ExtRecordLengthHex) * sampleIntervalMs;
    }

    float TimingLineMs(std::int32_t) const override { return 100.0f; }
};

// SeaMap keeps block 2's record length in milliseconds, as the common layout does.
class SeaMap final : public AgGeophysical {
  public:
    std::string_view Name() const override { return "SeaMap"; }
    bool Recognises(const GH1REC& gh1) const override {
        return FieldText(gh1.RecordLength) == "FFF" && FieldText(gh1.ManufacturerCode) == "42";
    }
    double SamplesPerTrace(const RecordHeaders& h, float sampleIntervalMs) const override {
        return RecordLayout::SamplesPerTrace(h, sampleIntervalMs);
    }
    double RecordLengthMs(const RecordHeaders& h, float sampleIntervalMs) const override {
        return RecordLayout::RecordLengthMs(h, sampleIntervalMs);
    }
};

}  // namespace

const RecordLayout& AgGeophysicalLayout() {
    static const AgGeophysical layout;
    return layout;
}

const RecordLayout& SeaMapLayout() {
    static const SeaMap layout;
    return layout;
}

}  // namespace varnel
