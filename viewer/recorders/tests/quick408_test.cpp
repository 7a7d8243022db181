/*
 * Checks the two quick summaries of a 408 record: quick408fhl reads a header buffer of
 * kHeaderBytes into a QUICKFILEREC, and quick408gettracehl reads a trace buffer of kTraceBytes
 * into a QUICKTRACEREC, taking file-level values from a file summary decoded first. Buffers are
 * built with Block at fixed positions, written to a temporary file and read back as a zero-padded
 * prefix, as a caller would hand them over. The status tells which check failed, and fields still
 * holding markers show where decoding stopped.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <random>

#include "fields/tests/record_testing.h"
#include "varnel/sercel.h"

using rectest::Block;
using rectest::Marked;

namespace {

constexpr std::size_t kHeaderBytes = 1376;
constexpr std::size_t kTraceBytes = 244;
constexpr int kExt = 608;  // buffer position of extended header byte 0
constexpr int kGh3 = 64;   // and of general header 3 byte 0
// The summaries are packed: their numbers are compared as copies (+rec.Field), never bound
// to references at unaligned addresses.

// Whether a packed record's member still holds the marker bytes it was passed in with.
#define EXPECT_NUMBER_UNTOUCHED(rec, member)                                                       \
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&(rec)) + offsetof(decltype(rec), member), \
                          sizeof((rec).member)),                                                   \
              std::string(sizeof((rec).member), rectest::kMarker))

// The headers of a 408 record as a recorder writes them, at the positions the reader uses.
Block RecordHeaders() {
    Block b(kHeaderBytes);
    // Bytes 1-4 carry file number 1234 and format code 8058; bytes 11-16 carry year 07, day 152
    // and time 08:05:09.
    b.Bytes(1, {0x12, 0x34, 0x80, 0x58}).Bytes(11, {0x07, 0x21, 0x52, 0x08, 0x05, 0x09});
    // Byte 23 is the sample-rate code behind the 0.001 interval; byte 26 holds 0x82, reported as
    // record type 8.
    b.U8(23, 0x10).U8(26, 0x82);
    b.Bytes(kGh3 + 4, {0x00, 0x01, 0x2C, 0x12, 0x50}).Bytes(kGh3 + 9, {0x00, 0x00, 0x65, 0, 0});
    // Extended header counts: 250 traces, of which 2 auxiliary and 248 seismic, then 2001 samples
    // per trace.
    b.U32(kExt + 9, 250).U32(kExt + 13, 2).U32(kExt + 17, 248).U32(kExt + 33, 2001);
    b.U32(kExt + 45, 4).U32(kExt + 49, 10).U32(kExt + 53, 100).U32(kExt + 77, 1);
    b.U32(kExt + 89, 1).F32(kExt + 513, 1234.5678f).F32(kExt + 517, 0.125f);
    b.Text(kExt + 525, "  T01           ").U32(kExt + 541, 12345);
    b.F64(kExt + 573, 512345.25).F64(kExt + 581, 6543210.5).F32(kExt + 589, 15.5f);
    // Filter type 2; FailuresStopWhereDocumented writes 0 here to reach status -4.
    b.U32(kExt + 765, 2);
    return b;
}

// One trace header and its seven extension blocks.
Block TraceBuffer() {
    Block b(kTraceBytes);
    // The trace header takes 20 bytes and each extension block 32, so block 7 starts at 212 and
    // ends at 244, which is kTraceBytes.
    const int b1 = 20, b2 = 52, b3 = 84, b4 = 116, b5 = 148, b6 = 180, b7 = 212;
    b.U24(b1 + 1, 300).U24(b1 + 4, 101).U8(b1 + 21, 2).U8(b1 + 22, 7);
    b.F64(b2 + 1, 400000.5).F64(b2 + 9, 7000000.25).F32(b2 + 17, -3.5f);
    b.F32(b3 + 9, 1234.5f).F32(b3 + 17, 0.25f).U8(b3 + 21, 1).U8(b3 + 22, 0);
    b.F32(b4 + 9, 55.5f).U8(b4 + 25, 1);
    b.F32(b5 + 5, 12.0f).U8(b5 + 25, 0);
    b.U24(b6 + 2, 654321).U8(b6 + 5, 3);
    // Control unit 0x0B (11) reads "LAULM" and filter 3 "SU6R-like"; with a nonzero factor the 0.5
    // is kept as the sample-to-mV value.
    b.U8(b7 + 1, 0x0B).U24(b7 + 2, 4321).U8(b7 + 5, 2).U8(b7 + 6, 3).F32(b7 + 9, 0.5f);
    b.U8(b7 + 15, 1).F32(b7 + 17, 98765.43f).U32(b7 + 25, 6);
    return b;
}

// A file written by the test, removed when the test ends.
class TempFile {
  public:
    explicit TempFile(const std::vector<std::uint8_t>& bytes)
        : path_(std::filesystem::temp_directory_path() /
                ("varnel-quick-" + std::to_string(std::random_device{}()) + ".sgd")) {
        // The stream is a temporary, so it is closed and flushed before the constructor returns
        // and readers see every byte.
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    ~TempFile() { std::filesystem::remove(path_); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// What a caller hands the readers: the file's first n bytes, zeros past its end.
std::vector<std::uint8_t> ReadPrefix(const std::filesystem::path& path, std::size_t n) {
    // in.read is not checked: a file that cannot be opened reads nothing and the whole buffer
    // stays zero.
    std::vector<std::uint8_t> buf(n, 0);
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(buf.data()), static_cast<std::streamsize>(n));
    return buf;
}

QUICKFILEREC FileSummaryOf(Block headers, std::int32_t* status = nullptr) {
    const TempFile file(headers.bytes());
    // Always reads kHeaderBytes back, whatever the file's size.
    const auto buf = ReadPrefix(file.path(), kHeaderBytes);
    auto rec = Marked<QUICKFILEREC>();
    // status is optional, for callers that only want the record.
    const std::int32_t s = quick408fhl(buf.data(), &rec);
    if (status) *status = s;
    return rec;
}

}  // namespace

TEST(Quick408FileSummary, ReadsTheRecordHeaders) {
    std::int32_t status = 99;
    const QUICKFILEREC rec = FileSummaryOf(RecordHeaders(), &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(+rec.FileNumber, 1234);
    EXPECT_FIELD(rec.RecordDate, "2007-06-1");  // year 07, day 152
    EXPECT_FIELD(rec.RecordTime, "08:05:09");
    EXPECT_FIELD(rec.TapeLabel, "T01");
    EXPECT_FIELD(rec.TapeNumber, "1234");  // 12345 cut to 4 characters
    EXPECT_FIELD(rec.FormatCode, "8058");
    EXPECT_FLOAT_EQ(rec.SampleInterval, 0.001f);
    EXPECT_EQ(+rec.SamplesPerTrace, 2001);
    EXPECT_EQ(+rec.RecordType, 8);
    EXPECT_EQ(+rec.TestType, 4);
    EXPECT_FLOAT_EQ(rec.SourceLine, 300.125f);
    EXPECT_FLOAT_EQ(rec.SourcePoint, 101.0f);
    EXPECT_DOUBLE_EQ(rec.SourceEasting, 512345.25);
    EXPECT_DOUBLE_EQ(rec.SourceNorthing, 6543210.5);
    EXPECT_FLOAT_EQ(rec.SourceElevation, 15.5f);
    EXPECT_EQ(+rec.TotalTraces, 250);
    EXPECT_EQ(+rec.AuxTraces, 2);
    EXPECT_EQ(+rec.SeisTraces, 248);
    EXPECT_EQ(+rec.SpreadFirstLine, 10);
    EXPECT_EQ(+rec.SpreadFirstNumber, 100);
    EXPECT_EQ(+rec.InternalTb, 1);
    EXPECT_EQ(+rec.BlasterStatus, 1);
    EXPECT_FLOAT_EQ(rec.MaxOfMaxAux, 1234.568f);  // the 7 digits of its text
    EXPECT_FLOAT_EQ(rec.MaxOfMaxSeis, 0.125f);
    EXPECT_EQ(+rec.FilterType, 2);
    EXPECT_UNTOUCHED(rec.ErrorText);
}

TEST(Quick408FileSummary, FailuresStopWhereDocumented) {
    std::int32_t status = 0;
    Block b = RecordHeaders();
    // Format code 8038 fails the first check with -1 after file number and format code are set, so
    // the date and every number stay markers.
    b.Bytes(3, {0x80, 0x38});
    QUICKFILEREC rec = FileSummaryOf(b, &status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(+rec.FileNumber, 1234);
    EXPECT_FIELD(rec.FormatCode, "8038");
    EXPECT_FIELD(rec.ErrorText, "Invalid Format Code - Should be 8058");
    EXPECT_UNTOUCHED(rec.RecordDate);
    EXPECT_NUMBER_UNTOUCHED(rec, SampleInterval);
    EXPECT_NUMBER_UNTOUCHED(rec, FilterType);

    b = RecordHeaders();
    // Sample-rate code 05 is not in the table: -3, interval 0 and the time already decoded, but
    // record type, source line and tape label never reached.
    b.U8(23, 0x05);
    rec = FileSummaryOf(b, &status);
    EXPECT_EQ(status, -3);
    EXPECT_FIELD(rec.ErrorText, "Invalid Sample Rate Code - 05");
    EXPECT_EQ(+rec.SampleInterval, 0.0f);
    EXPECT_FIELD(rec.RecordTime, "08:05:09");
    EXPECT_NUMBER_UNTOUCHED(rec, RecordType);
    EXPECT_NUMBER_UNTOUCHED(rec, SourceLine);
    EXPECT_UNTOUCHED(rec.TapeLabel);

    b = RecordHeaders();
    // Filter type 0 fails last with -4: every other field is already filled, and the 0 appears as
    // " 0" in a two-character slot of the message.
    b.U32(kExt + 765, 0);
    rec = FileSummaryOf(b, &status);
    EXPECT_EQ(status, -4);
    EXPECT_FIELD(rec.ErrorText, "Invalid Filter Code -  0");
    EXPECT_EQ(+rec.FilterType, 0);
    EXPECT_EQ(+rec.SeisTraces, 248);
    EXPECT_FIELD(rec.TapeLabel, "T01");
}

TEST(Quick408FileSummary, MissingShortOrGarbageFiles) {
    // A file that is not there or ends early leaves zeros in the buffer: not a 408 record.
    auto rec = Marked<QUICKFILEREC>();
    // A missing file gives an all-zero buffer, whose format code is not 8058.
    auto buf = ReadPrefix("/nonexistent/varnel-quick.sgd", kHeaderBytes);
    EXPECT_EQ(quick408fhl(buf.data(), &rec), -1);
    EXPECT_FIELD(rec.ErrorText, "Invalid Format Code - Should be 8058");

    const TempFile shortFile({0x12, 0x34, 0x80});
    buf = ReadPrefix(shortFile.path(), kHeaderBytes);
    rec = Marked<QUICKFILEREC>();
    EXPECT_EQ(quick408fhl(buf.data(), &rec), -1);
    // The three bytes written give file number 1234 and format byte 80; the zero-filled fourth
    // byte makes the code 8000.
    EXPECT_FIELD(rec.FormatCode, "8000");

    // Garbage behind a valid format code still decodes to a documented status.
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
        Block g(kHeaderBytes);
        for (auto& byte : g.bytes()) byte = static_cast<std::uint8_t>(rng());
        // With the format code forced valid, -1 cannot occur, so only 0, -3 or -4 are accepted.
        g.Bytes(3, {0x80, 0x58});
        // Odd iterations put 0x40 in the sample-rate byte; even ones leave it random.
        if (i % 2) g.U8(23, 0x40);
        std::int32_t status = 99;
        FileSummaryOf(g, &status);
        EXPECT_TRUE(status == 0 || status == -3 || status == -4) << status;
    }

    // A null buffer is refused with -1.
    EXPECT_EQ(quick408fhl(nullptr, &rec), -1);
}

TEST(Quick408TraceSummary, CombinesFileAndTraceValues) {
    // The file summary is decoded first; the trace decoder copies file number, date, tape and
    // source values from it.
    const QUICKFILEREC file = FileSummaryOf(RecordHeaders());
    const Block trace = TraceBuffer();
    const TempFile traceFile(Block(trace).bytes());
    const auto buf = ReadPrefix(traceFile.path(), kTraceBytes);
    auto rec = Marked<QUICKTRACEREC>();
    EXPECT_EQ(quick408gettracehl(buf.data(), &rec, &file), 0);

    EXPECT_EQ(+rec.FileNumber, 1234);
    EXPECT_FIELD(rec.RecordDate, "2007-06-1");
    EXPECT_FIELD(rec.TapeLabel, "T01");
    EXPECT_FIELD(rec.TapeNumber, "1234");
    EXPECT_FLOAT_EQ(rec.SampleInterval, 0.001f);
    EXPECT_EQ(+rec.SamplesPerTrace, 2001);
    EXPECT_EQ(+rec.RecordType, 8);
    EXPECT_FLOAT_EQ(rec.SourceLine, 300.125f);
    // Source coordinates are compared at float precision here, unlike the double comparisons of
    // the file summary.
    EXPECT_FLOAT_EQ(rec.SourceEasting, 512345.25f);
    EXPECT_FLOAT_EQ(rec.SourceNorthing, 6543210.5f);
    // Receiver line and point come from trace block 1 bytes 1-3 and 4-6: 300 and 101.
    EXPECT_FLOAT_EQ(rec.ReceiverLine, 300.0f);
    EXPECT_FLOAT_EQ(rec.ReceiverPoint, 101.0f);
    EXPECT_DOUBLE_EQ(rec.ReceiverEasting, 400000.5);
    EXPECT_DOUBLE_EQ(rec.ReceiverNorthing, 7000000.25);
    EXPECT_FLOAT_EQ(rec.ReceiverElevation, -3.5f);
    EXPECT_EQ(+rec.Block1Byte22, 7);
    EXPECT_FLOAT_EQ(rec.ResistanceValue, 1234.5f);
    EXPECT_FLOAT_EQ(rec.CapacitanceValue, 55.5f);
    EXPECT_FLOAT_EQ(rec.TiltValue, 0.25f);
    EXPECT_FLOAT_EQ(rec.LeakageValue, 12.0f);
    EXPECT_EQ(+rec.ResistanceError, 1);
    EXPECT_EQ(+rec.CapacitanceError, 1);
    EXPECT_EQ(+rec.TiltError, 0);
    EXPECT_EQ(+rec.LeakageError, 0);
    EXPECT_EQ(+rec.UnitSerial, 654321);
    EXPECT_EQ(+rec.ChannelNumber, 3);
    EXPECT_EQ(+rec.ChannelTypeId, 1);
    EXPECT_EQ(+rec.ControlUnitType, 11);
    EXPECT_EQ(+rec.ControlUnitSerial, 4321);
    EXPECT_EQ(+rec.FilterCode, 3);
    EXPECT_FLOAT_EQ(rec.SampleToMv, 0.5f);
    EXPECT_FLOAT_EQ(rec.TraceMaxValue, 98765.43f);
    EXPECT_EQ(+rec.Interpolations, 6);
    EXPECT_FIELD(rec.ControlUnitText, "LAULM");
    EXPECT_FIELD(rec.FilterText, "SU6R-like");
    EXPECT_FIELD(rec.ErrorText, "");
}

TEST(Quick408TraceSummary, ReceiverLineAndPointAreSigned) {
    const QUICKFILEREC file = FileSummaryOf(RecordHeaders());
    Block trace = TraceBuffer();
    // As 24-bit two's complement FFFFFF is -1 and FFFFFE is -2; this buffer goes straight to the
    // decoder without a file round trip.
    trace.U24(20 + 1, 0xFFFFFF).U24(20 + 4, 0xFFFFFE);  // -1: see the extended numbers
    auto rec = Marked<QUICKTRACEREC>();
    EXPECT_EQ(quick408gettracehl(trace.data(), &rec, &file), 0);
    EXPECT_FLOAT_EQ(rec.ReceiverLine, -1.0f);
    EXPECT_FLOAT_EQ(rec.ReceiverPoint, -2.0f);
}

TEST(Quick408TraceSummary, FactorDefaultAndTableMisses) {
    const QUICKFILEREC file = FileSummaryOf(RecordHeaders());
    const int b7 = 212;
    struct Case {
        std::uint8_t gain, controlUnit, filter;
        std::int32_t status;
        float sampleToMv;
        const char *unitText, *filterText, *message;
    } cases[] = {
        {1, 0x0B, 3, 0, 0.0002697f, "LAULM", "SU6R-like", ""},
        {2, 0x0B, 3, 0, 0.00006742f, "LAULM", "SU6R-like", ""},
        {2, 5, 1, -1, 0.00006742f, "Unknown", "0.8FN Minimum Phase",
         "Control Unit Code Not Recognised"},
        {2, 5, 4, -2, 0.00006742f, "Unknown", "Undefined",
         "Channel Filter Code Not Recognised  - should be 1, 2 or 3"},
    };
    // In the last case both control unit 5 and filter 4 miss; the filter check runs later, so its
    // -2 and message replace the control unit's.
    for (const auto& c : cases) {
        Block trace = TraceBuffer();
        // Zeroing the factor at block 7 byte 9 makes the decoder use the gain default: gain 1
        // gives 0.0002697 and gain 2 gives 0.00006742, about a quarter of it.
        trace.U8(b7 + 1, c.controlUnit).U8(b7 + 5, c.gain).U8(b7 + 6, c.filter).U32(b7 + 9, 0);
        auto rec = Marked<QUICKTRACEREC>();
        EXPECT_EQ(quick408gettracehl(trace.data(), &rec, &file), c.status) << c.message;
        EXPECT_FLOAT_EQ(rec.SampleToMv, c.sampleToMv);
        EXPECT_FIELD(rec.ControlUnitText, c.unitText);
        EXPECT_FIELD(rec.FilterText, c.filterText);
        EXPECT_FIELD(rec.ErrorText, c.message);
    }
}
