// `varnel info`: what a record holds, as text or as one JSON object.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/batch.h"
#include "cli/cli.h"
#include "cli/record_facts.h"
#include "cli/record_json.h"
#include "fields/record_field.h"
#include "fields/text_rules.h"
#include "loader/header_records.h"
#include "loader/record_layout.h"
#include "loader/seg2_record.h"
#include "loader/record_scan.h"
#include "loader/trace_qc.h"

namespace varnel::cli {
namespace {

struct InfoOptions {
    BatchOptions batch;
    bool json = false;
    bool noQc = false;
};

// Declared ahead because TraceQcJson, defined above it, uses it.
nlohmann::ordered_json Number(double v);

// Each flagged trace: its place on the page, channel set, channel, line, point and kind.
nlohmann::ordered_json TraceQcJson(const LoadedFile& f) {
    nlohmann::ordered_json qc;
    // counts is indexed by each kind's enum value, as the lookup in the loop below shows.
    const auto counts = TraceQcCounts(f);
    qc["counts"] = nlohmann::ordered_json::object();
    // Every kind in kTraceQcKinds gets a count, zeros included, so the "counts" object has the
    // same keys for every record.
    for (const TraceQcRow& r : kTraceQcKinds)
        qc["counts"][std::string(r.Name)] = counts[static_cast<std::size_t>(r.Kind)];
    qc["traces"] = nlohmann::ordered_json::array();
    // Traces are numbered from 1, so TraceInfo[0] is never read. The loop stops at TraceCount or
    // at the end of TraceInfo, whichever comes first.
    for (std::int32_t t = 1; t <= f.TraceCount && static_cast<std::size_t>(t) < f.TraceInfo.size();
         ++t) {
        const TRACEINFO& info = f.TraceInfo[static_cast<std::size_t>(t)];
        const TraceQcRow* row = TraceQcRowOf(info.QcKind);
        // A trace whose kind has no row is left out of the list.
        if (!row) continue;
        qc["traces"].push_back({{"trace", t},
                                {"channel_set", info.ChannelSet},
                                {"channel", info.HeaderTraceNumber},
                                {"line", Number(info.LineNumber)},
                                {"point", Number(info.PointNumber)},
                                {"kind", std::string(row->Name)}});
    }
    return qc;
}

// Whole numbers as JSON integers, others as floating point.
nlohmann::ordered_json Number(double v) {
    // 9.0e15 lies below 2^53, so every whole double in range converts to int64 exactly; 25.0
    // becomes 25, while 0.5 and non-finite values stay floating point.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.0e15)
        return static_cast<std::int64_t>(v);
    return v;
}

// A SEG-2 record's descriptor values: the file descriptor's and each trace's.
nlohmann::ordered_json Seg2Json(const Seg2Record& r) {
    // Descriptor text is made showable, then has its blanks trimmed.
    const auto text = [](std::string_view field) {
        return std::string(TrimBlanks(ShownText(field)));
    };
    nlohmann::ordered_json j;
    j["revision"] = text(FieldText(r.Header.RevisionNumber));
    j["byte_order"] = r.LittleEndian ? "little-endian" : "big-endian";
    j["acquisition_date"] = text(FieldText(r.Keywords.AcquisitionDate));
    j["acquisition_time"] = text(FieldText(r.Keywords.AcquisitionTime));
    j["instrument"] = text(FieldText(r.Keywords.Instrument));
    j["company"] = text(FieldText(r.Keywords.Company));
    j["traces"] = nlohmann::ordered_json::array();
    for (std::size_t k = 0; k < r.Traces.size(); ++k) {
        const Seg2Trace& t = r.Traces[k];
        // k counts from 0 in Traces, so trace numbers start at 1.
        j["traces"].push_back({{"trace", k + 1},
                               {"channel", t.Channel},
                               {"format", t.Format},
                               {"samples", t.Samples},
                               {"sample_interval_ms", Number(t.SampleIntervalMs)},
                               {"delay_ms", Number(t.DelayMs)},
                               {"descaling_factor", Number(t.DescalingFactor)},
                               {"receiver_location", t.ReceiverLocation},
                               {"source_location", t.SourceLocation}});
    }
    return j;
}

// The SEG-2 format names, as the trace descriptor decoder words them.
std::string Seg2FormatText(std::int32_t format) {
    constexpr const char* kNames[] = {"16 Bit Fixed Point", "32 Bit Fixed Point",
                                      "20 Bit Floating Point", "32 Bit Floating Point (IEEE)",
                                      "64 Bit Floating Point (IEEE)"};
    // Codes 1 to 5 map to kNames[format - 1]; for example, 4 gives "32 Bit Floating Point (IEEE)".
    // Any other code gives an empty string.
    return format >= 1 && format <= 5 ? kNames[format - 1] : "";
}

// Builds the one object that both the JSON and the text output come from. With traceQc false the
// "trace_qc" key is left out.
nlohmann::ordered_json InfoJson(const std::string& path, const LoadedFile& f, bool traceQc = true) {
    const GH1REC& gh1 = f.Headers.Gh1;
    nlohmann::ordered_json j;
    j["file"] = path;
    j["layout"] = f.Layout().Number();
    j["file_number"] = Number(RecordFileNumber(f));
    j["manufacturer_code"] = f.ManufacturerNumber;
    j["manufacturer_name"] = ShownText(FieldText(gh1.ManufacturerName));
    j["recorder_model"] = ShownText(FieldText(gh1.RecorderModel));
    j["format_code"] = f.FormatCode;
    j["format_text"] =
        f.Headers.Seg2 ? Seg2FormatText(f.FormatCode) : ShownText(FieldText(gh1.FormatText));
    j["sample_interval_ms"] = Number(f.SampleInterval);
    j["samples_per_trace"] = f.SamplesPerTrace;
    j["record_length_ms"] = Number(f.Layout().RecordLengthMs(f.Headers, f.SampleInterval));
    j["trace_count"] = f.TraceCount;
    j["seis_trace_count"] = f.SeisTraceCount;
    j["aux_trace_count"] = f.AuxTraceCount;
    j["extension_blocks"] = f.TraceExtensionBlocks;
    j["groups"] = nlohmann::ordered_json::array();
    // Groups are numbered from 1, so TraceGroups[0] is not read.
    for (int g = 1; g <= f.GroupCount(); ++g) {
        const TRACEGROUP& group = f.TraceGroups[static_cast<std::size_t>(g)];
        j["groups"].push_back({{"line", Number(group.GroupValue)},
                               {"first", static_cast<int>(group.FirstTrace)},
                               {"last", static_cast<int>(group.LastTrace)}});
    }
    j["warnings"] = nlohmann::ordered_json::array();
    for (const std::string& w : f.Warnings) j["warnings"].push_back(ShownText(w));
    const std::string time = RecordTime(gh1);
    // Empty texts become JSON null, which PrintText tests with is_string.
    j["record_time"] = time.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(time);
    const std::string sourceLine = SourceLineText(f), sourcePoint = SourcePointText(f);
    j["source_line"] =
        sourceLine.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(sourceLine);
    j["source_point"] =
        sourcePoint.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(sourcePoint);
    if (traceQc) j["trace_qc"] = TraceQcJson(f);
    if (f.Headers.Seg2) j["seg2"] = Seg2Json(*f.Headers.Seg2);
    return j;
}

// Reads back the keys InfoJson wrote, as aligned "label value" lines.
void PrintText(const nlohmann::ordered_json& j) {
    const auto text = [](const nlohmann::ordered_json& v) {
        // Strings are printed as they are; numbers, integers included, go through NumberText as
        // doubles.
        return v.is_string() ? v.get<std::string>() : NumberText(v.get<double>());
    };
    const auto line = [](const char* label, const std::string& value) {
        // Labels are padded to 20 columns; every label used here is shorter than that, the longest
        // being "Samples per trace" at 17.
        std::cout << label << std::string(20 - std::string(label).size(), ' ') << value << '\n';
    };
    line("File", text(j["file"]));
    line("Layout", text(j["layout"]));
    // A SEG-2 record shows its revision, byte order, instrument and date in place of the file
    // number and maker.
    if (j.contains("seg2")) {
        const auto& s = j["seg2"];
        line("Record", "SEG-2 revision " + text(s["revision"]) + ", " + text(s["byte_order"]));
        if (!s["instrument"].get<std::string>().empty()) line("Instrument", text(s["instrument"]));
        if (!s["acquisition_date"].get<std::string>().empty())
            line("Recorded", text(s["acquisition_date"]) + " " + text(s["acquisition_time"]));
    } else {
        line("File number", text(j["file_number"]));
        // For example, the code, a space and the maker's name, followed by ", model" only when a
        // recorder model is known.
        std::string maker = text(j["manufacturer_code"]) + " " + text(j["manufacturer_name"]);
        if (!j["recorder_model"].get<std::string>().empty())
            maker += ", " + text(j["recorder_model"]);
        line("Manufacturer", maker);
    }
    line("Format", text(j["format_code"]) + " " + text(j["format_text"]));
    line("Sample interval", text(j["sample_interval_ms"]) + " ms");
    line("Samples per trace", text(j["samples_per_trace"]));
    line("Record length", text(j["record_length_ms"]) + " ms");
    line("Traces", text(j["trace_count"]) + " (" + text(j["seis_trace_count"]) + " seismic, " +
                       text(j["aux_trace_count"]) + " auxiliary)");
    if (j.contains("seg2")) {
        // Each trace's channel, delay, descaling factor and receiver and source locations.
        for (const auto& t : j["seg2"]["traces"])
            line("  trace", text(t["trace"]) + ": channel " + text(t["channel"]) + ", delay " +
                                text(t["delay_ms"]) + " ms, descaling " +
                                text(t["descaling_factor"]) + ", receiver " +
                                (t["receiver_location"].get<std::string>().empty()
                                     ? "-"
                                     : text(t["receiver_location"])) +
                                ", source " +
                                (t["source_location"].get<std::string>().empty()
                                     ? "-"
                                     : text(t["source_location"])));
    } else {
        line("Extension blocks", text(j["extension_blocks"]));
    }
    // A SEG-2 record has no receiver lines: its receivers are the trace lines above.
    for (const auto& g : j.contains("seg2") ? nlohmann::ordered_json::array() : j["groups"])
        line("Receiver line",
             text(g["line"]) + ": traces " + text(g["first"]) + "-" + text(g["last"]));
    // A null record time, from an empty RecordTime, prints no line.
    if (j["record_time"].is_string()) line("Recorded", text(j["record_time"]));
    // The line is shown when either value is known; the missing one prints as "-".
    if (j["source_line"].is_string() || j["source_point"].is_string())
        line("Source", "line " + (j["source_line"].is_string() ? text(j["source_line"]) : "-") +
                           ", point " +
                           (j["source_point"].is_string() ? text(j["source_point"]) : "-"));
    for (const auto& w : j["warnings"]) line("Warning", text(w));
    // With --no-qc there is no "trace_qc" key, and the output ends here.
    if (!j.contains("trace_qc")) return;
    std::string counts;
    for (const auto& [kind, n] : j["trace_qc"]["counts"].items())
        if (n.get<int>() > 0) counts += (counts.empty() ? "" : ", ") + text(n) + " " + kind;
    line("Trace QC", counts.empty() ? "all traces good" : counts);
    for (const auto& t : j["trace_qc"]["traces"])
        line("  flagged", "trace " + text(t["trace"]) + " (set " + text(t["channel_set"]) +
                              ", channel " + text(t["channel"]) + ", line " + text(t["line"]) +
                              ", point " + text(t["point"]) + "): " + text(t["kind"]));
}

}  // namespace

// Always includes trace QC, and dumps indented rather than on one line.
std::string InfoJsonText(const std::string& path, const LoadedFile& file) {
    return InfoJson(path, file)
        .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

CLI::App* AddInfoCommand(CLI::App& app) {
    auto options = std::make_shared<InfoOptions>();
    CLI::App* sub = app.add_subcommand(
        "info",
        "Show a record's layout, maker, format, geometry, trace counts, receiver-line "
        "groups and the decoders' warnings");
    AddBatchOptions(*sub, options->batch, "SEG-D or SEG-2");
    sub->add_flag("--json", options->json,
                  "Print one JSON object per record, each on one line (JSON Lines)");
    sub->add_flag("--no-qc", options->noQc,
                  "Read only the headers, not the samples: no trace QC (fast on large records)");
    sub->callback([options] {
        // The traces are read one at a time, never the whole record at once.
        const bool qc = !options->noQc;
        RunBatch(options->batch, [&](const std::string& file, int index, int) {
            // The designated initializer sets only TraceQc; every other scan option keeps its
            // default.
            const RecordScan scan = ScanOrFail(file, {.TraceQc = qc});
            // Passing qc keeps "trace_qc" out of the output when the samples were not scanned.
            const nlohmann::ordered_json j = InfoJson(file, scan.File, qc);
            if (options->json) {
                // Indent -1 puts each record on one line, one JSON object per line.
                std::cout << j.dump(-1, ' ', false,
                                    nlohmann::ordered_json::error_handler_t::replace)
                          << '\n';
            } else {
                if (index > 1) std::cout << '\n';  // a blank line between records
                PrintText(j);
            }
        });
    });
    return sub;
}

}  // namespace varnel::cli
