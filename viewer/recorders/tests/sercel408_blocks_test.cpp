/*
 * Tests the 408 trace extension decoders for blocks 1 to 7, each turning a 32-byte block into
 * fixed-width text fields and a status, together with the Decode408Block7 and Sercel408SampleScale
 * helpers. Some numbers too wide for their fields are marked with asterisks and others cut. Coded
 * bytes are looked up in tables whose misses give "Unknown" or "Undefined" texts; each miss sets
 * its own status and message, and the last one in byte order is kept, while on a clean block the
 * error text stays markers.
 */
#include "recorders/sercel408_blocks.h"

#include <gtest/gtest.h>

#include "fields/tests/record_testing.h"
#include "varnel/sercel.h"

using rectest::Block;
using rectest::Marked;

namespace {

constexpr int kBlockSize = 32;

// A block 7 whose every code is in its table.
Block CleanBlock7() {
    Block b(kBlockSize);
    // Control unit 01, serial 7 in bytes 2-4, gain 1, filter 1, byte 7 zero, edit status 1, then
    // channel type 1 and process 1: every code a table hit.
    b.Bytes(1, {0x01, 0x00, 0x00, 0x07, 1, 1, 0, 1}).U8(15, 1).U8(16, 1);
    return b;
}

}  // namespace

TEST(Sercel408Block1, ReceiverAndSensorType) {
    Block b(kBlockSize);
    // Bytes 11-15 are the extended line: three integer bytes then two fraction bytes.
    b.U24(1, 300).U24(4, 101).U8(7, 2).U24(8, 2001).Bytes(11, {0, 0, 1, 0x86, 0xA0});
    b.U8(22, 0xAB).U8(32, 0xCD);
    auto rec = Marked<TRACEEXT408B1REC>();
    EXPECT_EQ(SEGDDECODE408TRACEHEADEREXTBLOCK1(b.data(), &rec), 0);
    EXPECT_FIELD(rec.ReceiverLine, "300");
    EXPECT_FIELD(rec.ReceiverPoint, "101");
    EXPECT_FIELD(rec.ReceiverPointIndex, "2");
    EXPECT_FIELD(rec.SamplesPerTrace, "2001");
    EXPECT_FIELD(rec.ExtReceiverLine, "1.52587891");  // 1 + 34464/65536, rounded to fit
    EXPECT_FIELD(rec.SensorTypeCode, "0");
    // Bytes 22-32, eleven of them, form the spare hex.
    EXPECT_FIELD(rec.SpareHex, "AB000000000000000000CD");
    EXPECT_FIELD(rec.SensorTypeText, "Not defined");
    EXPECT_UNTOUCHED(rec.ErrorText);

    struct Case {
        std::uint8_t code;
        std::int32_t status;
        const char* text;
    } cases[] = {
        {8, 0, "Accelerometer, Horizontal, Crossline   "},
        {9, 0, "Accelerometer, Horizontal"},
        {10, 1, "Unknown"},
        {255, 1, "Unknown"},
    };
    for (const auto& c : cases) {
        // Codes 0 to 9 are in the sensor table; 10 and 255 return 1, and above 99 the
        // two-character code field shows "**".
        b.U8(21, c.code);
        rec = Marked<TRACEEXT408B1REC>();
        EXPECT_EQ(SEGDDECODE408TRACEHEADEREXTBLOCK1(b.data(), &rec), c.status) << int(c.code);
        EXPECT_FIELD(rec.SensorTypeText, c.text);
        EXPECT_FIELD(rec.SensorTypeCode, c.code > 99 ? "**" : std::to_string(c.code));
        if (c.status)
            EXPECT_FIELD(rec.ErrorText, "Sensor type code not recognised - should be 0 to 9");
        else
            EXPECT_UNTOUCHED(rec.ErrorText);
    }
}

