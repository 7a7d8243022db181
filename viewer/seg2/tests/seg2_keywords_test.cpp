#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "seg2_testing.h"
#include "varnel.h"

using rectest::Marked;
using seg2test::DescriptorBlock;

namespace {

const std::string kNul(1, '\0');

SEG2TRACEDESCREC TraceKeywords(const std::vector<uint8_t>& block, const std::string& sep = kNul) {
    auto r = Marked<SEG2TRACEDESCREC>();
    const int32_t length = static_cast<int32_t>(block.size());
    EXPECT_EQ(DECODESEG2TRACEDESCRIPTOR(block.data(), &length, nullptr, sep.data(),
                                        static_cast<int32_t>(sep.size()), &r),
              0);
    return r;
}

SEG2FILEDESCREC FileKeywords(const std::vector<uint8_t>& block) {
    auto r = Marked<SEG2FILEDESCREC>();
    const int32_t length = static_cast<int32_t>(block.size());
    EXPECT_EQ(DECODESEG2FILEDESCRIPTOR(block.data(), &length, nullptr, kNul.data(), 1, &r), 0);
    return r;
}

}  // namespace

TEST(Seg2TraceKeywords, ValuesGoToTheirFieldsAndOthersStayAsPassed) {
    const auto r = TraceKeywords(DescriptorBlock({
        "SAMPLE_INTERVAL 0.00025",
        "DIGITAL_BAND_REJECT_FILTER 50 60",
        "RECEIVER 3",
        "RECEIVER_LOCATION 10.5 20 -3",
        "SOURCE_LOCATION 7",
        "CHANNEL_NUMBER 123456789012",
        "NOTE first",
        "NOTE " + std::string(80, 'n'),
    }));
    EXPECT_FIELD(r.SampleInterval, "0.00025");
    EXPECT_FIELD(r.DigitalBandRejectFilter, "50 60");
    EXPECT_UNTOUCHED(r.BandRejectFilter);
    EXPECT_FIELD(r.Receiver, "3");
    EXPECT_FIELD(r.ReceiverLocationX, "10.5");
    EXPECT_FIELD(r.ReceiverLocationY, "20");
    EXPECT_FIELD(r.ReceiverLocationZ, "-3");
    EXPECT_FIELD(r.SourceLocationX, "7");
    EXPECT_FIELD(r.SourceLocationY, "");
    EXPECT_FIELD(r.SourceLocationZ, "");
    EXPECT_UNTOUCHED(r.Source);
    EXPECT_FIELD(r.ChannelNumber, "1234567890");
    EXPECT_FIELD(r.Note, std::string(70, 'n'));  // the last note, cut to its field
    EXPECT_UNTOUCHED(r.AliasFilter);
    EXPECT_UNTOUCHED(r.ReceiverGeometry);
    EXPECT_UNTOUCHED(r.Delay);
}

// A trace record field by its place: offset and width.
#define TRACE_FIELD(name) offsetof(SEG2TRACEDESCREC, name), sizeof(SEG2TRACEDESCREC::name)

TEST(Seg2TraceKeywords, WhichKeywordAPieceNames) {
    const struct {
        std::string piece;
        size_t offset, width;  // the one field that changes
        std::string value;
    } cases[] = {
        // A keyword further in names the piece; its value keeps the piece's first characters.
        {"LINE_ID DELAY-LINE", TRACE_FIELD(Delay), "D DELAY-LINE"},
        // RECEIVER and SOURCE only in pieces without an underscore.
        {"RECEIVER_GEOMETRY 1 2", TRACE_FIELD(ReceiverGeometry), "1 2"},
        {"SOURCE_STATION_NUMBER 101", TRACE_FIELD(SourceStationNumber), "101"},
        {"SOURCE 4", TRACE_FIELD(Source), "4"},
        // Whole words only: HIGH_CUT_FILTER is not the DIGITAL_ one, nor STACK in STACKS.
        {"DIGITAL_HIGH_CUT_FILTER 250 24", TRACE_FIELD(DigitalHighCutFilter), "250 24"},
        {"HIGH_CUT_FILTER 250 24", TRACE_FIELD(HighCutFilter), "250 24"},
        {"STACKS 2 NOTE x", TRACE_FIELD(Note), "S 2 NOTE x"},
        {"DELAY", TRACE_FIELD(Delay), ""},
        // One separator character is dropped; further blanks stay with the value.
        {"DESCALING_FACTOR   2.5e-05", TRACE_FIELD(DescalingFactor), "  2.5e-05"},
    };
    for (const auto& c : cases) {
        const auto r = TraceKeywords(DescriptorBlock({c.piece}));
        std::string expected(sizeof r, rectest::kMarker);
        expected.replace(c.offset, c.width, rectest::Padded(c.value, c.width));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r), sizeof r), expected) << c.piece;
    }
}

TEST(Seg2TraceKeywords, PiecesThatNameNoKeywordAreSkipped) {
    const auto r = TraceKeywords(DescriptorBlock({
        "TRIGGER_LEVEL 2.0",
        "MY_DELAY 5",
        "SAMPLE_INTERVALS 2",
    }));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r), sizeof r),
              std::string(sizeof r, rectest::kMarker));
}

