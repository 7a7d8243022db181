/*
 * Checks the Sercel 408 extended and external header decoders on 1024-byte blocks built byte by
 * byte, with 1-based positions. Each test decodes into a Marked record, so EXPECT_UNTOUCHED can
 * show a field the decoder never wrote. The extended decoder runs thirteen coded-field checks in a
 * fixed order. It returns the number of the last check that failed and puts that check's message
 * in ErrorText, or returns 0 and leaves ErrorText alone. A field that fails its check is still
 * decoded, as Unknown or Err text.
 */
#include <gtest/gtest.h>

#include "fields/tests/record_testing.h"
#include "varnel/sercel.h"

using rectest::Block;
using rectest::Marked;

namespace {

constexpr int kExtendedSize = 1024;

// An extended header whose every coded field is in its table.
Block CleanExtended() {
    Block b(kExtendedSize);
    // 1 lies inside each of these four tables (spread 1 or 2, noise 1 to 4, process 1 to 7, filter
    // 1 to 3). Every other coded field accepts 0, so a zero block with these four set passes all
    // checks.
    b.U32(61, 1).U32(97, 1).U32(141, 1).U32(765, 1);  // spread, noise, process, filter
    return b;
}

}  // namespace

TEST(Sercel408Extended, AllZeroHeaderReportsTheLastFailingCheck) {
    const Block b(kExtendedSize);
    auto rec = Marked<EXT408REC>();
    // Zero fails the spread (3), noise (7), process (10) and filter (12) checks; the result is 12,
    // the last of them, not the first.
    EXPECT_EQ(SEGDDECODE408EXTENDEDHEADER(b.data(), &rec), 12);

    EXPECT_FIELD(rec.AcqLength, "0");
    EXPECT_FIELD(rec.TbWindow, "0");
    EXPECT_FIELD(rec.ProcessTypeCode, "0");
    EXPECT_FIELD(rec.MaxOfMaxSeis, "0");
    EXPECT_FIELD(rec.SourceEasting, "0");
    EXPECT_FIELD(rec.SourceTypeText, "No Source");
    EXPECT_FIELD(rec.TestTypeText, "Normal record");
    EXPECT_FIELD(rec.SpreadTypeText, "Unknown");
    // Blaster status 0 leaves the first two status texts empty and sets only the third.
    EXPECT_FIELD(rec.BlasterStatusText1, "");
    EXPECT_FIELD(rec.BlasterStatusText2, "");
    EXPECT_FIELD(rec.BlasterStatusText3, "Did Not Fire");
    EXPECT_FIELD(rec.InternalTbText, "No");
    EXPECT_FIELD(rec.PrestackText, "No");
    EXPECT_FIELD(rec.NoiseElimText, "Unknown");
    EXPECT_FIELD(rec.HistoricEditText, "Unused");
    EXPECT_FIELD(rec.ThresholdText, "Unused");
    EXPECT_FIELD(rec.ProcessTypeText, "Unknown");
    EXPECT_FIELD(rec.SlipSweepText, "No");
    EXPECT_FIELD(rec.FilterTypeText, "Err");
    EXPECT_FIELD(rec.PrmTiltText, "No");
    EXPECT_FIELD(rec.ErrorText, "Acquisition Filter Type Error, should be 1, 2 or 3");
    // Text fields take the bytes unchanged; the label alone is trimmed of blanks.
    EXPECT_EQ(rectest::Field(rec.Text405), std::string(80, '\0'));
    EXPECT_EQ(rectest::Field(rec.AcqErrorText), std::string(160, '\0'));
    EXPECT_EQ(rectest::Field(rec.TapeLabel), std::string(16, '\0'));
    // The acquisition-type table is 128 bytes from position 145 and the tail is 245 bytes from 777
    // to 1021; each is shown as two hex digits per byte.
    EXPECT_FIELD(rec.AcqTypeTableHex, std::string(256, '0'));
    EXPECT_FIELD(rec.TailHex, std::string(490, '0'));
}

TEST(Sercel408Extended, CleanHeaderLeavesErrorTextAsPassedIn) {
    const Block b = CleanExtended();
    auto rec = Marked<EXT408REC>();
    // When every check passes, 0 comes back and ErrorText is not written, so whatever the record
    // held there stays.
    EXPECT_EQ(SEGDDECODE408EXTENDEDHEADER(b.data(), &rec), 0);
    EXPECT_UNTOUCHED(rec.ErrorText);
    EXPECT_FIELD(rec.SpreadTypeText, "Generic");
    EXPECT_FIELD(rec.NoiseElimText, "None");
    EXPECT_FIELD(rec.ProcessTypeText, "No operation (raw data)");
    EXPECT_FIELD(rec.FilterTypeText, "0.8 Min");
}

TEST(Sercel408Extended, EachCheckHasItsStatusAndMessage) {
    struct Case {
        int pos;
        std::uint32_t code;
        std::int32_t status;
        const char* message;
    } cases[] = {
        {29, 3, 1, "Source Type Not Correct- should be 0, 1 or 2"},
        {45, 13, 2, "Test Type Not Correct- should be 0 to 12"},
        {61, 3, 3, "Spread Type Not Correct- should be 1 or 2"},
        {77, 9, 4, "Blaster status code not recognised"},
        {89, 2, 5, "Internal Time break flag Error, should be 0 or 1"},
        {93, 2, 6, "Field Prestack flag Error, should be 0 or 1"},
        {97, 5, 7, "Noise elemination flag Error, should be 1,2,3 or 4"},
        {113, 3, 8, "Historic Editing flag Error, should be 1 or 2"},
        {129, 3, 9, "Threshold flag Error, should be 1 or 2"},
        {141, 8, 10, "Process type Error, should be 1 to 7"},
        {593, 2, 11, "Slip Sweep flag Error, should be 0 or 1"},
        {765, 4, 12, "Acquisition Filter Type Error, should be 1, 2 or 3"},
        {773, 2, 13, "PRM Tilt flag Error, should be 0 or 1"},
    };
    for (const auto& c : cases) {
        Block b = CleanExtended();
        b.U32(c.pos, c.code);
        auto rec = Marked<EXT408REC>();
        // Each case starts from the clean block, so only its own check fails and the status is
        // that check's number; the streamed position tells which case failed.
        EXPECT_EQ(SEGDDECODE408EXTENDEDHEADER(b.data(), &rec), c.status) << c.pos;
        EXPECT_FIELD(rec.ErrorText, c.message);
    }
}