TEST(Sercel408Block1, SignedLineAndPointAndExtendedNumbers) {
    // FFFFFF in line and point: see the extended numbers, line 1.0 and point 1111.0.
    Block b(kBlockSize);
    // FFFFFF as a 24-bit line or point is -1; samples are 251.
    b.U24(1, 0xFFFFFF).U24(4, 0xFFFFFF).U24(8, 251);
    b.Bytes(11, {0x00, 0x00, 0x01, 0x00, 0x00}).Bytes(16, {0x00, 0x04, 0x57, 0x00, 0x00});
    auto rec = Marked<TRACEEXT408B1REC>();
    EXPECT_EQ(SEGDDECODE408TRACEHEADEREXTBLOCK1(b.data(), &rec), 0);
    EXPECT_FIELD(rec.ReceiverLine, "-1");
    EXPECT_FIELD(rec.ReceiverPoint, "-1");
    EXPECT_FIELD(rec.ExtReceiverLine, "1.0");
    EXPECT_FIELD(rec.ExtReceiverPoint, "1111.0");

    // Numbers too wide for their fields are marked, never cut.
    const struct {
        std::uint32_t line;
        std::uint8_t index;
        std::uint32_t samples;
        const char *lineText, *indexText, *samplesText;
    } cases[] = {
        {999999, 99, 999999, "999999", "99", "999999"},
        {1000000, 100, 1000000, "******", "**", "******"},
        {0x7FFFFF, 255, 0xFFFFFF, "******", "**", "******"},  // 8388607, 16777215
        {0x1000000 - 99999, 0, 0, "-99999", "0", "0"},
        {0x1000000 - 100000, 0, 0, "******", "0", "0"},
        {0x800000, 0, 0, "******", "0", "0"},  // -8388608
    };
    for (const auto& c : cases) {
        // -99999 still fits the six-character line field, -100000 does not; the extended point
        // bytes 80 00 00 40 00 are -8388608 plus 0x4000/65536 = 0.25.
        b.U24(1, c.line).U8(7, c.index).U24(8, c.samples).Bytes(16, {0x80, 0, 0, 0x40, 0});
        rec = Marked<TRACEEXT408B1REC>();
        EXPECT_EQ(SEGDDECODE408TRACEHEADEREXTBLOCK1(b.data(), &rec), 0);
        EXPECT_FIELD(rec.ReceiverLine, c.lineText);
        EXPECT_FIELD(rec.ReceiverPointIndex, c.indexText);
        EXPECT_FIELD(rec.SamplesPerTrace, c.samplesText);
        EXPECT_FIELD(rec.ExtReceiverPoint, "-8388607.8");  // -8388608 + 0.25 to one digit
    }
}

TEST(Sercel408Blocks, PositionAndTestBlocks) {
    Block b2(kBlockSize);
    // Byte 21 gives sensor type number 2, and the spare hex starts at byte 22.
    b2.F64(1, 512345.5).F64(9, 6543210.25).F32(17, 123.5f).U8(21, 2).U8(22, 0x5A);
    auto r2 = Marked<TRACEEXT408B2REC>();
    EXPECT_EQ(SEGDDECODE408TRACEHEADEREXTBLOCK2(b2.data(), &r2), 0);
    EXPECT_FIELD(r2.ReceiverEasting, "512345.5");
    EXPECT_FIELD(r2.ReceiverNorthing, "6543210.25");
    EXPECT_FIELD(r2.ReceiverElevation, "123.5");
    EXPECT_FIELD(r2.SensorTypeNumber, "2");
    EXPECT_FIELD(r2.SpareHex, "5A00000000000000000000");

    Block b3(kBlockSize);
    // Error bytes 21 and 22 read "No" for 0 and "Yes" for 3; spare bytes are 23-32.
    b3.F32(9, 1234.567f).F32(17, 0.5f).U8(21, 0).U8(22, 3).U8(32, 0xFF);
    auto r3 = Marked<TRACEEXT408B3REC>();
    EXPECT_EQ(SEGDDECODE408TRACEHEADEREXTBLOCK3(b3.data(), &r3), 0);
    EXPECT_FIELD(r3.ResistanceValue, "1234.5");  // "1234.567" cut to 6 characters
    EXPECT_FIELD(r3.TiltValue, ".5");
    EXPECT_FIELD(r3.SpareHex, "000000000000000000FF");
    EXPECT_FIELD(r3.ResistanceErrorText, "No");
    EXPECT_FIELD(r3.TiltErrorText, "Yes");

    Block b4(kBlockSize);
    // Capacitance error 1 reads "Yes"; the spare starts at byte 27 and runs six bytes.
    b4.F32(21, 3.0f).U8(25, 1).U8(26, 0).U8(27, 0x12);
    auto r4 = Marked<TRACEEXT408B4REC>();
    EXPECT_EQ(SEGDDECODE408TRACEHEADEREXTBLOCK4(b4.data(), &r4), 0);
    EXPECT_FIELD(r4.CutoffValue, "3");
    EXPECT_FIELD(r4.SpareHex, "120000000000");
    EXPECT_FIELD(r4.CapacitanceErrorText, "Yes");
    EXPECT_FIELD(r4.CutoffErrorText, "No");

    Block b5(kBlockSize);
    // Spare one covers bytes 9-24 and spare two bytes 26-32, around the leakage error byte 25.
    b5.F32(5, -2.5f).U8(9, 0x11).U8(25, 0).U8(26, 0x22);
    auto r5 = Marked<TRACEEXT408B5REC>();
    EXPECT_EQ(SEGDDECODE408TRACEHEADEREXTBLOCK5(b5.data(), &r5), 0);
    EXPECT_FIELD(r5.LeakageValue, "-2.5");
    EXPECT_FIELD(r5.SpareHex1, "11000000000000000000000000000000");
    EXPECT_FIELD(r5.SpareHex2, "22000000000000");
    EXPECT_FIELD(r5.LeakageErrorText, "No");
}