TEST(Seg2TraceKeywords, ValuesMayHoldUnderscores) {
    const auto r = TraceKeywords(DescriptorBlock({
        "RECEIVER HORIZONTAL_INLINE",
        "SOURCE SLEDGE_HAMMER",
        "RECEIVER_SPECS GEOPHONE_10HZ",
    }));
    EXPECT_FIELD(r.Receiver, "HORIZONTAL_INLINE");
    EXPECT_FIELD(r.Source, "SLEDGE_HAMMER");
    EXPECT_FIELD(r.ReceiverSpecs, "GEOPHONE_10HZ");
    EXPECT_FIELD(TraceKeywords(DescriptorBlock({"RECEIVER 3 ON_LINE"})).Receiver, "3 ON_LINE");

    // RECEIVER and SOURCE name only the strings they open, not ones whose values hold them.
    const auto other = TraceKeywords(DescriptorBlock({
        "NOTE SOURCE MOVED",
        "SOURCE_GEOMETRY 1 RECEIVER",
    }));
    EXPECT_FIELD(other.Note, "SOURCE MOVED");
    EXPECT_FIELD(other.SourceGeometry, "1 RECEIVER");
    EXPECT_UNTOUCHED(other.Source);
    EXPECT_UNTOUCHED(other.Receiver);
}

TEST(Seg2TraceKeywords, LengthBytesInFrontOfTheKeywordAreNotPartOfTheValue) {
    // Big-endian lengths: the low byte is not a NUL and stays in front of the keyword.
    // A little-endian length of 256 or more leaves its high byte there.
    const auto big = TraceKeywords(DescriptorBlock({"SAMPLE_INTERVAL 0.001", "DELAY -0.05"}, true));
    EXPECT_FIELD(big.SampleInterval, "0.001");
    EXPECT_FIELD(big.Delay, "-0.05");
    const std::string longNote = "NOTE " + std::string(253, 'x');  // 261 bytes with length and NUL
    const auto little = TraceKeywords(DescriptorBlock({longNote, "STACK 4"}));
    EXPECT_FIELD(little.Note, std::string(70, 'x'));
    EXPECT_FIELD(little.Stack, "4");
}

TEST(Seg2TraceKeywords, SeparatorOfTwoCharacters) {
    const std::string text = "xxSTACK 2\r\nSKEW 0.1\r\nDATUM 5";  // the last piece is not read
    const std::vector<uint8_t> block(text.begin(), text.end());
    const auto r = TraceKeywords(block, "\r\n");
    EXPECT_FIELD(r.Stack, "2");
    EXPECT_FIELD(r.Skew, "0.1");
    EXPECT_UNTOUCHED(r.Datum);
}

TEST(Seg2Keywords, ReadsExactlyTheGivenLength) {
    // Everything from the block's third byte up to `length` is looked at, nothing beyond.
    const auto block = DescriptorBlock({"STACK 4", "SKEW 0.1"});
    const std::string sep = kNul;
    for (int32_t length : {-5, 0, 1, 2, 32, 32 + 2 + 7 + 1 + 2 + 8}) {
        auto r = Marked<SEG2TRACEDESCREC>();
        EXPECT_EQ(DECODESEG2TRACEDESCRIPTOR(block.data(), &length, nullptr, sep.data(), 1, &r), 0);
        if (length > 32) {
            EXPECT_FIELD(r.Stack, "4");
            EXPECT_UNTOUCHED(r.Skew) << "the last string's terminator lies beyond the length";
        } else {
            EXPECT_UNTOUCHED(r.Stack);
        }
    }
    // No length or no block: nothing is decoded; no record: refused.
    auto r = Marked<SEG2TRACEDESCREC>();
    const int32_t all = static_cast<int32_t>(block.size());
    EXPECT_EQ(DECODESEG2TRACEDESCRIPTOR(block.data(), nullptr, nullptr, sep.data(), 1, &r), 0);
    EXPECT_EQ(DECODESEG2TRACEDESCRIPTOR(nullptr, &all, nullptr, sep.data(), 1, &r), 0);
    EXPECT_UNTOUCHED(r.Stack);
    EXPECT_EQ(DECODESEG2TRACEDESCRIPTOR(block.data(), &all, nullptr, sep.data(), 1, nullptr), -1);
    EXPECT_EQ(DECODESEG2FILEDESCRIPTOR(block.data(), &all, nullptr, sep.data(), 1, nullptr), -1);
    // No separator (a null one, or none at all): the strings' lengths still find them.
    EXPECT_EQ(DECODESEG2TRACEDESCRIPTOR(block.data(), &all, nullptr, nullptr, 1, &r), 0);
    EXPECT_FIELD(r.Stack, "4");
    r = Marked<SEG2TRACEDESCREC>();
    EXPECT_EQ(DECODESEG2TRACEDESCRIPTOR(block.data(), &all, nullptr, sep.data(), 0, &r), 0);
    EXPECT_FIELD(r.Skew, "0.1");
}

