/*
 * Fills a HeaderPlot with one number per trace over a range of traces. A row's FromTrace function
 * reads the value from the loaded trace's info or samples. A row without one searches the trace's
 * decoded header records for a field whose name contains the row's HeaderField text, in any case,
 * and parses it as a number. Traces with no usable value get NaN. The returned text is empty on
 * success, else it says why nothing could be plotted.
 */
#include "display/header_plot.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "fields/text_rules.h"

namespace varnel {

namespace {

const TRACEINFO& Info(const LoadedFile& f, std::int32_t t) {
    return f.TraceInfo[static_cast<std::size_t>(t)];
}

// An empty `part` matches any text, since the first position already has all zero of its
// characters equal.
bool ContainsFolded(std::string_view text, std::string_view part) {
    if (part.size() > text.size()) return false;
    for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < part.size() && std::tolower(static_cast<unsigned char>(text[i + k])) ==
                                      std::tolower(static_cast<unsigned char>(part[k])))
            ++k;
        if (k == part.size()) return true;
    }
    return false;
}

// The first field of the trace's records named like `name` whose value reads as a number.
double HeaderValue(const HeaderRecords& records, std::int32_t fileTrace, std::string_view name) {
    for (const ShownRecord& r : records.TraceRecords(fileTrace))
        for (const ShownField& field : r.Fields) {
            if (!ContainsFolded(field.Name, name)) continue;
            const std::string value(TrimBlanks(field.Value));
            // The whole trimmed value must parse and be finite: "12.5 ms" or "inf" is passed over,
            // and the search goes on to later fields.
            char* end = nullptr;
            const double v = value.empty() ? NAN : std::strtod(value.c_str(), &end);
            if (!value.empty() && *end == '\0' && std::isfinite(v)) return v;
        }
    return NAN;
}

}  // namespace

double ReceiverLineOf(const LoadedFile& f, std::int32_t t) { return Info(f, t).LineNumber; }
double ReceiverPointOf(const LoadedFile& f, std::int32_t t) { return Info(f, t).PointNumber; }
double ChannelOf(const LoadedFile& f, std::int32_t t) { return Info(f, t).ChannelNumber; }
double ChannelSetOf(const LoadedFile& f, std::int32_t t) { return Info(f, t).ChannelSet; }
double HeaderTraceNumberOf(const LoadedFile& f, std::int32_t t) {
    return Info(f, t).HeaderTraceNumber;
}
double PeakAmplitudeOf(const LoadedFile& f, std::int32_t t) { return Info(f, t).PeakAmplitude; }
double QcClassOf(const LoadedFile& f, std::int32_t t) { return Info(f, t).QcKind; }

// Non-finite samples are left out of both the sum and the count. For samples 3, NaN, 4 this gives
// sqrt((9+16)/2) ≈ 3.54. A trace with no finite sample gives NaN.
double RmsOf(const LoadedFile& f, std::int32_t t) {
    const float* d = f.Trace(t);
    double sum = 0;
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < f.SamplesPerTrace; ++i)
        if (std::isfinite(d[i])) sum += static_cast<double>(d[i]) * d[i], ++n;
    return n > 0 ? std::sqrt(sum / n) : NAN;
}

std::string PlotHeaderValues(const LoadedFile& f, const PlotFieldRow& field, std::int32_t first,
                             std::int32_t last, const HeaderRecords* records, HeaderPlot& out) {
    // Cleared first, so every failure leaves an empty plot with only Field set.
    out = {};
    out.Field = &field;
    // Info indexes TraceInfo by trace number 1..TraceCount, so it needs more than TraceCount
    // entries.
    if (!f.FileLoaded || f.TraceCount < 1 || f.TraceInfo.size() <= std::size_t(f.TraceCount))
        return "no traces loaded";
    if (first < 1 || last > f.TraceCount || last < first)
        return "traces " + std::to_string(first) + "-" + std::to_string(last) +
               " are outside the record's traces 1-" + std::to_string(f.TraceCount);
    if (!field.FromTrace && !records) return "the record's trace headers cannot be read";
    bool any = false;
    for (std::int32_t t = first; t <= last; ++t) {
        const double v =
            field.FromTrace
                ? field.FromTrace(f, t)
                : HeaderValue(*records, Info(f, t).FileTrace > 0 ? Info(f, t).FileTrace : t,
                              field.HeaderField);
        out.Traces.push_back(t);
        out.Values.push_back(v);
        any = any || std::isfinite(v);
    }
    // Lowercases the caption's first letter only when the second is not a capital. "Receiver line"
    // becomes "receiver line", while "GPS time" and "RMS amplitude" stay as they are.
    if (!any) {
        std::string what(field.Caption);
        if (!what.empty() && std::isupper(static_cast<unsigned char>(what[0])) &&
            !(what.size() > 1 && std::isupper(static_cast<unsigned char>(what[1]))))
            what[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(what[0])));
        return "the record holds no " + what + " for traces " + std::to_string(first) + "-" +
               std::to_string(last);
    }
    return "";
}

}  // namespace varnel