TEST(Sercel408Block6, UnitAssemblyAndFduTables) {
    struct Case {
        std::uint8_t unit, assembly, fdu, channelType;
        std::int32_t status;
        const char *unitText, *assemblyText, *fduText, *channelText, *message;
    } cases[] = {
        {0x1C, 0x0A, 0x22, 0, 0, "DSU", "String of 0A FDU", "DSU3-428", "Geophone", nullptr},
        {0x01, 0x10, 0x10, 1, 0, "FDU", "String of 10 FDU", "DSU1-408", "Hydrophone", nullptr},
        {0x20, 0xE0, 0x21, 7, 0, "VE464 Pilot", "FDU2S", "DSU1-428", "Hydrophone", nullptr},
        {0x05, 0x20, 0x01, 0, 1, "Unknown", "ALS", "FDU1", "Geophone",
         "Recording Unit Type Not Recognised - should be 00, 01, 02 or 1C"},
        {0x05, 0x11, 0x01, 0, 2, "Unknown", "Unknown", "FDU1", "Geophone",
         "Assembly Type Not Recognised"},
        {0x05, 0x11, 0x08, 0, 3, "Unknown", "Unknown", "Unknown", "Geophone",
         "FDU Type Not Recognised"},
    };
    // The assembly field is 16 characters wide: "String of 0A FDUs" keeps its first 16.
    for (const auto& c : cases) {
        Block b(kBlockSize);
        // Unit type is byte 1, serial bytes 2-4, assembly byte 9, FDU byte 17, channel type byte
        // 18, sensitivity the float at 21.
        b.U8(1, c.unit).U24(2, 123456).U8(5, 3).U8(9, c.assembly).U8(17, c.fdu);
        b.U8(18, c.channelType).F32(21, 20.0f);
        auto rec = Marked<TRACEEXT408B6REC>();
        // Unit, assembly and FDU misses return 1, 2 and 3; the last row misses all three and
        // returns the FDU's 3. Channel type 0 reads Geophone, 1 and 7 Hydrophone.
        EXPECT_EQ(SEGDDECODE408TRACEHEADEREXTBLOCK6(b.data(), &rec), c.status) << int(c.unit);
        EXPECT_FIELD(rec.UnitSerial, "123456");
        EXPECT_FIELD(rec.SensorSensitivity, "20");
        EXPECT_FIELD(rec.UnitTypeText, c.unitText);
        EXPECT_FIELD(rec.AssemblyTypeText, c.assemblyText);
        EXPECT_FIELD(rec.FduTypeText, c.fduText);
        EXPECT_FIELD(rec.ChannelTypeText, c.channelText);
        if (c.message)
            EXPECT_FIELD(rec.ErrorText, c.message);
        else
            EXPECT_UNTOUCHED(rec.ErrorText);
    }
}

