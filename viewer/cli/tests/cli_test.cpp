// The varnel program run as a user runs it: its output on the bundled demo record, on
// records from the record writer and on the real records, and its failures.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "loader/loader.h"
#include "recorders/io_system_two_record_fields.h"
#include "recorders/sercel408_record_fields.h"
#include "seg2writer/seg2_writer.h"
#include "segd/segd_record_fields.h"
#include "segdwriter/segd_writer.h"
#include "segdwriter/synthetic_shot.h"

namespace {

using json = nlohmann::ordered_json;

// The built program and the bundled demo record, both found from the build's binary folder.
const std::string kProgram = std::string(VARNEL_BUILD_BIN) + "/varnel";
const std::string kDemo = std::string(VARNEL_BUILD_BIN) + "/../share/demo.segd";

// status is -1 when the program did not exit normally, for example when a signal killed it.
struct ProgramRun {
    int status = -1;
    std::string out, err;
};

// Reads a captured output file's whole content as bytes.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the program; its standard output goes to `stdoutTo` when given (and `out` is then
// left empty).
ProgramRun Varnel(const std::string& args, const std::string& stdoutTo = "") {
    // The process id and a serial number give each run its own capture files, so repeated runs and
    // parallel test processes do not overwrite each other's output.
    static int serial = 0;
    const std::string base = testing::TempDir() + "/varnel_cli_" + std::to_string(::getpid()) +
                             "_" + std::to_string(serial++);
    // A bounded run: a mistaken invocation that opens the viewer fails instead of hanging.
    const std::string command = "timeout 60 " + kProgram + " " + args + " >" +
                                (stdoutTo.empty() ? base + ".out" : stdoutTo) + " 2>" + base +
                                ".err";
    ProgramRun r;
    const int raw = std::system(command.c_str());
    // A normal exit gives the program's own status; death by a signal gives -1.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(base + ".out");
    r.err = Slurp(base + ".err");
    // The capture files are removed so that runs leave nothing behind; when stdout went elsewhere,
    // no .out file was written and out stays empty.
    std::filesystem::remove(base + ".out");
    std::filesystem::remove(base + ".err");
    return r;
}

// Runs info --json on one file and parses its output. The status check does not stop the test, so
// a failed run shows its standard error before the parse fails.
json InfoJson(const std::string& file) {
    const ProgramRun r = Varnel("info --json '" + file + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(r.out);
}

// Writes a record from a writer plan under a fixed name in the temporary folder, replacing any
// earlier file of that name.
std::string WriteRecord(const segdwriter::RecordPlan& plan, const std::string& name) {
    const std::string path = testing::TempDir() + "/varnel_cli_" + name + ".segd";
    segdwriter::WriteRecordFile(plan, path);
    return path;
}

// Real records in the shared data folder; the tests that use them skip when they are absent.
std::string SharedRecord(const char* name) {
    return std::string(VARNEL_SHARED_DATA) + "/segd/" + name;
}

// Each triple becomes an object of line, first trace and last trace, as in the groups array of
// info --json.
json Groups(std::initializer_list<std::array<double, 3>> groups) {
    json a = json::array();
    for (const auto& g : groups) a.push_back({{"line", g[0]}, {"first", g[1]}, {"last", g[2]}});
    return a;
}

// Checks the fields every info document carries: layout, file number, manufacturer code, format
// code, interval in ms, samples, traces, and the seismic and auxiliary counts.
void ExpectInfo(const json& j, int layout, double fileNumber, int maker, int format,
                double interval, int samples, int traces, int seis, int aux) {
    EXPECT_EQ(j["layout"], layout);
    EXPECT_EQ(j["file_number"], fileNumber);
    EXPECT_EQ(j["manufacturer_code"], maker);
    EXPECT_EQ(j["format_code"], format);
    EXPECT_EQ(j["sample_interval_ms"], interval);
    EXPECT_EQ(j["samples_per_trace"], samples);
    EXPECT_EQ(j["trace_count"], traces);
    EXPECT_EQ(j["seis_trace_count"], seis);
    EXPECT_EQ(j["aux_trace_count"], aux);
}

TEST(VarnelInfo, DemoRecord) {
    const json j = InfoJson(kDemo);
    ExpectInfo(j, 0, 1001, 13, 8058, 1, 5001, 243, 240, 3);
    EXPECT_EQ(j["record_length_ms"], 5000);
    EXPECT_EQ(j["manufacturer_name"], "Sercel");
    EXPECT_EQ(j["extension_blocks"], 7);
    EXPECT_EQ(j["groups"],
              Groups({{0, 1, 3}, {300, 4, 63}, {301, 64, 123}, {302, 124, 183}, {303, 184, 243}}));
    EXPECT_EQ(j["warnings"], json::array());

    // The text form must show the same numbers in its aligned columns.
    const ProgramRun text = Varnel("info " + kDemo);
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("Samples per trace   5001"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("243 (240 seismic, 3 auxiliary)"), std::string::npos);
}

// The shot's time, its source position and trace QC: counts per kind and each flagged trace.
TEST(VarnelInfo, TimeSourceAndTraceQc) {
    segdwriter::ShotOptions o;
    o.seismicTraces = 240;
    o.samples = 2001;
    o.sampleIntervalUs = 2000;
    o.badTraces = true;
    const std::string path = WriteRecord(segdwriter::SyntheticShotPlan(o), "spoiled");
    const json j = InfoJson(path);
    EXPECT_EQ(j["record_time"], "2024-06-06T10:42:07");  // day 158 of a leap year
    EXPECT_EQ(j["trace_qc"]["counts"],
              json({{"nan", 1}, {"dead", 2}, {"clipped", 1}, {"noisy", 1}, {"weak", 4}}));
    // The counts 1 + 2 + 1 + 1 + 4 make the 9 flagged traces listed.
    ASSERT_EQ(j["trace_qc"]["traces"].size(), 9u);
    // Auxiliary traces come first in file order and trace numbers start at 1, so the clipped
    // trace's number is the auxiliary count plus its seismic index plus 1.
    const int clipped =
        o.auxTraces + segdwriter::BadTraceIndex(segdwriter::BadTrace::kClipped, 240) + 1;
    bool found = false;
    for (const json& t : j["trace_qc"]["traces"]) {
        EXPECT_EQ(t.size(), 6u);  // trace, channel_set, channel, line, point, kind
        if (t["trace"] == clipped) {
            found = true;
            EXPECT_EQ(t["kind"], "clipped");
            EXPECT_EQ(t["channel_set"], 2);  // the seismic set after the auxiliary one
            EXPECT_GT(t["line"].get<double>(), 0);
        }
    }
    EXPECT_TRUE(found);
    const ProgramRun text = Varnel("info " + path);
    EXPECT_NE(text.out.find("Recorded            2024-06-06T10:42:07"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("Trace QC            1 nan, 2 dead, 1 clipped, 1 noisy, 4 weak"),
              std::string::npos)
        << text.out;

    const json demo = InfoJson(kDemo);
    EXPECT_EQ(demo["trace_qc"]["counts"]["dead"], 1);  // the demo's dead channel

    // --no-qc reads the headers only: the rest is the same, without trace QC.
    const ProgramRun headersOnly = Varnel("info --json --no-qc '" + path + "'");
    ASSERT_EQ(headersOnly.status, 0) << headersOnly.err;
    // Apart from trace_qc the JSON must be identical, which shows that --no-qc changes nothing
    // else.
    json withoutQc = j;
    withoutQc.erase("trace_qc");
    EXPECT_EQ(json::parse(headersOnly.out), withoutQc);
    const ProgramRun textOnly = Varnel("info --no-qc " + path);
    EXPECT_EQ(textOnly.out.find("Trace QC"), std::string::npos) << textOnly.out;
    // The text without QC equals the QC run's text cut at "Trace QC", so that section comes last
    // and everything before it is unchanged.
    EXPECT_EQ(textOnly.out, text.out.substr(0, text.out.find("Trace QC")));
}

TEST(VarnelInfo, OtherLayouts) {
    // Each plan writes a different layout, which ExpectInfo checks first: 1 here and 77 for the
    // next record.
    const json io = InfoJson(WriteRecord(segdwriter::IoSystemTwoPlan(8, 60, 2000), "io2"));
    ExpectInfo(io, 1, 1, 18, 8058, 2, 3072, 8, 0, 0);
    EXPECT_EQ(io["groups"], Groups({{0, 1, 8}}));
    const json m77 = InfoJson(WriteRecord(segdwriter::Maker77Plan(6, 1000), "m77"));
    ExpectInfo(m77, 77, 1, 77, 8058, 1, 1000, 6, 6, 0);
    EXPECT_EQ(m77["record_length_ms"], 1000);
}

TEST(VarnelInfo, RealRecords) {
    const std::string stomp = SharedRecord("su_3stomp_test.segd");
    const std::string nodal = SharedRecord("obspy_rg16_one_channel_many_traces.fcnt");
    // The shared data folder can be absent, so this test skips instead of failing.
    if (!std::filesystem::exists(stomp) || !std::filesystem::exists(nodal))
        GTEST_SKIP() << "The real records of the shared data folder are absent";
    const json s = InfoJson(stomp);
    ExpectInfo(s, 0, 1, 13, 8058, 1, 4001, 6, 6, 0);
    EXPECT_EQ(s["record_length_ms"], 4000);
    EXPECT_EQ(s["groups"], Groups({{1, 1, 6}}));
    EXPECT_EQ(s["warnings"], json::array());
    const json n = InfoJson(nodal);
    ExpectInfo(n, 0, 1, 20, 8058, 2, 500, 10, 10, 0);
    EXPECT_EQ(n["record_length_ms"], 1000);
    EXPECT_EQ(n["groups"], Groups({{4, 1, 10}}));
    // The nodal record loads but carries exactly one warning, which the JSON gives word for word.
    ASSERT_EQ(n["warnings"].size(), 1u);
    EXPECT_EQ(n["warnings"][0],
              "Invalid Record Type Code - The code indicating record type should be 2 or 8");
}

// The field names of a field table, in table order.
template <std::size_t N>
std::vector<std::string> Names(const varnel::RecordFieldInfo (&fields)[N]) {
    std::vector<std::string> names;
    for (const auto& f : fields) names.emplace_back(f.name);
    return names;
}

// The field names of one record of headers --json; ordered_json keeps their order, so the order is
// compared too.
std::vector<std::string> Names(const json& record) {
    std::vector<std::string> names;
    for (const auto& [name, value] : record["fields"].items()) names.push_back(name);
    return names;
}

// Every record the headers command shows carries every field of its type, in order.
TEST(VarnelHeaders, EveryFieldOfEveryRecord) {
    // Maps each record type name in headers --json to the field table it must match in full and in
    // order.
    const std::map<std::string, std::vector<std::string>> tables = {
        {"GH1REC", Names(varnel::kGH1Fields)},
        {"GH2REC", Names(varnel::kGH2Fields)},
        {"GH3REC", Names(varnel::kGH3Fields)},
        {"SCANTYPEREC", Names(varnel::kScanTypeFields)},
        {"EXT408REC", Names(varnel::kExt408Fields)},
        {"EXTERNAL408REC", Names(varnel::kExternal408Fields)},
        {"DEMUXTRACEREC", Names(varnel::kDemuxTraceFields)},
        {"TRACEEXT408B1REC", Names(varnel::kTraceExt408Block1Fields)},
        {"TRACEEXT408B2REC", Names(varnel::kTraceExt408Block2Fields)},
        {"TRACEEXT408B3REC", Names(varnel::kTraceExt408Block3Fields)},
        {"TRACEEXT408B4REC", Names(varnel::kTraceExt408Block4Fields)},
        {"TRACEEXT408B5REC", Names(varnel::kTraceExt408Block5Fields)},
        {"TRACEEXT408B6REC", Names(varnel::kTraceExt408Block6Fields)},
        {"TRACEEXT408B7REC", Names(varnel::kTraceExt408Block7Fields)},
        {"IO2GENEXTREC", Names(varnel::kIo2GeneralExtendedFields)},
        {"IO2LINEDESCREC", Names(varnel::kIo2LineDescriptionFields)},
        {"IO2DEMUXTRACEREC", Names(varnel::kIo2DemuxTraceFields)},
    };
    segdwriter::RecordPlan io = segdwriter::IoSystemTwoPlan(3, 10, 2000);
    // Two line description blocks make the headers output repeat a record type.
    io.ioBlocks.lineDescriptions = 2;
    struct Case {
        std::string file, traces;
        std::vector<std::string> types;  // the records shown, in order
    };
    // For traces 3-4 of the demo, the output shows the general headers, two scan type headers and
    // the two extended headers, then each trace's header with its seven extension blocks.
    std::vector<std::string> demo = {"GH1REC",      "GH2REC",    "GH3REC",        "SCANTYPEREC",
                                     "SCANTYPEREC", "EXT408REC", "EXTERNAL408REC"};
    for (int t = 0; t < 2; ++t) {
        demo.push_back("DEMUXTRACEREC");
        for (int b = 1; b <= 7; ++b) demo.push_back("TRACEEXT408B" + std::to_string(b) + "REC");
    }
    const Case cases[] = {
        {kDemo, "3-4", demo},
        {WriteRecord(io, "io2_headers"),
         "",
         {"GH1REC", "SCANTYPEREC", "IO2GENEXTREC", "IO2LINEDESCREC", "IO2LINEDESCREC",
          "IO2DEMUXTRACEREC", "IO2DEMUXTRACEREC", "IO2DEMUXTRACEREC"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ProgramRun r =
            Varnel("headers --json " + c.file + (c.traces.empty() ? "" : " --traces " + c.traces));
        ASSERT_EQ(r.status, 0) << r.err;
        const json j = json::parse(r.out);
        std::vector<std::string> types;
        for (const auto& rec : j["records"]) {
            types.push_back(rec["record"]);
            if (rec["record"] == "bytes") continue;  // VarnelHeaders.BlocksShownAsBytes
            EXPECT_EQ(Names(rec), tables.at(rec["record"])) << rec["label"];
        }
        EXPECT_EQ(types, c.types);
    }

    // The text form names every field too; spot-check decoded values.
    const ProgramRun text = Varnel("headers " + kDemo + " --traces 4");
    ASSERT_EQ(text.status, 0) << text.err;
    for (const auto& [type, names] : tables) {
        // IO2 types are skipped because the text run reads only the demo record.
        if (type.rfind("IO2", 0) == 0) continue;
        for (const std::string& name : names)
            EXPECT_NE(text.out.find("  " + name + " "), std::string::npos) << type << "." << name;
    }
    EXPECT_NE(text.out.find("Trace 4 extension block 1 (TRACEEXT408B1REC)"), std::string::npos);
    EXPECT_NE(text.out.find("ReceiverLine        300"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("ManufacturerName        Sercel"), std::string::npos);
}

// Blocks no decoder here knows are shown as the file's bytes: in text as rows of offset,
// hex and ASCII, in JSON as their file offset and hex; a SampleToMv the decoder put in
// place of a 0 says it is a default.
TEST(VarnelHeaders, BlocksShownAsBytesAndDefaultsMarked) {
    // The extended header and the trace extension blocks after the first are expected to come out
    // undecoded, as bytes.
    segdwriter::RecordPlan node = segdwriter::SercelPlan(2, 20);
    node.manufacturer = 61;
    node.extendedHeaderBlocks = 1;
    node.extendedHeader.assign(32, 0);
    // 'N' at byte 0 and 0xAB at byte 17 put one mark in each 16-byte row of the dump.
    node.extendedHeader[0] = 'N';
    node.extendedHeader[17] = 0xAB;
    for (auto& set : node.channelSets) set.extensionBlocks = 3;
    const std::string path = WriteRecord(node, "node_headers");
    // The writer's map of the record gives the file offsets that the output must name.
    const segdwriter::RecordMap m = segdwriter::MapRecord(node);

    const ProgramRun text = Varnel("headers " + path + " --traces 2");
    ASSERT_EQ(text.status, 0) << text.err;
    const std::string extended = "Extended header (32 bytes at file offset " +
                                 std::to_string(m.extendedHeader) +
                                 ", not decoded)\n"
                                 "   0  4e 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00  "
                                 "|N...............|\n"
                                 "  16  00 ab 00 00 00 00 00 00  00 00 00 00 00 00 00 00  "
                                 "|................|\n";
    EXPECT_NE(text.out.find(extended), std::string::npos) << text.out;
    // Trace 2 is trace index 1. Its blocks follow a 20-byte trace header at 32 bytes each, so
    // block n starts 20 + 32 (n - 1) bytes in, which is 52 for block 2.
    for (int n : {2, 3})
        EXPECT_NE(text.out.find("Trace 2 extension block " + std::to_string(n) +
                                " (32 bytes at file offset " +
                                std::to_string(m.traceOffset(1) + 20 + 32 * (n - 1)) +
                                ", not decoded)\n"),
                  std::string::npos)
            << n;

    const ProgramRun js = Varnel("headers --json " + path + " --traces 2");
    ASSERT_EQ(js.status, 0) << js.err;
    std::vector<json> bytes;
    const json parsed = json::parse(js.out);
    for (const auto& rec : parsed["records"])
        if (rec["record"] == "bytes") bytes.push_back(rec);
    // Three byte records: the extended header and trace 2's blocks 2 and 3.
    ASSERT_EQ(bytes.size(), 3u);
    EXPECT_EQ(bytes[0]["label"], "Extended header");
    EXPECT_EQ(bytes[0]["offset"], m.extendedHeader);
    // 4e, then 16 zero bytes as 32 hex digits, then ab, then 14 zero bytes as 28 digits: 64 digits
    // for 32 bytes.
    EXPECT_EQ(bytes[0]["bytes"], "4e" + std::string(32, '0') + "ab" + std::string(28, '0'));
    EXPECT_FALSE(bytes[0].contains("fields"));
    EXPECT_EQ(bytes[2]["trace"], 2);
    // 84 is 20 + 32 × 2, the start of block 3.
    EXPECT_EQ(bytes[2]["offset"], m.traceOffset(1) + 84);
    EXPECT_EQ(bytes[2]["bytes"].get<std::string>().size(), 64u);

    segdwriter::RecordPlan sercel = segdwriter::SercelPlan(1, 20);
    // A zero SampleToMv in the file: headers must show the decoder's default and say why.
    sercel.sampleToMv = 0;
    const std::string zero = WriteRecord(sercel, "zero_sample_to_mv");
    const ProgramRun t0 = Varnel("headers " + zero);
    ASSERT_EQ(t0.status, 0) << t0.err;
    EXPECT_NE(t0.out.find("  SampleToMv           0.0002697 (default: the file holds 0)\n"),
              std::string::npos)
        << t0.out;
    const ProgramRun j0 = Varnel("headers --json " + zero);
    ASSERT_EQ(j0.status, 0) << j0.err;
    // The last record is the final extension block of the last trace, where SampleToMv sits.
    const json block7 = json::parse(j0.out)["records"].back();
    EXPECT_EQ(block7["record"], "TRACEEXT408B7REC");
    EXPECT_EQ(block7["fields"]["SampleToMv"], "0.0002697");
    EXPECT_EQ(block7["notes"], json({{"SampleToMv", "default: the file holds 0"}}));
}

// The printed samples are exactly the loaded floats.
TEST(VarnelSamples, PrintsTheLoadedValues) {
    // Runs once as stored and once with each trace's mean removed, each time against the loader
    // run in this process with the same option.
    for (const std::string& args : {std::string(""), std::string(" --remove-mean")}) {
        const ProgramRun r = Varnel("samples " + kDemo + " --trace 100" + args);
        ASSERT_EQ(r.status, 0) << r.err;
        varnel::LoadSink sink;
        const varnel::LoadResult loaded =
            varnel::LoadRecord(kDemo, {.RemoveMean = !args.empty()}, sink);
        ASSERT_TRUE(loaded.Loaded);
        std::istringstream lines(r.out);
        std::string line;
        int s = 0;
        while (std::getline(lines, line)) {
            // More than 5001 lines would mean extra output; the count after the loop catches too
            // few.
            ASSERT_LT(s, 5001);
            // Exact equality holds because the command prints each float's shortest round-trip
            // text, and strtof reads that text back to the same float.
            ASSERT_EQ(std::strtof(line.c_str(), nullptr), loaded.File.Trace(100)[s]) << s;
            ++s;
        }
        EXPECT_EQ(s, 5001);
    }
}

// A SEG-2 record from the SEG-2 writer: info, headers and samples name what it holds.
TEST(VarnelSeg2, InfoHeadersAndSamples) {
    seg2writer::RecordPlan plan = seg2writer::SimplePlan(3, 6, 3);
    // Big-endian, with per-trace strings that set the interval, delay and descaling that the info
    // text below must echo.
    plan.bigEndian = true;
    for (auto& t : plan.traces) {
        // 0.002 s and 0.01 s: info reports a 2 ms interval and a 10 ms delay, and with 6 samples a
        // 12 ms record.
        t.strings[1] = "SAMPLE_INTERVAL 0.002";
        t.strings[2] = "DELAY 0.01";
        t.strings.push_back("DESCALING_FACTOR 0.5");
    }
    // Only trace 3's receiver location differs, so only its info line shows it.
    plan.traces[2].strings[3] = "RECEIVER_LOCATION 30 5 -1";
    const std::string path = testing::TempDir() + "/varnel_cli_shot.seg2";
    seg2writer::WriteRecordFile(plan, path);

    ProgramRun r = Varnel("info '" + path + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* line : {
             "Layout              2\n",
             "Record              SEG-2 revision 0001, big-endian\n",
             "Instrument          SEG2WRITER TEST\n",
             "Format              3 20 Bit Floating Point\n",
             "Sample interval     2 ms\n",
             "Samples per trace   6\n",
             "Record length       12 ms\n",
             "Traces              3 (3 seismic, 0 auxiliary)\n",
             "  trace             3: channel 3, delay 10 ms, descaling .5, receiver 30 5 -1, "
             "source 0\n",
         })
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    // The info text of a SEG-2 record has no receiver line entry.
    EXPECT_EQ(r.out.find("Receiver line"), std::string::npos) << r.out;

    const json j = InfoJson(path);
    EXPECT_EQ(j["layout"], 2);
    EXPECT_EQ(j["format_code"], 3);
    EXPECT_EQ(j["sample_interval_ms"], 2);
    EXPECT_EQ(j["seg2"]["byte_order"], "big-endian");
    EXPECT_EQ(j["seg2"]["traces"][2]["receiver_location"], "30 5 -1");
    EXPECT_EQ(j["seg2"]["traces"][0]["descaling_factor"], 0.5);
    EXPECT_EQ(j["seg2"]["traces"][0]["delay_ms"], 10);

    r = Varnel("headers '" + path + "' --traces 2");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* line :
         {"File descriptor block (SEG2FILEHEADERREC)\n", "  BlockId                3A55\n",
          "  Trace 2  byte ", "File descriptor strings (SEG2STRINGS)\n",
          "  ACQUISITION_DATE  07/JAN/2025\n", "Trace 2 descriptor block (SEG2TRACEHEADERREC)\n",
          "  SampleCount    6\n", "Trace 2 descriptor strings (SEG2STRINGS)\n",
          "  DESCALING_FACTOR   0.5\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    // With --traces 2, only trace 2's descriptor blocks are shown besides the file's own.
    EXPECT_EQ(r.out.find("Trace 1 descriptor"), std::string::npos);
    r = Varnel("headers --json '" + path + "' --traces 1");
    ASSERT_EQ(r.status, 0) << r.err;
    const json h = json::parse(r.out);
    EXPECT_EQ(h["records"].back()["label"], "Trace 1 descriptor strings");
    EXPECT_EQ(h["records"].back()["fields"]["RECEIVER_LOCATION"], "10");

    // Sample s of trace 2: -(201) on odd samples, times the descaling factor.
    r = Varnel("samples '" + path + "' --trace 2");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "100\n-100.5\n101\n-101.5\n102\n-102.5\n");

    // A cut or damaged record: one line saying why.
    plan.truncateAt = seg2writer::MapRecord(plan).descriptors[1] + 3;
    seg2writer::WriteRecordFile(plan, path);
    r = Varnel("info '" + path + "'");
    // A record that cannot be loaded exits with status 1.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "varnel: Cannot load file " + path +
                         ": The file ends inside trace 2's descriptor block: it has " +
                         std::to_string(*plan.truncateAt) + " bytes, " +
                         std::to_string(*plan.truncateAt - 3 + 32) + " are needed\n");
}

TEST(VarnelProgram, FailuresGiveOneLineAndNonZeroStatus) {
    const std::string garbage = testing::TempDir() + "/varnel_cli_garbage.segd";
    // A file of 100 repeated bytes, not a record.
    std::ofstream(garbage) << std::string(100, '\xAB');
    // A line break in a name is quoted, so it cannot split the one-line message.
    const std::string broken = testing::TempDir() + "/varnel_cli\ngarbage.segd";
    std::ofstream(broken) << std::string(100, '\xAB');
    // Each case must fail: a bad or missing file, a trace outside 1-243, a reversed range, a
    // missing required option or file, or an unknown option.
    const std::string cases[] = {
        "info '" + broken + "'",
        "headers '" + broken + "'",
        "samples --trace 1 '" + broken + "'",
        "info /nonexistent/shot.segd",
        "info " + garbage,
        "headers --json " + garbage,
        "samples " + kDemo + " --trace 244",
        "samples " + kDemo + " --trace 0",
        "headers " + kDemo + " --traces 5-2",
        "samples " + kDemo,
        "info",
        "--no-such-option",
        "info " + kDemo + " --no-such-option",
    };
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        const ProgramRun r = Varnel(args);
        // Every failure must exit non-zero with nothing on standard output and one line prefixed
        // "varnel: " on standard error.
        EXPECT_NE(r.status, 0);
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_EQ(r.err.rfind("varnel: ", 0), 0u) << r.err;
        // The only line break must be the last character, so the message is one line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    // Help is not a failure: status 0, with the usage on standard output.
    for (const char* args : {"--help", "info --help", "headers --help", "samples --help"}) {
        const ProgramRun r = Varnel(args);
        EXPECT_EQ(r.status, 0) << args;
        EXPECT_NE(r.out.find("Usage"), std::string::npos) << args;
    }
}

// A FIFO as the record file: refused at once with the reason, not waited on for a writer
// (Varnel's own time limit fails the run if it hangs).
// A survey folder: records in natural order, other files skipped, a record that cannot be
// loaded gives its one line and fails the run at the end while the others are still done.
TEST(VarnelBatch, FolderOfRecordsAsJsonLines) {
    // The pid keeps parallel runs apart, and remove_all clears whatever an earlier run left.
    const std::filesystem::path dir =
        testing::TempDir() + "/varnel_cli_survey_" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "day2");
    const auto record = [&](const std::string& name, std::optional<std::uint64_t> cut = {}) {
        segdwriter::RecordPlan plan = segdwriter::SercelPlan(4, 50);
        plan.truncateAt = cut;
        segdwriter::WriteRecordFile(plan, (dir / name).string());
        return (dir / name).string();
    };
    // shot2 and shot10 test natural order, where 2 comes before 10 even though plain text order
    // puts 10 first.
    const std::string s2 = record("shot2.segd"), s10 = record("shot10.segd");
    const std::string cut = record("shot7.segd", 100);  // a record, but cut short
    // The nested record is outside the plain folder run, which does not recurse.
    const std::string nested = record("day2/shot1.segd");
    std::ofstream(dir / "notes.txt") << "shot 7 misfired\n";

    // Only shot2 and shot10 reach standard output: notes.txt is skipped, day2 is not entered, and
    // shot7 fails, which sets status 1.
    const ProgramRun r = Varnel("info --json " + dir.string());
    EXPECT_EQ(r.status, 1);
    std::vector<std::string> files;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) files.push_back(json::parse(line)["file"]);
    EXPECT_EQ(files, (std::vector<std::string>{s2, s10}));
    EXPECT_EQ(r.err.find("varnel: Cannot load file " + cut + ": "), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line, no progress

    // --recursive takes the named file and the one record in the day2 folder: two JSON lines and
    // status 0.
    const ProgramRun all = Varnel("info --json --recursive " + s10 + " " + dir.string() + "/day2");
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out.substr(0, 1), "{");
    EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 2) << all.out;

    struct Case {
        std::string args;
        int status;
        std::string err;  // the start of standard error's one line, or empty
        int records;      // lines or blocks on standard output
    };
    // Records are counted as JSON lines that parse as objects, headers text blocks starting "== ",
    // or info text blocks starting with the File line.
    const Case cases[] = {
        // A file named on the command line is tried whatever it holds.
        {"info --json " + s2 + " " + (dir / "notes.txt").string() + " " + s10, 1,
         "varnel: Cannot load file " + (dir / "notes.txt").string(), 2},
        {"headers --json --traces 1 " + dir.string(), 1, "varnel: Cannot load file " + cut, 2},
        {"headers --traces 1-2 " + s2 + " " + s10, 0, "", 2},
        {"info " + (dir / "day2").string() + " " + s2, 0, "", 2},
        {"info --json " + (dir / "empty").string(), 1, "varnel: the folder", 0},
        {"info " + dir.string(), 1, "varnel: Cannot load file " + cut, 2},
    };
    // The folder is made after the list and before the runs, so the empty-folder case finds a
    // folder with no records.
    std::filesystem::create_directories(dir / "empty");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ProgramRun run = Varnel(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.err.empty())
            EXPECT_EQ(run.err, "");
        else
            EXPECT_EQ(run.err.rfind(c.err, 0), 0u) << run.err;
        // The counting rule depends on the command and its output form, read from the case's
        // arguments.
        const bool json = c.args.find("--json") != std::string::npos;
        const std::string mark = c.args.rfind("headers", 0) == 0 && !json ? "== " : "";
        int records = 0;
        std::istringstream out(run.out);
        for (std::string line; std::getline(out, line);)
            records += json           ? json::parse(line).is_object()
                       : mark.empty() ? line.rfind("File                ", 0) == 0
                                      : line.rfind(mark, 0) == 0;
        EXPECT_EQ(records, c.records) << run.out;
    }
    // Progress is asked for: one line a record on a standard error that is not a terminal.
    const ProgramRun progress = Varnel("info --progress " + s2 + " " + s10);
    EXPECT_EQ(progress.status, 0);
    // Progress lines give each record's position and the total, and asking for them still leaves
    // the run's status 0.
    EXPECT_EQ(progress.err, "varnel: 1/2 " + s2 + "\nvarnel: 2/2 " + s10 + "\n");
    std::filesystem::remove_all(dir);
}

TEST(VarnelProgram, FifoIsRefusedWithoutWaiting) {
    const std::string fifo = testing::TempDir() + "/varnel_cli_fifo_" + std::to_string(::getpid());
    std::filesystem::remove(fifo);
    // Opening a FIFO for reading would block until a writer came, so the program must refuse it by
    // its file type instead.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const char* command : {"info ", "headers ", "samples --trace 1 "}) {
        SCOPED_TRACE(command);
        const auto start = std::chrono::steady_clock::now();
        const ProgramRun r = Varnel(command + fifo);
        // Well under the 60 s timeout, and the status must not be 124, so the refusal came from
        // the program and not from timeout.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        EXPECT_NE(r.status, 0) << r.err;
        EXPECT_NE(r.status, 124) << r.err;  // timeout's status
        EXPECT_NE(r.err.find(fifo + " is not a regular file"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    }
    std::filesystem::remove(fifo);
}

TEST(VarnelProgram, OutputThatCannotBeWrittenFails) {
    // /dev/full takes nothing: every write fails as on a full disk.
    const std::string cases[] = {
        "info " + kDemo,
        "info --json " + kDemo,
        "headers " + kDemo + " --traces 1",
        "headers --json " + kDemo,
        "samples " + kDemo + " --trace 1",
    };
    for (const std::string& args : cases) {
        SCOPED_TRACE(args);
        // Standard output goes to /dev/full; each command must report the failed write and exit 1
        // rather than lose its output silently.
        const ProgramRun r = Varnel(args, "/dev/full");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "varnel: cannot write the output: No space left on device\n");
    }
}

}  // namespace
