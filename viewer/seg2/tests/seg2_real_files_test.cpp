// The SEG-2 decoders on real files from independent projects, walked as a caller would:
// file header, file descriptor keywords, then every trace pointer's trace descriptor.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fields/tests/record_testing.h"
#include "fields/text_rules.h"
#include "varnel.h"

using rectest::Marked;

namespace {

// A file that cannot be opened yields an empty vector, which Walk then reports through its size
// check rather than a stream error.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The low byte comes first. The trace pointers are read this way because both files are checked to
// be "PC  " byte order.
uint32_t LittleU32(const uint8_t* p) {
    return p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// Reads a fixed-size text field through varnel::TextValue. The counts, sizes and block lengths
// below are all taken from header texts this way.
template <std::size_t N>
double Number(const char (&field)[N]) {
    return varnel::TextValue(field);
}

// The two records decoded from one trace descriptor block.
struct Trace {
    SEG2TRACEHEADERREC header;
    SEG2TRACEDESCREC keywords;
};

// pointers[i] is the byte offset of trace i's descriptor block, and traces holds the decoded
// traces in that same order.
struct Seg2File {
    std::vector<uint8_t> bytes;
    SEG2FILEHEADERREC header;
    SEG2FILEDESCREC keywords;
    std::vector<uint32_t> pointers;
    std::vector<Trace> traces;
};

// Decodes a whole file; false (with test failures) when a decoder refuses a block.
bool Walk(const std::string& name, Seg2File& f) {
    f.bytes = ReadFile(std::filesystem::path(VARNEL_SHARED_DATA) / "seg2" / name);
    // 32 bytes is the fixed part of the file descriptor block that DECODESEG2FILEHEADER reads, and
    // the trace pointers start right after it.
    if (f.bytes.size() < 32) {
        ADD_FAILURE() << name << " is missing or short";
        return false;
    }
    // Starting from a Marked record lets EXPECT_UNTOUCHED later tell apart the fields the decoder
    // never wrote.
    f.header = Marked<SEG2FILEHEADERREC>();
    EXPECT_EQ(DECODESEG2FILEHEADER(f.bytes.data(), &f.header), 0);
    EXPECT_EQ(rectest::Field(f.header.ByteOrder), "PC  ");  // both files are little-endian

    const auto count = static_cast<std::size_t>(Number(f.header.TraceCount));
    const auto pointerBytes = static_cast<std::size_t>(Number(f.header.TracePointerBlockSize));
    // The pointer block needs 4 bytes per trace and must lie inside the file. For ph5, 60 traces
    // need 240 of the 528 bytes, and the block ends at byte 560.
    if (pointerBytes < 4 * count || 32 + pointerBytes > f.bytes.size()) {
        ADD_FAILURE() << "trace pointer block does not fit";
        return false;
    }
    // Pointer i sits at byte 32 + 4i.
    for (std::size_t i = 0; i < count; ++i) f.pointers.push_back(LittleU32(&f.bytes[32 + 4 * i]));

    // The separator: the string terminator, as long as its size says.
    const std::string sep(f.header.StringTerminator,
                          static_cast<std::size_t>(Number(f.header.StringTermSize)));
    // The first trace pointer is passed as the file descriptor block's size, because that block
    // ends where the first trace descriptor begins. For ph5 it is 888, so the keyword strings lie
    // between byte 560 and byte 888.
    const int32_t fileBlock = static_cast<int32_t>(f.pointers.at(0));
    f.keywords = Marked<SEG2FILEDESCREC>();
    EXPECT_EQ(DECODESEG2FILEDESCRIPTOR(f.bytes.data(), &fileBlock, nullptr, sep.data(),
                                       static_cast<int32_t>(sep.size()), &f.keywords),
              0);
    // Read by the strings' lengths alone, as a file without terminators is: the same.
    auto unterminated = Marked<SEG2FILEDESCREC>();
    EXPECT_EQ(DECODESEG2FILEDESCRIPTOR(f.bytes.data(), &fileBlock, nullptr, "", 0, &unterminated),
              0);
    // The comparison covers the whole record, so a field filled in one reading and left marked in
    // the other also fails.
    EXPECT_EQ(rectest::Bytes(unterminated), rectest::Bytes(f.keywords));

    for (uint32_t p : f.pointers) {
        // Each pointer must leave room for the 32-byte fixed part of a trace descriptor before the
        // header decoder may read it.
        if (p + 32 > f.bytes.size()) {
            ADD_FAILURE() << "trace pointer " << p << " beyond the file";
            return false;
        }
        Trace t{Marked<SEG2TRACEHEADERREC>(), Marked<SEG2TRACEDESCREC>()};
        // The file header's byte order sign is passed on, so each trace header is read in the
        // file's byte order. A refusal ends the walk and prints the decoder's ErrorText.
        if (DECODESEG2TRACEHEADER(&f.bytes[p], f.header.ByteOrderSign, &t.header) != 0) {
            ADD_FAILURE() << "trace at " << p << ": " << rectest::Field(t.header.ErrorText);
            return false;
        }
        // BlockSize is the descriptor block's length and bounds the keyword decoding. A block
        // running past the file is only an EXPECT failure, so the walk still goes on.
        const int32_t size = static_cast<int32_t>(Number(t.header.BlockSize));
        EXPECT_LE(p + size, f.bytes.size());
        EXPECT_EQ(DECODESEG2TRACEDESCRIPTOR(&f.bytes[p], &size, nullptr, sep.data(),
                                            static_cast<int32_t>(sep.size()), &t.keywords),
                  0);
        // This shadows the file-level record of the same name and is compared the same way, per
        // trace.
        auto unterminated = Marked<SEG2TRACEDESCREC>();
        EXPECT_EQ(DECODESEG2TRACEDESCRIPTOR(&f.bytes[p], &size, nullptr, "", 0, &unterminated), 0);
        EXPECT_EQ(rectest::Bytes(unterminated), rectest::Bytes(t.keywords)) << "trace at " << p;
        // A trace is appended only after its header decoded, so traces and pointers match index
        // for index whenever Walk returns true.
        f.traces.push_back(t);
    }
    // EXPECT failures above still reach this line. Only a refused or out-of-range block returns
    // false.
    return true;
}

// The if has no braces, so GTEST_SKIP returns from the test body only when the directory is
// absent.
#define SKIP_WITHOUT_SHARED_DATA()                                                    \
    if (!std::filesystem::exists(std::filesystem::path(VARNEL_SHARED_DATA) / "seg2")) \
    GTEST_SKIP() << "shared SEG-2 files not found in " VARNEL_SHARED_DATA

// Each trace's data block follows its descriptor, and the next descriptor follows that.
void ExpectPointersChain(const Seg2File& f) {
    // Pointer + descriptor size + data size must equal the next pointer. For ph5 that is 888 + 332
    // + 16000 = 17220 for the second trace.
    for (std::size_t i = 0; i + 1 < f.traces.size(); ++i)
        EXPECT_EQ(f.pointers[i] + Number(f.traces[i].header.BlockSize) +
                      Number(f.traces[i].header.DataBlockSize),
                  f.pointers[i + 1])
            << "trace " << i;
}

}  // namespace

// ph5 15001.dat: 60 traces of 4000 32-bit integer samples at 0.5 ms.
TEST(Seg2RealFiles, Ph5Geometrics) {
    SKIP_WITHOUT_SHARED_DATA();
    Seg2File f;
    // ASSERT stops the test on a failed walk, so the indexing below never runs on a partial file.
    ASSERT_TRUE(Walk("ph5_15001.dat", f));
    EXPECT_FIELD(f.header.BlockId, "553A");
    EXPECT_FIELD(f.header.RevisionNumber, "0001");
    // There is room for 132 pointers, of which 60 are used.
    EXPECT_FIELD(f.header.TracePointerBlockSize, "528");
    EXPECT_FIELD(f.header.TraceCount, "60");
    EXPECT_FIELD(f.header.StringTermSize, "1");
    EXPECT_FIELD(f.header.LineTermChar1, "10");
    EXPECT_EQ(f.pointers.front(), 888u);
    // 888 + 59 × (332 + 16000) = 964476, so the last pointer agrees with the chain checked next.
    EXPECT_EQ(f.pointers.back(), 964476u);
    ExpectPointersChain(f);

    EXPECT_FIELD(f.keywords.AcquisitionDate, "11/APR/2017");
    EXPECT_FIELD(f.keywords.AcquisitionTime, " 9:08:46");
    EXPECT_FIELD(f.keywords.Company, "GEOMETRICS, INC.");
    EXPECT_FIELD(f.keywords.Instrument, "GEOMETRICS StrataViewX 0000");
    EXPECT_FIELD(f.keywords.JobId, "CALIFORNIA, 1998");
    EXPECT_FIELD(f.keywords.Observer, "JOHN");
    EXPECT_FIELD(f.keywords.TraceSort, "AS_ACQUIRED");
    EXPECT_FIELD(f.keywords.Units, "METERS");
    EXPECT_FIELD(f.keywords.Note,
                 "\n BASE_INTERVAL 0.00 \n SHOT_INCREMENT 0.00 \n PHONE_INCREMENT 0.00 \n "
                 "AGC_WINDOW 500 \n DISPLAY_FILTERS 0 0 \n");
    // The file carries no keyword for this field, so the decoder must leave its marker in place.
    EXPECT_UNTOUCHED(f.keywords.Client);

    // This is checked before the loop and before traces[0] and traces[2] are indexed at the end.
    ASSERT_EQ(f.traces.size(), 60u);
    for (std::size_t i = 0; i < f.traces.size(); ++i) {
        SCOPED_TRACE("trace " + std::to_string(i + 1));
        const Trace& t = f.traces[i];
        EXPECT_FIELD(t.header.BlockSize, "332");
        // 4000 samples × 4 bytes for format code 2.
        EXPECT_FIELD(t.header.DataBlockSize, "16000");
        EXPECT_FIELD(t.header.SampleCount, "4000");
        EXPECT_FIELD(t.header.FormatCode, "2");
        EXPECT_FIELD(t.header.FormatText, "32 Bit Fixed Point");
        const SEG2TRACEDESCREC& k = t.keywords;
        // Channels are numbered 1 to 60 in pointer order.
        EXPECT_FIELD(k.ChannelNumber, std::to_string(i + 1));
        EXPECT_FIELD(k.SampleInterval, "0.0005");
        EXPECT_FIELD(k.Delay, "-0.050");
        EXPECT_FIELD(k.DescalingFactor, "3.417000E-006");
        EXPECT_FIELD(k.FixedGain, "48 DB");
        EXPECT_FIELD(k.LineId, "00-00");
        EXPECT_FIELD(k.LowCutFilter, "0 0");
        EXPECT_FIELD(k.NotchFrequency, "0");
        EXPECT_FIELD(k.RawRecord, "1001.DAT");
        EXPECT_FIELD(k.ReceiverLocationX, "100.00");
        // An empty value is written, unlike the untouched fields below.
        EXPECT_FIELD(k.ReceiverLocationY, "");
        EXPECT_FIELD(k.Skew, "0.000292");
        EXPECT_FIELD(k.SourceLocationX, "0.00");
        EXPECT_FIELD(k.Stack, "1");
        // The Note text differs per trace, so only its common prefix is checked inside the loop.
        EXPECT_EQ(rectest::Field(k.Note).substr(0, 16), "\n DISPLAY_SCALE ");
        EXPECT_UNTOUCHED(k.Receiver);
        EXPECT_UNTOUCHED(k.HighCutFilter);
    }
    EXPECT_FIELD(f.traces[0].keywords.Note, "\n DISPLAY_SCALE 96 \n");
    EXPECT_FIELD(f.traces[2].keywords.Note, "\n DISPLAY_SCALE 99 \n");
}

// ObsPy 20130107_103041000.CET.3c.cont.0.seg2: 3 traces of 2000 samples at 1 ms, with
// many keywords of the recorder's own that extend the standard ones.
TEST(Seg2RealFiles, ObspyThreeComponent) {
    SKIP_WITHOUT_SHARED_DATA();
    Seg2File f;
    ASSERT_TRUE(Walk("obspy_20130107_103041000.CET.3c.cont.0.seg2", f));
    EXPECT_FIELD(f.header.TracePointerBlockSize, "1024");
    EXPECT_FIELD(f.header.TraceCount, "3");
    // 2080 + 1056 + 8000 = 11136, the second pointer, as ExpectPointersChain requires.
    EXPECT_EQ(f.pointers, (std::vector<uint32_t>{2080, 11136, 20192}));
    ExpectPointersChain(f);
    // The last trace's data ends exactly at the file's end: 20192 + 9056 bytes.
    EXPECT_EQ(f.pointers.back() + 1056 + 8000, f.bytes.size());

    // ACQUISITION_DATE_UTC, ACQUISITION_TIME_MICROSECONDS and the like come later in the
    // block and must not overwrite these.
    EXPECT_FIELD(f.keywords.AcquisitionDate, "07/JAN/2013");
    EXPECT_FIELD(f.keywords.AcquisitionTime, "10:30:41");
    EXPECT_FIELD(f.keywords.Units, "METERS");
    EXPECT_FIELD(f.keywords.Client, "CLIENT");
    EXPECT_FIELD(f.keywords.Company, "COMPANY");
    EXPECT_FIELD(f.keywords.Observer, "OBSERVER");
    EXPECT_FIELD(f.keywords.Instrument, "DMT_VIPA_01-0000143912a3");
    EXPECT_FIELD(f.keywords.Note, "Comment");
    EXPECT_UNTOUCHED(f.keywords.JobId);

    // The stored texts keep the recorder's leading spaces. Number must still read each one as the
    // double beside it.
    const char* descaling[] = {"       2.17378e-05", "       2.19941e-05", "       2.14815e-05"};
    const double factors[] = {2.17378e-05, 2.19941e-05, 2.14815e-05};
    ASSERT_EQ(f.traces.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("trace " + std::to_string(i + 1));
        const Trace& t = f.traces[i];
        // 8000 = 2000 samples × 4 bytes.
        EXPECT_FIELD(t.header.BlockSize, "1056");
        EXPECT_FIELD(t.header.DataBlockSize, "8000");
        EXPECT_FIELD(t.header.SampleCount, "2000");
        EXPECT_FIELD(t.header.FormatCode, "2");
        const SEG2TRACEDESCREC& k = t.keywords;
        EXPECT_FIELD(k.ChannelNumber, std::to_string(i + 1));
        EXPECT_FIELD(k.SampleInterval, "0.00100000");
        EXPECT_FIELD(k.DescalingFactor, descaling[i]);
        EXPECT_DOUBLE_EQ(Number(k.DescalingFactor), factors[i]);
        EXPECT_FIELD(k.HighCutFilter, "0 0");
        EXPECT_FIELD(k.LowCutFilter, "10.000000 12.000000");
        EXPECT_FIELD(k.TraceType, "SEISMIC_DATA");
        // These trace descriptors carry no keywords for delay or note.
        EXPECT_UNTOUCHED(k.Delay);
        EXPECT_UNTOUCHED(k.Note);
    }
}