TEST(Sercel408Block7, CodeTablesAndLastFailure) {
    auto rec = Marked<TRACEEXT408B7REC>();
    Block b = CleanBlock7();
    // The spare hex covers bytes 29-32.
    b.F32(9, 0.5f).F32(17, 1.5e6f).U32(21, 1234).U32(25, 3).U8(29, 0x9F);
    EXPECT_EQ(SEGDDECODE408TRACEHEADEREXTBLOCK7(b.data(), &rec), 0);
    EXPECT_FIELD(rec.ControlUnitTypeCode, "01");
    EXPECT_FIELD(rec.ControlUnitSerial, "7");
    EXPECT_FIELD(rec.SampleToMv, ".5");
    EXPECT_FIELD(rec.TraceMaxValue, "1500000");
    EXPECT_FIELD(rec.TraceMaxTime, "1234");
    EXPECT_FIELD(rec.Spare29Hex, "9F000000");
    EXPECT_FIELD(rec.ControlUnitText, "LCI408");
    // Gain code 1 fills three texts; the second is empty for it.
    EXPECT_FIELD(rec.GainText1, "0dB (1600mV Max Input)");
    EXPECT_FIELD(rec.GainText2, "");
    EXPECT_FIELD(rec.GainText3, "High Full Scale");
    EXPECT_FIELD(rec.FilterText, "0.8FN Minimum Phase");
    EXPECT_FIELD(rec.EditStatusText, "Dead");
    EXPECT_FIELD(rec.ChannelTypeText, "Seis");
    EXPECT_FIELD(rec.ChannelProcessText, "Raw data");
    EXPECT_UNTOUCHED(rec.ErrorText);

    struct Case {
        std::initializer_list<std::pair<int, std::uint8_t>> bytes;
        std::int32_t status;
        const char* message;
    } cases[] = {
        {{{1, 0x07}}, 1, "Control Unit Code Not Recognised"},
        {{{5, 6}}, 2, "Channel Gain Scale Code Not Recognised should be 1 to 5"},
        {{{6, 4}}, 3, "Channel Filter Code Not Recognised  - should be 1, 2 or 3"},
        {{{8, 4}}, 4, "Channel Edit Status Code Not Recognised - should be 0, 1, 2 or 3"},
        {{{15, 2}}, 5, "Channel Type ID Code Not Recognised - should be 1 or 9"},
        {{{15, 2}, {16, 7}}, 6, "Channel Process Code Not Recognised - should be 1 to 6"},
        {{{1, 0x07}, {8, 4}},
         4,
         "Channel Edit Status Code Not Recognised - should be 0, 1, 2 or 3"},
        {{{6, 201}}, 3, "Channel Filter Code Not Recognised  - should be 1, 2 or 3"},
    };
    // Statuses 1 to 6 follow byte order: with control unit and edit status both missing, edit
    // status's 4 and message replace control unit's 1, and process 7 after a bad channel type
    // gives 6.
    for (const auto& c : cases) {
        Block bad = CleanBlock7();
        for (const auto& [pos, v] : c.bytes) bad.U8(pos, v);
        rec = Marked<TRACEEXT408B7REC>();
        EXPECT_EQ(SEGDDECODE408TRACEHEADEREXTBLOCK7(bad.data(), &rec), c.status) << c.message;
        EXPECT_FIELD(rec.ErrorText, c.message);
    }

    // The failing tables show their miss texts; the 4-character type field keeps "Unde".
    Block bad = CleanBlock7();
    // Control unit, gain and channel type all miss; the channel type's 5 is returned.
    bad.U8(1, 0x07).U8(5, 6).U8(15, 2);
    rec = Marked<TRACEEXT408B7REC>();
    EXPECT_EQ(SEGDDECODE408TRACEHEADEREXTBLOCK7(bad.data(), &rec), 5);
    EXPECT_FIELD(rec.ControlUnitText, "Unknown");
    EXPECT_FIELD(rec.GainText1, "Undefined");
    EXPECT_FIELD(rec.GainText2, "Undefined");
    EXPECT_FIELD(rec.GainText3, "Undefined");
    EXPECT_FIELD(rec.ChannelTypeText, "Unde");
}

