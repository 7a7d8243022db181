// `varnel info`: what a record holds, as text or as one JSON object.
#include <cmath>
#include <cstdint>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "cli/cli.h"
#include "fields/record_field.h"
#include "fields/text_rules.h"
#include "loader/header_records.h"
#include "loader/record_layout.h"

namespace varnel::cli {
namespace {

struct InfoOptions {
    std::string file;
    bool json = false;
};

// The file number, from block 2's expanded number when block 1 holds FFFF.
double FileNumber(const LoadedFile& f) {
    if (FieldText(f.Headers.Gh1.FileNumber) == "FFFF")
        return TextValue(f.Headers.Gh2.ExpandedFileNumber);
    return TextValue(f.FileNumberText);
}

// Whole numbers as JSON integers, others as floating point.
nlohmann::ordered_json Number(double v) {
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.0e15)
        return static_cast<std::int64_t>(v);
    return v;
}

nlohmann::ordered_json InfoJson(const std::string& path, const LoadResult& r) {
    const LoadedFile& f = r.File;
    const GH1REC& gh1 = f.Headers.Gh1;
    nlohmann::ordered_json j;
    j["file"] = path;
    j["layout"] = f.Layout().Number();
    j["file_number"] = Number(FileNumber(f));
    j["manufacturer_code"] = f.ManufacturerNumber;
    j["manufacturer_name"] = ShownText(FieldText(gh1.ManufacturerName));
    j["recorder_model"] = ShownText(FieldText(gh1.RecorderModel));
    j["format_code"] = f.FormatCode;
    j["format_text"] = ShownText(FieldText(gh1.FormatText));
    j["sample_interval_ms"] = Number(f.SampleInterval);
    j["samples_per_trace"] = f.SamplesPerTrace;
    j["record_length_ms"] = Number(f.Layout().RecordLengthMs(f.Headers, f.SampleInterval));
    j["trace_count"] = f.TraceCount;
    j["seis_trace_count"] = f.SeisTraceCount;
    j["aux_trace_count"] = f.AuxTraceCount;
    j["extension_blocks"] = f.TraceExtensionBlocks;
    j["groups"] = nlohmann::ordered_json::array();
    for (int g = 1; g <= f.GroupCount(); ++g) {
        const TRACEGROUP& group = f.TraceGroups[static_cast<std::size_t>(g)];
        j["groups"].push_back({{"line", Number(group.GroupValue)},
                               {"first", static_cast<int>(group.FirstTrace)},
                               {"last", static_cast<int>(group.LastTrace)}});
    }
    j["warnings"] = nlohmann::ordered_json::array();
    for (const std::string& w : f.Warnings) j["warnings"].push_back(ShownText(w));
    return j;
}

void PrintText(const nlohmann::ordered_json& j) {
    const auto text = [](const nlohmann::ordered_json& v) {
        return v.is_string() ? v.get<std::string>() : NumberText(v.get<double>());
    };
    const auto line = [](const char* label, const std::string& value) {
        std::cout << label << std::string(20 - std::string(label).size(), ' ') << value << '\n';
    };
    line("File", text(j["file"]));
    line("Layout", text(j["layout"]));
    line("File number", text(j["file_number"]));
    std::string maker = text(j["manufacturer_code"]) + " " + text(j["manufacturer_name"]);
    if (!j["recorder_model"].get<std::string>().empty()) maker += ", " + text(j["recorder_model"]);
    line("Manufacturer", maker);
    line("Format", text(j["format_code"]) + " " + text(j["format_text"]));
    line("Sample interval", text(j["sample_interval_ms"]) + " ms");
    line("Samples per trace", text(j["samples_per_trace"]));
    line("Record length", text(j["record_length_ms"]) + " ms");
    line("Traces", text(j["trace_count"]) + " (" + text(j["seis_trace_count"]) + " seismic, " +
                       text(j["aux_trace_count"]) + " auxiliary)");
    line("Extension blocks", text(j["extension_blocks"]));
    for (const auto& g : j["groups"])
        line("Receiver line",
             text(g["line"]) + ": traces " + text(g["first"]) + "-" + text(g["last"]));
    for (const auto& w : j["warnings"]) line("Warning", text(w));
}

}  // namespace

CLI::App* AddInfoCommand(CLI::App& app) {
    auto options = std::make_shared<InfoOptions>();
    CLI::App* sub = app.add_subcommand(
        "info",
        "Show a record's layout, maker, format, geometry, trace counts, receiver-line "
        "groups and the decoders' warnings");
    sub->add_option("FILE", options->file, "SEG-D record")->required();
    sub->add_flag("--json", options->json, "Print one JSON object");
    sub->callback([options] {
        const LoadResult r = LoadOrFail(options->file);
        const nlohmann::ordered_json j = InfoJson(options->file, r);
        if (options->json)
            std::cout << j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                      << '\n';
        else
            PrintText(j);
    });
    return sub;
}

}  // namespace varnel::cli