// Revision 0 writers give a string terminator size of 0: their strings are only
// length-prefixed. Such a file decodes as one with NUL or CR LF terminators does, in either
// byte order, file or trace descriptor, given its own terminator or a NUL (which no value
// holds); no value ends with the next string's length byte.
TEST(Seg2Keywords, StringsWithAndWithoutTerminatorsDecodeTheSame) {
    const struct {
        std::string terminator, separator;  // the file's, the one the caller passes
    } cases[] = {{"", ""}, {"", kNul}, {kNul, kNul}, {kNul, ""}, {"\r\n", "\r\n"}};
    std::string trace0, file0;
    for (const auto& c : cases) {
        for (bool big : {false, true}) {
            SCOPED_TRACE("terminator size " + std::to_string(c.terminator.size()) +
                         ", separator size " + std::to_string(c.separator.size()) +
                         (big ? ", big-endian" : ", little-endian"));
            const seg2test::Layout layout{.bigEndian = big, .terminator = c.terminator};
            const auto trace = seg2test::LaidOutBlock(
                {"SAMPLE_INTERVAL 0.00025000", "DELAY 0.0", "CHANNEL_NUMBER 7"}, layout);
            auto t = Marked<SEG2TRACEDESCREC>();
            const int32_t tn = static_cast<int32_t>(trace.size());
            const int32_t sepSize = static_cast<int32_t>(c.separator.size());
            EXPECT_EQ(DECODESEG2TRACEDESCRIPTOR(trace.data(), &tn, nullptr, c.separator.data(),
                                                sepSize, &t),
                      0);
            seg2test::Layout fileLayout = layout;
            fileLayout.fileDescriptor = true;
            fileLayout.pointerBytes = 8;
            const auto file = seg2test::LaidOutBlock(
                {"ACQUISITION_DATE 07/JAN/2013", "INSTRUMENT X1", "UNITS METERS"}, fileLayout);
            auto f = Marked<SEG2FILEDESCREC>();
            const int32_t fn = static_cast<int32_t>(file.size());
            EXPECT_EQ(DECODESEG2FILEDESCRIPTOR(file.data(), &fn, nullptr, c.separator.data(),
                                               sepSize, &f),
                      0);
            EXPECT_FIELD(t.SampleInterval, "0.00025000");
            EXPECT_FIELD(t.Delay, "0.0");
            EXPECT_FIELD(t.ChannelNumber, "7");
            EXPECT_FIELD(f.AcquisitionDate, "07/JAN/2013");
            EXPECT_FIELD(f.Instrument, "X1");
            EXPECT_FIELD(f.Units, "METERS");
            if (trace0.empty()) trace0 = rectest::Bytes(t), file0 = rectest::Bytes(f);
            EXPECT_EQ(rectest::Bytes(t), trace0);
            EXPECT_EQ(rectest::Bytes(f), file0);
        }
    }
}

TEST(Seg2Keywords, KeywordsThatCannotBeReadAreAFailure) {
    const auto decode = [](std::vector<uint8_t> block, const std::string& sep) {
        auto r = Marked<SEG2TRACEDESCREC>();
        const int32_t n = static_cast<int32_t>(block.size());
        const int32_t status = DECODESEG2TRACEDESCRIPTOR(block.data(), &n, nullptr, sep.data(),
                                                         static_cast<int32_t>(sep.size()), &r);
        return std::pair{status, rectest::Field(r.Stack)};
    };
    // Keywords behind a first length that runs past the block: -1 without a separator to
    // split at; with one the pieces still give them.
    auto broken = DescriptorBlock({"STACK 4"});
    broken[32] = 0xFF;
    EXPECT_EQ(decode(broken, "").first, -1);
    EXPECT_EQ(decode(broken, kNul), std::pair(0, rectest::Padded("4", 10)));
    // No keyword behind the break, or an empty block: nothing lost.
    auto noKeyword = DescriptorBlock({"TRIGGER_LEVEL 2"});
    noKeyword[32] = 0xFF;
    EXPECT_EQ(decode(noKeyword, "").first, 0);
    EXPECT_EQ(decode(DescriptorBlock({}), "").first, 0);
    // Not the layout at all, and no separator: -1.
    const std::string text = "xxSTACK 2";
    EXPECT_EQ(decode(std::vector<uint8_t>(text.begin(), text.end()), "").first, -1);
}

TEST(Seg2FileKeywords, StandardKeywordsAndTheirLongerCousins) {
    const auto r = FileKeywords(DescriptorBlock({
        "ACQUISITION_DATE 07/JAN/2013",
        "ACQUISITION_TIME 10:30:41",
        "ACQUISITION_TIME_MICROSECONDS 0",
        "ACQUISITION_DATE_UTC 07/JAN/2013",
        "INSTRUMENT X1",
        "JOB_ID " + std::string(45, 'j'),
    }));
    EXPECT_FIELD(r.AcquisitionDate, "07/JAN/2013");
    EXPECT_FIELD(r.AcquisitionTime, "10:30:41");
    EXPECT_FIELD(r.Instrument, "X1");
    EXPECT_FIELD(r.JobId, std::string(40, 'j'));
    EXPECT_UNTOUCHED(r.Client);
    EXPECT_UNTOUCHED(r.Note);
}