TEST(Sercel408Block7, ChannelTypeByteAndUneditedTraces) {
    // The whole byte in hex; the type from its low four bits.
    const struct {
        std::uint8_t byte;
        const char *id, *type;
        std::int32_t status;
    } cases[] = {
        {0x01, "01", "Seis", 0}, {0x09, "09", "Aux", 0},  {0x81, "81", "Seis", 0},
        {0x89, "89", "Aux", 0},  {0x02, "02", "Unde", 5}, {0x82, "82", "Unde", 5},
        {0x90, "90", "Unde", 5},
    };
    for (const auto& c : cases) {
        Block b = CleanBlock7();
        // ChannelTypeId shows the whole byte as two hex digits; the low nibble picks Seis (1) or
        // Aux (9), so 0x81 and 0x89 pass while 0x90, low nibble 0, misses.
        b.U8(15, c.byte);
        auto rec = Marked<TRACEEXT408B7REC>();
        EXPECT_EQ(SEGDDECODE408TRACEHEADEREXTBLOCK7(b.data(), &rec), c.status) << c.id;
        EXPECT_FIELD(rec.ChannelTypeId, c.id);
        EXPECT_FIELD(rec.ChannelTypeText, c.type);
        if (c.status == 0) {
            EXPECT_UNTOUCHED(rec.ErrorText) << c.id;
        }
    }

    // Edit status 0: an unedited trace, no error.
    Block b = CleanBlock7();
    b.U8(8, 0).U8(15, 0x81);
    auto rec = Marked<TRACEEXT408B7REC>();
    EXPECT_EQ(SEGDDECODE408TRACEHEADEREXTBLOCK7(b.data(), &rec), 0);
    EXPECT_FIELD(rec.EditStatusCode, "0");
    EXPECT_FIELD(rec.EditStatusText, "Not edited");
    EXPECT_UNTOUCHED(rec.ErrorText);

    // A code of three digits in a 2-character field is marked, and looked up by its byte
    // (the marks read as 0 would be "Not edited").
    b.U8(8, 200);
    rec = Marked<TRACEEXT408B7REC>();
    EXPECT_EQ(SEGDDECODE408TRACEHEADEREXTBLOCK7(b.data(), &rec), 4);
    EXPECT_FIELD(rec.EditStatusCode, "**");
    EXPECT_FIELD(rec.EditStatusText, "Undefined");
}

TEST(Sercel408Block7, ZeroConversionFactorTakesTheGainDefault) {
    struct Case {
        std::uint8_t gain;
        std::uint32_t factorBits;
        const char* text;
    } cases[] = {
        {2, 0x00000000, "0.00006742"}, {1, 0x00000000, "0.0002697"},
        {3, 0x80000000, "0.0002697"},   // -0
        {2, 0x7FC00000, "0.00006742"},  // NaN reads back as 0
        {2, 0x3F800000, "1"},
    };
    for (const auto& c : cases) {
        Block b = CleanBlock7();
        // The factor is written as raw bits: 0, -0 and NaN all fall back to the gain default, gain
        // 3 sharing gain 1's; 0x3F800000 is 1.0 and is kept.
        b.U8(5, c.gain).U32(9, c.factorBits);
        auto rec = Marked<TRACEEXT408B7REC>();
        varnel::Decode408Block7(b.data(), rec);
        EXPECT_FIELD(rec.SampleToMv, c.text);
    }

    Block b = CleanBlock7();
    b.U8(5, 2);
    auto rec = Marked<TRACEEXT408B7REC>();
    varnel::Decode408Block7(b.data(), rec);
    // The scale is the reciprocal of the factor: for the gain 2 default 0.00006742 it is about
    // 14832.
    EXPECT_FLOAT_EQ(varnel::Sercel408SampleScale(rec), static_cast<float>(1 / 0.00006742));
    b.U32(9, 0x00000001);  // the smallest subnormal: its reciprocal is not finite
    // Decoding again into the same record; with no finite reciprocal the scale falls back to 1.
    varnel::Decode408Block7(b.data(), rec);
    EXPECT_EQ(varnel::Sercel408SampleScale(rec), 1.0f);
}
