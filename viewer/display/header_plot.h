// The header plot: one numeric value of each trace (a trace header's field, or a figure of
// its samples) across the traces of a record, for the header plot panel and
// `varnel plot-header`. The plottable values are the rows of kPlotFields; nothing else
// names them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "loader/header_records.h"
#include "loader/loaded_file.h"

namespace varnel {

struct PlotFieldRow {
    std::string_view Name;     // `varnel plot-header FILE NAME`
    std::string_view Aliases;  // further names it takes there, blank-separated
    std::string_view Caption;  // its entry in the panel's list and the plot's axis
    std::string_view Unit;     // "" when it has none
    // The value from the loaded trace, or nullptr for a value read from the trace's headers.
    double (*FromTrace)(const LoadedFile& file, std::int32_t trace);
    // A value from the headers: the first decoded field of the trace's records whose name
    // contains this text (in any case).
    std::string_view HeaderField;
};

double ReceiverLineOf(const LoadedFile& f, std::int32_t t);
double ReceiverPointOf(const LoadedFile& f, std::int32_t t);
double ChannelOf(const LoadedFile& f, std::int32_t t);
double ChannelSetOf(const LoadedFile& f, std::int32_t t);
double HeaderTraceNumberOf(const LoadedFile& f, std::int32_t t);
double PeakAmplitudeOf(const LoadedFile& f, std::int32_t t);
double RmsOf(const LoadedFile& f, std::int32_t t);
double QcClassOf(const LoadedFile& f, std::int32_t t);

inline constexpr PlotFieldRow kPlotFields[] = {
    {"line", "receiver-line", "Receiver line", "", ReceiverLineOf, ""},
    {"point", "receiver-point", "Receiver point", "", ReceiverPointOf, ""},
    {"channel", "", "Channel", "", ChannelOf, ""},
    {"channel-set", "set", "Channel set", "", ChannelSetOf, ""},
    {"trace-number", "", "Trace number in its header", "", HeaderTraceNumberOf, ""},
    {"peak", "peak-amplitude", "Peak |amplitude|", "", PeakAmplitudeOf, ""},
    {"rms", "", "RMS amplitude", "", RmsOf, ""},
    {"qc", "qc-class", "Trace QC class (0 good)", "", QcClassOf, ""},
    {"sample-to-mv", "mv-factor", "Sample to mV factor", "mV", nullptr, "SampleToMv"},
    {"gps-time", "gps", "GPS time", "", nullptr, "Gps"},
};

struct HeaderPlot {
    const PlotFieldRow* Field = nullptr;
    std::vector<std::int32_t> Traces;  // as the record holds them (after sorting, if sorted)
    std::vector<double> Values;        // NaN where the trace has no such value
};

// The field's value for traces first .. last. A field read from the headers needs
// `records` opened on the record (nullptr: such a field fails). An empty text on success,
// else why not: traces outside the record, or a record that holds the field for none of
// them ("the record holds no GPS time").
std::string PlotHeaderValues(const LoadedFile& file, const PlotFieldRow& field, std::int32_t first,
                             std::int32_t last, const HeaderRecords* records, HeaderPlot& out);

}  // namespace varnel