TEST(Sercel408Extended, EarlierFailureSurvivesWhenLaterChecksPass) {
    Block b = CleanExtended();
    b.U32(29, 3).U32(77, 9);  // bad source type and blaster status
    auto rec = Marked<EXT408REC>();
    // Source type (check 1) and blaster status (check 4) both fail; 4 is returned because it runs
    // later, and the passing checks after it do not clear it.
    EXPECT_EQ(SEGDDECODE408EXTENDEDHEADER(b.data(), &rec), 4);
    EXPECT_FIELD(rec.ErrorText, "Blaster status code not recognised");
    EXPECT_FIELD(rec.SourceTypeText, "Unknown");
    EXPECT_FIELD(rec.BlasterStatusText1, "Unknown");
    EXPECT_FIELD(rec.BlasterStatusText2, "Unknown");
    EXPECT_FIELD(rec.BlasterStatusText3, "Unknown");

    b.U32(77, 4);
    rec = Marked<EXT408REC>();
    // With blaster code 4 accepted, the source failure is the only one left, so 1 is returned.
    EXPECT_EQ(SEGDDECODE408EXTENDEDHEADER(b.data(), &rec), 1);
    EXPECT_FIELD(rec.ErrorText, "Source Type Not Correct- should be 0, 1 or 2");
    EXPECT_FIELD(rec.BlasterStatusText1, "Fired OK");
    EXPECT_FIELD(rec.BlasterStatusText2, "UH Error");
    EXPECT_FIELD(rec.BlasterStatusText3, "Low Battery");
}

TEST(Sercel408Extended, ValuesAreCutToTheirFields) {
    Block b = CleanExtended();
    b.U32(45, 10)                       // test type 10, compared as text
        .F32(41, 0.25f)                 // time-break window
        .U32(65, 1000000)               // time break, cut to 5 characters
        .U32(145, 0x01020304)           // first acquisition-type entry
        .F32(513, 12345678.0f)          // max of aux maxima
        .Text(525, "  TAPE 07       ")  // tape label, trimmed
        .Text(545, "V4.1\x01")          // software version, bytes unchanged
        .F64(573, 612345.75)            // source easting
        .F32(589, -12.5f)               // source elevation
        .Bytes(777, {0xAB, 0xCD})       // tail
        .Bytes(1021, {0xEE, 0x99});     // byte 1022 is beyond the tail field
    auto rec = Marked<EXT408REC>();
    EXPECT_EQ(SEGDDECODE408EXTENDEDHEADER(b.data(), &rec), 0);
    EXPECT_FIELD(rec.TestTypeText, "Similarity");
    // 0.25 is written without its leading zero.
    EXPECT_FIELD(rec.TbWindow, ".25");
    // 1000000 has seven digits; the field keeps only the first five, so it reads 10000.
    EXPECT_FIELD(rec.TimeBreak, "10000");
    EXPECT_EQ(rectest::Field(rec.AcqTypeTableHex).substr(0, 10), "0102030400");
    // 12345678 is shown in exponent form with six decimals, which rounds it to 1.234568E+07.
    EXPECT_FIELD(rec.MaxOfMaxAux, "1.234568E+07");
    EXPECT_FIELD(rec.TapeLabel, "TAPE 07");
    EXPECT_EQ(rectest::Field(rec.SoftwareVersion),
              std::string("V4.1\x01", 5) + std::string(11, '\0'));
    EXPECT_FIELD(rec.SourceEasting, "612345.75");
    EXPECT_FIELD(rec.SourceElevation, "-12.5");
    const std::string tail = rectest::Field(rec.TailHex);
    EXPECT_EQ(tail.substr(0, 4), "ABCD");
    // The last four hex digits are bytes 1020 and 1021, so 0xEE at 1021 ends the tail and 0x99 at
    // 1022 is left out.
    EXPECT_EQ(tail.substr(486), "00EE");
}

TEST(Sercel408External, HexAndPrintableText) {
    Block b(kExtendedSize);
    // Position 1024 is the block's last byte; its hex sits at characters 2046-2047 of the
    // 2048-digit ExternalHex.
    b.Bytes(1, {'A', 'B', 0x00, 0xFF, 'C', 0x7F, '~', 0x20}).U8(1024, 'Z');
    auto rec = Marked<EXTERNAL408REC>();
    EXPECT_EQ(SEGDDECODE408EXTERNALHEADER(b.data(), &rec), 0);
    const std::string hex = rectest::Field(rec.ExternalHex);
    EXPECT_EQ(hex.substr(0, 16), "414200FF437F7E20");
    EXPECT_EQ(hex.substr(2046), "5A");
    const std::string text = rectest::Field(rec.ExternalText);
    // NUL, 0xFF and 0x7F each become a blank, while printable bytes, including '~' and the blank
    // 0x20, are kept as they are.
    EXPECT_EQ(text.substr(0, 8), "AB  C ~ ");
    EXPECT_EQ(text.substr(8, 1015), std::string(1015, ' '));
    EXPECT_EQ(text.back(), 'Z');
}
