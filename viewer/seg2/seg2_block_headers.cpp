// The binary parts of the SEG-2 file descriptor block (bytes 0-13) and of a trace
// descriptor block (bytes 0-12). Multi-byte integers follow the file's byte order, which
// the file descriptor's block identifier shows.
#include <array>
#include <string>

#include "fields/code_table.h"
#include "fields/field_convert.h"
#include "fields/record_field.h"
#include "fields/text_rules.h"
#include "varnel/seg2.h"

using namespace varnel;

namespace {

// The file descriptor identifier 3A55 as the file stores it, and the byte order it shows.
constexpr CodeEntry<std::string_view> kByteOrders[] = {
    {"553A", "PC"},
    {"3A55", "UNIX"},
};

constexpr CodeEntry<int> kDataFormats[] = {
    {1, "16 Bit Fixed Point"},           {2, "32 Bit Fixed Point"},
    {3, "20 Bit Floating Point"},        {4, "32 Bit Floating Point (IEEE)"},
    {5, "64 Bit Floating Point (IEEE)"},
};

// The N bytes of a field, most significant first.
template <std::size_t N>
std::array<std::uint8_t, N> Ordered(const std::uint8_t* p, bool littleEndian) {
    std::array<std::uint8_t, N> b;
    for (std::size_t i = 0; i < N; ++i) b[i] = littleEndian ? p[N - 1 - i] : p[i];
    return b;
}

template <std::size_t N>
std::string Hex(const std::uint8_t* p, bool littleEndian) {
    return HexText(Ordered<N>(p, littleEndian).data(), N);
}

template <std::size_t N>
std::string Decimal(const std::uint8_t* p, bool littleEndian) {
    return HexNumberText(Ordered<N>(p, littleEndian).data(), N);
}

// The character whose code a decoded 2-character field holds.
template <std::size_t N>
char CharOfCode(const char (&field)[N]) {
    return static_cast<char>(CodeNumber(TextValue(field)));
}

}  // namespace

extern "C" {

int32_t DECODESEG2FILEHEADER(const uint8_t* block, SEG2FILEHEADERREC* rec) {
    if (!block || !rec) return -1;
    SEG2FILEHEADERREC& r = *rec;
    SetField(r.BlockId, HexText(block, 2));
    const std::string_view* order = FindCode(kByteOrders, FieldText(r.BlockId));
    if (!order) return SetStatus(r, -1, "Not a SEG 2 File");
    const bool little = *order == "PC";
    SetField(r.ByteOrder, *order);
    SetField(r.ByteOrderSign, little ? "1" : "-");

    SetField(r.RevisionNumber, Hex<2>(block + 2, little));
    SetField(r.TracePointerBlockSize, Decimal<2>(block + 4, little));
    SetField(r.TraceCount, Decimal<2>(block + 6, little));
    SetField(r.StringTermSize, Decimal<1>(block + 8, little));
    SetField(r.StringTermChar1, Decimal<1>(block + 9, little));
    SetField(r.StringTermChar2, Decimal<1>(block + 10, little));
    SetField(r.LineTermSize, Decimal<1>(block + 11, little));
    SetField(r.LineTermChar1, Decimal<1>(block + 12, little));
    SetField(r.LineTermChar2, Decimal<1>(block + 13, little));

    // Taken back from the decoded text fields, as the other fields of a record are.
    const char stringTerm[] = {CharOfCode(r.StringTermChar1), CharOfCode(r.StringTermChar2)};
    const char lineTerm[] = {CharOfCode(r.LineTermChar1), CharOfCode(r.LineTermChar2)};
    SetField(r.StringTerminator, std::string_view(stringTerm, 2));
    SetField(r.LineTerminator, std::string_view(lineTerm, 2));
    return 0;
}

int32_t DECODESEG2TRACEHEADER(const uint8_t* block, const char* byteOrderSign,
                              SEG2TRACEHEADERREC* rec) {
    if (!block || !rec) return -1;
    SEG2TRACEHEADERREC& r = *rec;
    // Only the first character counts, so a record's unterminated 1-character field works.
    const bool little = byteOrderSign && byteOrderSign[0] == '1';
    SetField(r.BlockId, Hex<2>(block, little));
    if (FieldText(r.BlockId) != "4422")
        return SetStatus(r, -1,
                         "Invalid Trace Descriptor - Should Be 4422, But Got " +
                             std::string(r.BlockId, sizeof r.BlockId));

    SetField(r.BlockSize, Decimal<2>(block + 2, little));
    SetField(r.DataBlockSize, Decimal<4>(block + 4, little));
    SetField(r.SampleCount, Decimal<4>(block + 8, little));
    SetField(r.FormatCode, Decimal<1>(block + 12, little));
    const std::string_view* format = FindCode(kDataFormats, int{block[12]});
    SetField(r.FormatText, format ? *format : "Unknown Format");
    if (!format)
        return SetStatus(r, -1,
                         "Unknown Data Block Numeric Format - " +
                             std::string(r.FormatCode, sizeof r.FormatCode));
    return 0;
}

}  // extern "C"
