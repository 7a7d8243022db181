// `varnel spectrum` and `varnel plot-header`: their JSON and tables on a written record, the
// pictures they draw, and the options and files they refuse.
#include "analysis_commands.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>

#include "segdwriter/segd_writer.h"
#include "window_fixture.h"

namespace varnel {
namespace {

// The suite shares one record: SetUpTestSuite writes shot.segd once into a static temp folder and
// TearDownTestSuite deletes that folder, so every test reads the same 20-trace file.
class AnalysisCommands : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = new testing::TempFolder("analysis");
        // 20 traces x 1000 samples at 1 ms: 30 Hz on every trace, 80 Hz on trace 5 only.
        const auto bytes = segdwriter::SercelRecord(20, 1000, [](int t, int s) {
            // `s` counts samples at 1 ms, so `x` is the time in seconds; for example, sample 250
            // gives 0.25 s.
            const double x = s / 1000.0;
            // `t` is 0-based here, so `t == 4` is trace 5. Its 80 Hz tone has amplitude 2 against
            // 1 for the 30 Hz tone.
            return static_cast<float>(std::sin(2 * std::numbers::pi * 30 * x) +
                                      (t == 4 ? 2 * std::sin(2 * std::numbers::pi * 80 * x) : 0));
        });
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before any test opens it.
        std::ofstream(Record(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    static void TearDownTestSuite() { delete folder_; }
    static std::string Record() { return folder_->Path("shot.segd"); }

    // Fills in the caller's options with the shared record and JSON output. A nonzero status is
    // reported with the stderr text, but the parse still runs, and nlohmann throws if stdout is
    // not valid JSON.
    static nlohmann::json Spectrum(SpectrumOptions& o) {
        o.Input = Record();
        o.Json = true;
        std::ostringstream out, err;
        EXPECT_EQ(RunSpectrum(o, out, err), 0) << err.str();
        return nlohmann::json::parse(out.str());
    }
    // A linear scan keeps the index of the bin whose frequency is nearest `hz`. On a tie the
    // earlier bin wins.
    static double DbAt(const nlohmann::json& j, double hz) {
        const auto& f = j["frequency_hz"];
        std::size_t best = 0;
        for (std::size_t i = 0; i < f.size(); ++i)
            if (std::fabs(f[i].get<double>() - hz) < std::fabs(f[best].get<double>() - hz))
                best = i;
        return j["db"][best].get<double>();
    }

    static testing::TempFolder* folder_;
};

testing::TempFolder* AnalysisCommands::folder_ = nullptr;

TEST_F(AnalysisCommands, SpectrumJsonPeaksAtTheRecordsTones) {
    SpectrumOptions all;
    // All 20 traces are averaged. Only one of them carries 80 Hz, so 30 Hz stays the peak.
    all.Traces = "1-20";
    const nlohmann::json j = Spectrum(all);
    EXPECT_EQ(j["traces"], nlohmann::json({1, 20}));
    EXPECT_EQ(j["traces_averaged"], 20);
    EXPECT_EQ(j["samples"], 1000);
    EXPECT_EQ(j["taper"], "none");
    // Sampling at 1 ms puts the Nyquist frequency at 1 / (2 × 0.001) = 500 Hz, and the last bin
    // sits exactly on it.
    EXPECT_DOUBLE_EQ(j["nyquist_hz"].get<double>(), 500);
    EXPECT_NEAR(j["peak_hz"].get<double>(), 30, 0.5);
    EXPECT_EQ(j["frequency_hz"].size(), j["db"].size());
    EXPECT_DOUBLE_EQ(j["frequency_hz"].back().get<double>(), 500);

    // Trace 5 alone, over 200-800 ms with a taper: its 80 Hz tone is the stronger.
    SpectrumOptions five;
    five.Traces = "5";
    five.Time = "200-800";
    five.Taper = "hamming";
    const nlohmann::json k = Spectrum(five);
    EXPECT_EQ(k["time_ms"], nlohmann::json({200.0, 800.0}));
    // 200 to 800 ms at 1 ms, counting both ends, is 800 − 200 + 1 = 601 samples.
    EXPECT_EQ(k["samples"], 601);
    EXPECT_NEAR(k["peak_hz"].get<double>(), 80, 1);
    // The 30 Hz amplitude of 1 against the 80 Hz peak of 2 gives 20·log10(0.5) ≈ −6.02 dB, so this
    // expects the dB values to be relative to the peak.
    EXPECT_NEAR(DbAt(k, 30), -6, 1);  // half the amplitude
    EXPECT_LT(DbAt(k, 200), -40);
}

TEST_F(AnalysisCommands, PlotHeaderJsonGivesAValuePerTrace) {
    PlotHeaderOptions o;
    o.Input = Record();
    o.Field = "channel";
    o.Traces = "3-6";
    o.Json = true;
    std::ostringstream out, err;
    ASSERT_EQ(RunPlotHeader(o, out, err), 0) << err.str();
    const nlohmann::json j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j["field"], "channel");
    EXPECT_EQ(j["caption"], "Channel");
    EXPECT_EQ(j["traces"], nlohmann::json({3, 4, 5, 6}));
    // In this written record, each trace's channel number equals its trace number.
    EXPECT_EQ(j["values"], nlohmann::json({3.0, 4.0, 5.0, 6.0}));

    // The loud trace stands out in the RMS; a value read from the trace headers.
    o.Field = "rms";
    // values[0] is trace 4 and values[1] is trace 5. A unit sine has an RMS of 0.707, while trace
    // 5 has √(0.5 + 2) ≈ 1.58, about 2.24 times as much.
    o.Traces = "4-6";
    std::ostringstream rms;
    ASSERT_EQ(RunPlotHeader(o, rms, err), 0) << err.str();
    const nlohmann::json r = nlohmann::json::parse(rms.str());
    EXPECT_GT(r["values"][1].get<double>(), 2 * r["values"][0].get<double>());
    // The sample-to-mV field is only checked to give a number for each trace.
    o.Field = "sample-to-mv";
    std::ostringstream mv;
    ASSERT_EQ(RunPlotHeader(o, mv, err), 0) << err.str();
    const nlohmann::json m = nlohmann::json::parse(mv.str());  // kept: the loop reads into it
    for (const auto& v : m["values"]) EXPECT_TRUE(v.is_number());
}

TEST_F(AnalysisCommands, PicturesAndTables) {
    SpectrumOptions s;
    s.Input = Record();
    s.Output = folder_->Path("spectrum.png");
    std::ostringstream out, err;
    ASSERT_EQ(RunSpectrum(s, out, err), 0) << err.str();
    // With an output file set and no JSON, the picture goes to the file and nothing is printed.
    EXPECT_FALSE(QImage(QString::fromStdString(s.Output)).isNull());
    EXPECT_TRUE(out.str().empty());

    PlotHeaderOptions h;
    h.Input = Record();
    h.Field = "point";
    h.Output = folder_->Path("points.png");
    ASSERT_EQ(RunPlotHeader(h, out, err), 0) << err.str();
    EXPECT_FALSE(QImage(QString::fromStdString(h.Output)).isNull());

    // With no output file, plot-header prints a "# trace field" heading line and then one "trace
    // value" line per trace.
    h.Output.clear();
    h.Field = "channel";
    h.Traces = "1-2";
    std::ostringstream table;
    ASSERT_EQ(RunPlotHeader(h, table, err), 0);
    EXPECT_EQ(table.str(), "# trace channel\n1 1\n2 2\n");
}

TEST_F(AnalysisCommands, RefusalsSayWhy) {
    // A case with `field` set runs plot-header; the others run spectrum. Status 2 marks a refused
    // option, and status 1 marks a record that cannot answer.
    const struct {
        const char *field, *traces, *time, *taper;
        int status;
        const char* message;
    } cases[] = {
        {nullptr, "0-3", nullptr, "none", 2, "--traces 0-3: the record holds traces 1-20"},
        {nullptr, "4-x", nullptr, "none", 2, "--traces 4-x: give A-B, trace numbers, e.g. 1-120"},
        {nullptr, nullptr, "500-100", "none", 2,
         "--time 500-100: give START-END in ms, START below END"},
        {nullptr, nullptr, nullptr, "hann", 2,
         "unknown taper \"hann\" (none, hamming, blackman, kaiser)"},
        {"colour", nullptr, nullptr, nullptr, 2, nullptr},
        {"gps", nullptr, nullptr, nullptr, 1, "the record holds no GPS time for traces 1-20"},
    };
    for (const auto& c : cases) {
        std::ostringstream out, err;
        int status = 0;
        if (c.field) {
            PlotHeaderOptions o;
            o.Input = Record();
            o.Field = c.field;
            status = RunPlotHeader(o, out, err);
        } else {
            SpectrumOptions o;
            o.Input = Record();
            if (c.traces) o.Traces = c.traces;
            if (c.time) o.Time = c.time;
            o.Taper = c.taper;
            status = RunSpectrum(o, out, err);
        }
        EXPECT_EQ(status, c.status) << err.str();
        // A full message is compared exactly, with its "varnel: " prefix and trailing newline. The
        // unknown-field case only checks the start of its list of fields.
        if (c.message) {
            EXPECT_EQ(err.str(), std::string("varnel: ") + c.message + "\n");
        } else {
            EXPECT_NE(err.str().find("unknown field \"colour\" (line, point,"), std::string::npos)
                << err.str();
        }
        // No refusal writes anything to stdout.
        EXPECT_TRUE(out.str().empty());
    }
    SpectrumOptions missing;
    // A file that does not exist fails the load with status 1, not the option status 2.
    missing.Input = folder_->Path("none.segd");
    std::ostringstream out, err;
    EXPECT_EQ(RunSpectrum(missing, out, err), 1);
    EXPECT_NE(err.str().find("Cannot load file"), std::string::npos);
}

}  // namespace
}  // namespace varnel
