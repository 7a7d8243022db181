// The I/O System Two extended header blocks: every field is a big-endian unsigned count
// (a signed 16-bit value for two fields of ancillary block P2), taken at fixed 1-based
// byte positions.
#include "recorders/block_fields.h"
#include "recorders/io_system_two.h"

namespace varnel {

// Each byte range is read through HeaderBytes::U as an unsigned count in text form. Single bytes
// fill one field each, and the pairs 1-2, 19-20, 21-22, 23-24 and 25-26 are each read as one
// two-byte value. Together the ranges cover bytes 1 to 32 with no gap or overlap. No field is
// checked, so the result is always 0.
std::int32_t DecodeIo2GeneralExtended(Io2Block block, IO2GENEXTREC& r) {
    const HeaderBytes h(block.data());
    SetField(r.Bytes01To02, h.U(1, 2));
    SetField(r.Byte03, h.U(3, 3));
    SetField(r.LineDescriptionCount, h.U(4, 4));
    SetField(r.FollowingBlockCountA, h.U(5, 5));
    SetField(r.FollowingBlockCountB, h.U(6, 6));
    SetField(r.Byte07, h.U(7, 7));
    SetField(r.Byte08, h.U(8, 8));
    SetField(r.Byte09, h.U(9, 9));
    SetField(r.Byte10, h.U(10, 10));
    SetField(r.Byte11, h.U(11, 11));
    SetField(r.Byte12, h.U(12, 12));
    SetField(r.Byte13, h.U(13, 13));
    SetField(r.Byte14, h.U(14, 14));
    SetField(r.Byte15, h.U(15, 15));
    SetField(r.Byte16, h.U(16, 16));
    SetField(r.Byte17, h.U(17, 17));
    SetField(r.Byte18, h.U(18, 18));
    SetField(r.Bytes19To20, h.U(19, 20));
    SetField(r.Bytes21To22, h.U(21, 22));
    SetField(r.Bytes23To24, h.U(23, 24));
    SetField(r.Bytes25To26, h.U(25, 26));
    SetField(r.Byte27, h.U(27, 27));
    SetField(r.Byte28, h.U(28, 28));
    SetField(r.Byte29, h.U(29, 29));
    SetField(r.Byte30, h.U(30, 30));
    SetField(r.Byte31, h.U(31, 31));
    SetField(r.Byte32, h.U(32, 32));
    return 0;
}

// The two 16-byte halves are decoded one after the other. Bytes 1-16 go to the named fields and
// bytes 17-32 to Second01 to Second12. Both halves cover their bytes without gaps, with pairs at
// 3-4, 7-8, 9-10 and 11-12 in the first half.
std::int32_t DecodeIo2LineDescription(Io2Block block, IO2LINEDESCREC& r) {
    const HeaderBytes h(block.data());
    SetField(r.Byte01, h.U(1, 1));
    SetField(r.Byte02, h.U(2, 2));
    SetField(r.Bytes03To04, h.U(3, 4));
    SetField(r.Byte05, h.U(5, 5));
    SetField(r.Byte06, h.U(6, 6));
    SetField(r.Bytes07To08, h.U(7, 8));
    SetField(r.Bytes09To10, h.U(9, 10));
    SetField(r.Bytes11To12, h.U(11, 12));
    SetField(r.Byte13, h.U(13, 13));
    SetField(r.Byte14, h.U(14, 14));
    SetField(r.Byte15, h.U(15, 15));
    SetField(r.Byte16, h.U(16, 16));
    // The second half of the block, bytes 17-32, in the order of the fields' widths.
    SetField(r.Second01, h.U(17, 18));
    SetField(r.Second02, h.U(19, 19));
    SetField(r.Second03, h.U(20, 20));
    SetField(r.Second04, h.U(21, 22));
    SetField(r.Second05, h.U(23, 24));
    SetField(r.Second06, h.U(25, 26));
    SetField(r.Second07, h.U(27, 27));
    SetField(r.Second08, h.U(28, 28));
    SetField(r.Second09, h.U(29, 29));
    SetField(r.Second10, h.U(30, 30));
    SetField(r.Second11, h.U(31, 31));
    SetField(r.Second12, h.U(32, 32));
    return 0;
}

// Only bytes 24, 27-28, 29, 30-31 and 32 are read. Bytes 1-23 and 25-26 of the block give this
// record nothing.
std::int32_t DecodeIo2AncillaryP1(Io2Block block, IO2ANCP1REC& r) {
    const HeaderBytes h(block.data());
    SetField(r.Byte24, h.U(24, 24));
    SetField(r.Bytes27To28, h.U(27, 28));
    SetField(r.Byte29, h.U(29, 29));
    SetField(r.Bytes30To31, h.U(30, 31));
    SetField(r.Byte32, h.U(32, 32));
    return 0;
}

// Bytes 5-6 and 7-8 go through Int16Text instead of U, so a pair with its high bit set reads as
// negative. For example, FF FE gives -2 here, where U would give 65534.
std::int32_t DecodeIo2AncillaryP2(Io2Block block, IO2ANCP2REC& r) {
    const HeaderBytes h(block.data());
    SetField(r.Bytes01To02, h.U(1, 2));
    SetField(r.Byte03, h.U(3, 3));
    SetField(r.Byte04, h.U(4, 4));
    SetField(r.Bytes05To06, Int16Text(h.At(5)));
    SetField(r.Bytes07To08, Int16Text(h.At(7)));
    SetField(r.Byte09, h.U(9, 9));
    SetField(r.Byte10, h.U(10, 10));
    SetField(r.Bytes11To12, h.U(11, 12));
    SetField(r.Byte13, h.U(13, 13));
    SetField(r.Byte14, h.U(14, 14));
    SetField(r.Bytes15To16, h.U(15, 16));
    SetField(r.Bytes17To18, h.U(17, 18));
    SetField(r.Bytes19To20, h.U(19, 20));
    SetField(r.Bytes21To22, h.U(21, 22));
    SetField(r.Bytes23To24, h.U(23, 24));
    SetField(r.Bytes25To26, h.U(25, 26));
    SetField(r.Byte27, h.U(27, 27));
    SetField(r.Byte28, h.U(28, 28));
    SetField(r.Byte29, h.U(29, 29));
    SetField(r.Byte30, h.U(30, 30));
    SetField(r.Byte31, h.U(31, 31));
    SetField(r.Byte32, h.U(32, 32));
    return 0;
}

// Bytes 1 and 2 are single counts. The rest of the block is fifteen consecutive two-byte counts,
// one for each Skip field.
std::int32_t DecodeIo2Skips(Io2Block block, IO2SKIPSREC& r) {
    const HeaderBytes h(block.data());
    SetField(r.Byte01, h.U(1, 1));
    SetField(r.Byte02, h.U(2, 2));
    // Pointers to the fifteen 4-character fields, in record order, so that one loop can fill them
    // without naming each one.
    char(*const skips[])[4] = {&r.Skip01, &r.Skip02, &r.Skip03, &r.Skip04, &r.Skip05,
                               &r.Skip06, &r.Skip07, &r.Skip08, &r.Skip09, &r.Skip10,
                               &r.Skip11, &r.Skip12, &r.Skip13, &r.Skip14, &r.Skip15};
    // first moves on by 2 for each field, so Skip15 reads 3 + 2 x 14 = 31 to 32, ending exactly on
    // the block's last byte.
    int first = 3;
    for (char(*skip)[4] : skips) {
        SetField(*skip, h.U(first, first + 1));
        first += 2;
    }
    // Always 0, because nothing in this block is validated.
    return 0;
}

}  // namespace varnel
