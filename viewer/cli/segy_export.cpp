/*
 * Writes a loaded record as a SEG-Y file through segyio. WriteSegy first checks that the record
 * fits SEG-Y and gathers the values shared by all traces into RecordValues. It then writes the
 * textual header, the binary header and each trace's header and samples into a FileReplacement's
 * write path, and commits it only at the end. Each trace header comes from running every
 * kSegyTraceFields row on a TraceContext that pairs the record, its shared values and the trace
 * number. SegyLinePointScalar picks the one scalar that turns every line and point number into a
 * whole number; both the textual header and bytes 201-202 report it.
 */
#include "cli/segy_export.h"

extern "C" {
#include <segyio/segy.h>
}

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/record_facts.h"
#include "fields/file_replacement.h"
#include "fields/record_field.h"
#include "fields/text_rules.h"
#include "loader/header_records.h"

namespace varnel::cli {
namespace {

constexpr int kTextBytes = 3200;
constexpr int kBinaryBytes = 400;
// The fixed trace header size; each trace header buffer is zeroed to these bytes and then filled
// from kSegyTraceFields.
constexpr int kSegyTraceHeaderBytes = 240;

// What every trace header entry may read: the record, its values shared by all traces,
// and the trace (1-based, in the record's order).
struct RecordValues {
    // These stay doubles until a field rounds them with Whole or scales them with Scaled.
    double FileNumber = 0;
    double SourceLine = 0, SourcePoint = 0;
    std::int32_t Scalar = 1;  // bytes 201-202, for every line and point number
    RecordClock Clock;
    // False when RecordClockOf finds no clock in the first general header; every date and time
    // field then writes 0.
    bool HasClock = false;
};

// Holds references only, so it must not outlive the WriteSegy loop step that builds it; Info
// indexes TraceInfo by the 1-based trace number itself.
struct TraceContext {
    const LoadedFile& File;
    const RecordValues& Record;
    std::int32_t Trace;
    const TRACEINFO& Info() const { return File.TraceInfo[static_cast<std::size_t>(Trace)]; }
};

// Rounds to the nearest integer in the current rounding mode (2.5 gives 2 under the default
// ties-to-even). It clamps to the int32 range so a huge value cannot overflow the cast, and turns
// NaN or infinity into 0.
std::int32_t Whole(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<std::int32_t>(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

// A line or point number in units of the record's scalar.
std::int32_t Scaled(const TraceContext& c, double v) {
    // A negative scalar such as -10 means the stored values are tenths, so point 12.5 becomes 125;
    // with scalar 1 the value is only rounded.
    return Whole(c.Record.Scalar < 0 ? v * -c.Record.Scalar : v);
}

// SEG-Y trace identification: 1 seismic, 2 dead (seismic traces that trace QC found all
// zero), -1 other (the auxiliary traces: sweep, time break, pilot ...).
std::int32_t TraceIdentification(const TraceContext& c) {
    if (!c.Info().IsSeismic()) return -1;
    return c.Info().QcKind == 2 ? 2 : 1;
}

// One row of the trace header table: the byte position that segy_set_field takes, plus the
// function that gives the value for one trace; captureless lambdas convert to that pointer.
struct TraceField {
    int Field;            // segyio's SEGY_TR_ name: the first byte, from 1
    const char* Meaning;  // the user guide's table says the same
    std::int32_t (*Value)(const TraceContext& c);
};

// The trace header of every exported trace; bytes not listed are 0. The user guide's
// SEG-Y table lists the same rows.
const TraceField kSegyTraceFields[] = {
    {SEGY_TR_SEQ_LINE, "trace sequence number within line: trace, from 1",
     [](const TraceContext& c) { return c.Trace; }},
    {SEGY_TR_SEQ_FILE, "trace sequence number within file: trace, from 1",
     [](const TraceContext& c) { return c.Trace; }},
    {SEGY_TR_FIELD_RECORD, "field record number: the file number",
     [](const TraceContext& c) { return Whole(c.Record.FileNumber); }},
    {SEGY_TR_NUMBER_ORIG_FIELD, "trace number within the field record: the channel",
     [](const TraceContext& c) { return c.Info().HeaderTraceNumber; }},
    {SEGY_TR_ENERGY_SOURCE_POINT, "energy source point number: source point, rounded",
     [](const TraceContext& c) { return Whole(c.Record.SourcePoint); }},
    {SEGY_TR_TRACE_ID, "trace identification: 1 seismic, 2 dead seismic, -1 auxiliary",
     TraceIdentification},
    {SEGY_TR_SUMMED_TRACES, "vertically summed traces: 1", [](const TraceContext&) { return 1; }},
    {SEGY_TR_STACKED_TRACES, "horizontally stacked traces: 1",
     [](const TraceContext&) { return 1; }},
    {SEGY_TR_DATA_USE, "data use: 1 production", [](const TraceContext&) { return 1; }},
    {SEGY_TR_ELEV_SCALAR, "elevation scalar: 1", [](const TraceContext&) { return 1; }},
    {SEGY_TR_SOURCE_GROUP_SCALAR, "coordinate scalar: 1", [](const TraceContext&) { return 1; }},
    {SEGY_TR_COORD_UNITS, "coordinate units: 1 length", [](const TraceContext&) { return 1; }},
    {SEGY_TR_DELAY_REC_TIME, "delay recording time, ms: the channel set's start time",
     [](const TraceContext& c) {
         return std::min(Whole(TraceDelayMs(c.File, c.Trace)), 32767);  // two bytes
     }},
    {SEGY_TR_SAMPLE_COUNT, "samples in this trace",
     [](const TraceContext& c) { return c.File.SamplesPerTrace; }},
    {SEGY_TR_SAMPLE_INTER, "sample interval, microseconds",
     [](const TraceContext& c) { return Whole(c.File.SampleInterval * 1000.0); }},
    {SEGY_TR_YEAR_DATA_REC, "year recorded (four digits)",
     [](const TraceContext& c) { return c.Record.HasClock ? c.Record.Clock.Year : 0; }},
    {SEGY_TR_DAY_OF_YEAR, "day of year",
     [](const TraceContext& c) { return c.Record.HasClock ? c.Record.Clock.DayOfYear : 0; }},
    {SEGY_TR_HOUR_OF_DAY, "hour",
     [](const TraceContext& c) { return c.Record.HasClock ? c.Record.Clock.Hour : 0; }},
    {SEGY_TR_MIN_OF_HOUR, "minute",
     [](const TraceContext& c) { return c.Record.HasClock ? c.Record.Clock.Minute : 0; }},
    {SEGY_TR_SEC_OF_MIN, "second",
     [](const TraceContext& c) { return c.Record.HasClock ? c.Record.Clock.Second : 0; }},
    {SEGY_TR_INLINE, "receiver line (times the scalar of bytes 201-202)",
     [](const TraceContext& c) { return Scaled(c, c.Info().LineNumber); }},
    {SEGY_TR_CROSSLINE, "receiver point (times the scalar of bytes 201-202)",
     [](const TraceContext& c) { return Scaled(c, c.Info().PointNumber); }},
    {SEGY_TR_SHOT_POINT, "source point (times the scalar of bytes 201-202)",
     [](const TraceContext& c) { return Scaled(c, c.Record.SourcePoint); }},
    {SEGY_TR_SHOT_POINT_SCALAR, "scalar of the line and point numbers: 1, -10, -100, ...",
     [](const TraceContext& c) { return c.Record.Scalar; }},
    {SEGY_TR_UNASSIGNED1, "source line (times the scalar of bytes 201-202)",
     [](const TraceContext& c) { return Scaled(c, c.Record.SourceLine); }},
};

// Whether every value times `scale` is a 32-bit whole number that gives the value back to
// float precision.
bool ExactAt(const std::vector<double>& values, double scale) {
    // Example: 101.5 at scale 1 rounds to 102, which does not read back as 101.5, so the check
    // fails; at scale 10 it is 1015, and 1015 / 10 gives 101.5 back.
    for (const double v : values) {
        const double s = std::nearbyint(v * scale);
        // A NaN or infinite value fails at every scale, which drives SegyLinePointScalar to
        // -10000.
        if (!std::isfinite(v) || std::fabs(s) > 2147483647.0) return false;
        // The comparison is at float precision, so a value that differs from a decimal by less
        // than a float can tell apart still passes.
        if (static_cast<float>(s / scale) != static_cast<float>(v)) return false;
    }
    return true;
}

// The textual header: 40 lines of 80 characters, "C 1 " ... "C40 ", in ASCII (segyio writes
// it as EBCDIC).
std::string TextualHeader(const LoadedFile& f, const std::string& source, const RecordValues& r) {
    const GH1REC& gh1 = f.Headers.Gh1;
    // Trims the blanks that pad a header text field.
    const auto shown = [](std::string_view field) {
        return std::string(TrimBlanks(ShownText(field)));
    };
    // Thirteen descriptive lines fill C 1 to C13, and C14 to C38 stay blank. A path longer than 71
    // characters keeps its last 68 behind "...", so "C 2 ", "FILE " and 71 characters make exactly
    // 80.
    std::vector<std::string> lines = {
        "SEG-Y WRITTEN BY VARNEL FROM A FIELD RECORD",
        // The end of a long path: the file's name is what tells records apart.
        "FILE " + (source.size() <= 71 ? source : "..." + source.substr(source.size() - 68)),
        "FILE NUMBER " + NumberText(r.FileNumber) + "  RECORDED " +
            (r.HasClock ? RecordTime(gh1) : std::string("(NO DATE IN THE HEADERS)")),
        "RECORDER " + std::to_string(f.ManufacturerNumber) + " " +
            shown(FieldText(gh1.ManufacturerName)) + " " + shown(FieldText(gh1.RecorderModel)),
        "LAYOUT " + std::string(f.Layout().Name()) + "  SOURCE FORMAT " +
            std::to_string(f.FormatCode) + " " + shown(FieldText(gh1.FormatText)),
        "TRACES " + std::to_string(f.TraceCount) + " (" + std::to_string(f.SeisTraceCount) +
            " SEISMIC, " + std::to_string(f.AuxTraceCount) + " AUXILIARY)",
        "SAMPLES PER TRACE " + std::to_string(f.SamplesPerTrace) + "  INTERVAL " +
            NumberText(f.SampleInterval * 1000.0, kSingleDigits) + " US  LENGTH " +
            NumberText(f.Layout().RecordLengthMs(f.Headers, f.SampleInterval)) + " MS",
        "SOURCE LINE " + (SourceLineText(f).empty() ? "-" : SourceLineText(f)) + "  POINT " +
            (SourcePointText(f).empty() ? "-" : SourcePointText(f)),
        "SAMPLES: IEEE FLOAT (FORMAT 5), BIG-ENDIAN, AS THE LOADER SCALES THEM",
        "UNITS: TIMES IN MS AND US, LENGTHS IN METRES (NO COORDINATES WRITTEN)",
        "TRACE HEADER BYTES: CHANNEL 13-16, TRACE ID 29-30, DELAY 109-110",
        "RECEIVER LINE 189-192, POINT 193-196; SOURCE LINE 233-236, POINT 197-200",
        "SOURCE POINT ALSO 17-20 (ROUNDED); LINE/POINT SCALAR 201-202 = " +
            std::to_string(r.Scalar),
    };
    std::string text;
    for (int n = 1; n <= 40; ++n) {
        char prefix[8];
        // %2d pads one-digit numbers with a space, giving "C 1 " through "C40 ", each four
        // characters.
        std::snprintf(prefix, sizeof prefix, "C%2d ", n);
        std::string line = prefix;
        if (n == 39)
            line += "SEG Y REV1";
        else if (n == 40)
            line += "END TEXTUAL HEADER";
        else if (static_cast<std::size_t>(n) <= lines.size())
            line += lines[static_cast<std::size_t>(n - 1)];
        // Printable ASCII only: EBCDIC has no place for the rest.
        for (char& ch : line)
            if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) > 126)
                ch = '?';
        // Short lines are padded and long ones cut, so the 40 lines make exactly 3200 bytes, the
        // size kTextBytes names.
        line.resize(80, ' ');
        text += line;
    }
    return text;
}

// Fills the binary header in segyio's layout. Intervals are in microseconds (1 ms gives 1000), and
// the trace counts are the record's seismic and auxiliary totals.
std::array<char, kBinaryBytes> BinaryHeader(const LoadedFile& f) {
    std::array<char, kBinaryBytes> bin{};
    const auto set = [&](int field, std::int32_t value) {
        segy_set_bfield(bin.data(), field, value);
    };
    set(SEGY_BIN_JOB_ID, 1);
    set(SEGY_BIN_LINE_NUMBER, 1);
    set(SEGY_BIN_REEL_NUMBER, 1);
    set(SEGY_BIN_TRACES, f.SeisTraceCount);
    set(SEGY_BIN_AUX_TRACES, f.AuxTraceCount);
    set(SEGY_BIN_INTERVAL, Whole(f.SampleInterval * 1000.0));
    set(SEGY_BIN_INTERVAL_ORIG, Whole(f.SampleInterval * 1000.0));
    set(SEGY_BIN_SAMPLES, f.SamplesPerTrace);
    set(SEGY_BIN_SAMPLES_ORIG, f.SamplesPerTrace);
    set(SEGY_BIN_FORMAT, SEGY_IEEE_FLOAT_4_BYTE);
    set(SEGY_BIN_ENSEMBLE_FOLD, 1);
    set(SEGY_BIN_SORTING_CODE, 1);        // as recorded
    set(SEGY_BIN_MEASUREMENT_SYSTEM, 1);  // metres
    set(SEGY_BIN_SEGY_REVISION, 0x0100);  // revision 1.0
    set(SEGY_BIN_TRACE_FLAG, 1);          // every trace has the same length
    set(SEGY_BIN_EXT_HEADERS, 0);
    return bin;
}

// Lets unique_ptr close the segyio handle on each early return in WriteSegy.
struct SegyCloser {
    void operator()(segy_file* fp) const { segy_close(fp); }
};

// segyio gives a status; the system's reason, when there is one, says more.
std::string SegyProblem(int status, const char* step) {
    // errno is read first, because building the strings below could change it; WriteSegy clears it
    // before opening, so an older error is not reported.
    const int error = errno;
    return std::string("cannot write the SEG-Y ") + step + ": " +
           (error != 0 ? std::strerror(error) : "segyio status " + std::to_string(status));
}

}  // namespace

std::int32_t SegyLinePointScalar(const LoadedFile& f) {
    // The source line and point join every trace's receiver line and point, since one scalar
    // serves them all.
    std::vector<double> values = {TextValue(SourceLineText(f)), TextValue(SourcePointText(f))};
    // Trace numbers start at 1, and the size check keeps each index inside TraceInfo.
    for (std::int32_t t = 1; t <= f.TraceCount && static_cast<std::size_t>(t) < f.TraceInfo.size();
         ++t) {
        values.push_back(f.TraceInfo[static_cast<std::size_t>(t)].LineNumber);
        values.push_back(f.TraceInfo[static_cast<std::size_t>(t)].PointNumber);
    }
    // Tries 1, 10, 100, 1000 and 10000 in turn, so the first that fits is the smallest. Scale 1 is
    // written as 1, and the others as negatives, which mean divide.
    for (std::int32_t scale = 1; scale <= 10000; scale *= 10)
        if (ExactAt(values, scale)) return scale == 1 ? 1 : -scale;
    // No scale up to 10000 keeps every value exact, so the finest one is used anyway.
    return -10000;
}

std::string WriteSegy(const LoadedFile& f, const std::string& sourcePath,
                      const std::string& outPath) {
    // These checks come before any file is made, so a refused record leaves outPath untouched.
    if (!f.FileLoaded || f.TraceCount < 1) return "the record holds no traces";
    if (f.SamplesPerTrace < 1 || f.SamplesPerTrace > kSegyMostSamples)
        return "SEG-Y holds at most " + std::to_string(kSegyMostSamples) +
               " samples per trace; the record has " + std::to_string(f.SamplesPerTrace);
    const double intervalUs = f.SampleInterval * 1000.0;
    // The negated comparison also turns away NaN. Example: 0.5 ms is 500 us and passes, while
    // 0.0625 ms is 62.5 us and fails because it is not whole.
    if (!(intervalUs >= 1) || intervalUs > 32767 || std::nearbyint(intervalUs) != intervalUs)
        return "SEG-Y keeps the sample interval in whole microseconds up to 32767; the record's "
               "is " +
               NumberText(intervalUs, kSingleDigits) + " us";

    // The values shared by all traces are worked out once here, not once per trace header.
    RecordValues r;
    r.FileNumber = RecordFileNumber(f);
    r.SourceLine = TextValue(SourceLineText(f));
    r.SourcePoint = TextValue(SourcePointText(f));
    r.Scalar = SegyLinePointScalar(f);
    r.HasClock = RecordClockOf(f.Headers.Gh1, r.Clock);

    errno = 0;
    FileReplacement out(outPath);
    if (!out.Problem().empty()) return out.Problem();
    // segyio writes the new file by its name; the replacement syncs and renames it.
    std::unique_ptr<segy_file, SegyCloser> fp(segy_open(out.WritePath().c_str(), "r+b"));
    if (!fp) return "segyio could not open the new file";

    const std::string text = TextualHeader(f, sourcePath, r);
    // The headers go first; segy_trace0 below takes the first trace's position from the binary
    // header buffer.
    int status = segy_write_textheader(fp.get(), 0, text.c_str());
    if (status != SEGY_OK) return SegyProblem(status, "textual header");
    const auto bin = BinaryHeader(f);
    status = segy_write_binheader(fp.get(), bin.data());
    if (status != SEGY_OK) return SegyProblem(status, "binary header");

    // With no extended textual headers, the traces start after the 3200-byte and 400-byte headers.
    // traceBytes is the size of 4-byte samples, so 5001 samples give 20004.
    const long trace0 = segy_trace0(bin.data());
    const int traceBytes = segy_trace_bsize(f.SamplesPerTrace);
    const std::size_t samples = static_cast<std::size_t>(f.SamplesPerTrace);
    std::vector<float> buffer(samples);
    // One header buffer and one sample buffer are reused for every trace; header.fill clears the
    // previous trace's values so that unlisted bytes are 0.
    std::array<char, kSegyTraceHeaderBytes> header{};
    for (std::int32_t t = 1; t <= f.TraceCount; ++t) {
        header.fill(0);
        const TraceContext c{f, r, t};
        for (const TraceField& field : kSegyTraceFields)
            segy_set_field(header.data(), field.Field, field.Value(c));
        // segyio numbers traces from 0, hence t - 1.
        status = segy_write_traceheader(fp.get(), t - 1, header.data(), trace0, traceBytes);
        if (status != SEGY_OK) return SegyProblem(status, "trace headers");
        // The samples are copied because segy_from_native converts them in place to big-endian,
        // and the loaded trace is read-only here.
        std::memcpy(buffer.data(), f.Trace(t), samples * sizeof(float));
        segy_from_native(SEGY_IEEE_FLOAT_4_BYTE, static_cast<long long>(samples), buffer.data());
        status = segy_writetrace(fp.get(), t - 1, buffer.data(), trace0, traceBytes);
        if (status != SEGY_OK) return SegyProblem(status, "samples");
    }
    // The flush and the close are both checked, because buffered writes can first fail there, as
    // on a full disk.
    status = segy_flush(fp.get(), false);
    if (status != SEGY_OK) return SegyProblem(status, "file");
    // release hands the handle to segy_close, so the closer does not close it a second time.
    if (segy_close(fp.release()) != SEGY_OK) return SegyProblem(SEGY_FWRITE_ERROR, "file");
    // The replacement takes outPath's name only after every write has succeeded, and its result
    // becomes the function's result.
    return out.Commit();
}

}  // namespace varnel::cli
