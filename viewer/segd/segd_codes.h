// The code tables of the SEG-D general and trace headers, as data.
#pragma once

#include <cstdint>
#include <string_view>

#include "fields/code_table.h"

namespace varnel {

// Data sample format codes (compared as the field's hex text).
inline constexpr CodeEntry<std::string_view> kFormatTexts[] = {
    {"0015", "20 Bit Binary MUX"},
    {"8015", "20 Bit Binary DeMUX"},
    {"0022", "8 Bit Quaternary MUX"},
    {"8022", "8 Bit Quaternary DeMUX"},
    {"0024", "16 Bit Quaternary MUX"},
    {"8024", "16 Bit Qauternary DeMUX"},
    {"0042", "8 Bit Hexadecimal MUX"},
    {"8042", "8 Bit Hexadecimal DeMUX"},
    {"0044", "16 Bit Hexadecimal MUX"},
    {"8044", "16 Bit Hexadecimal DeMUX"},
    {"0048", "32 Bit Hexadecimal MUX"},
    {"8048", "32 Bit Hexadecimal DeMUX"},
    {"0036", "24 Bit 2's Comp Integer MUX"},
    {"8036", "24 Bit 2's Comp Integer DeMUX"},
    {"0038", "32 Bit 2's Comp Integer MUX"},
    {"8038", "32 Bit 2's Comp Integer DeMUX"},
    {"0058", "32 Bit IEEE MUX"},
    {"8058", "32 Bit IEEE DeMUX"},
};

// The format code of a Sercel VQC-88 field-tester file, which is not a SEG-D record.
inline constexpr std::string_view kVqc88FormatCode = "8765";

// Manufacturer codes (numeric value of the BCD field). Listed codes with an empty name are
// known but unnamed: no warning.
inline constexpr CodeEntry<std::int64_t> kManufacturerNames[] = {
    {1, "Alpine"},
    {2, "Applied Magnetics Corp"},
    {3, "Western Geo"},
    {4, "SIE"},
    {5, "Dyna-Tronics"},
    {6, "Electronic Instrumentation"},
    {7, "Halliburton (Geosource)"},
    {8, "Fortune Electronics"},
    {9, "Geospace"},
    {10, "Leach Corporation"},
    {11, "Metrix Instrument Co."},
    {12, "Redcor Corporation"},
    {13, "Sercel"},
    {14, "SDS"},
    {15, "Halliburton (TI)"},
    {16, "F/N"},
    {17, "GUS"},
    {18, "I/O"},
    {19, "Geco-Prakla"},
    {20, "Fairfield Industries"},
    {21, ""},
    {22, "Geco Prakla"},
    {23, ""},
    {24, ""},
    {25, ""},
    {26, ""},
    {27, ""},
    {28, ""},
    {29, ""},
    {30, ""},
    {31, "Japex"},
    {32, "Halliburton"},
    {33, "Compuseis"},
    {34, "Syntron US"},
    {35, "Syntron Europe"},
    {36, "Opseis"},
    {37, ""},
    {38, ""},
    {39, "Grant Geophysical"},
    {40, "Geo-X"},
    {41, "PGS Inc."},
    {42, "SeaMap UK Ltd."},
    {43, "Hydroscience"},
    {44, "JSC (Russia)"},
    {45, "Fugro"},
    {46, "ProFocus Systems AS"},
    {47, "Optoplan AS"},
    {48, "Wireless Seismic Inc."},
    {49, "AutoSeis"},
    {50, "INOVA Geophysical Inc."},
    {77, "A-G Geophysical"},
};

inline constexpr std::int64_t kSercelManufacturer = 13;

// Sercel recorder models (numeric value of the general constants).
inline constexpr CodeEntry<std::int64_t> kSercelModels[] = {
    {0, "SN388"}, {1, "SN408UL CM408"}, {2, "Seal"}, {3, "SN408UL CM408XL"}, {5, "SN428 CM428XL"},
};

// Base scan interval codes and their sample interval in milliseconds.
inline constexpr CodeEntry<std::string_view> kSampleRateTexts[] = {
    {"04", "0.25"}, {"08", "0.5"}, {"10", "1"}, {"20", "2"}, {"40", "4"},
};

// Record types (numeric value of the nibble).
inline constexpr CodeEntry<std::int64_t> kRecordTypeTexts[] = {
    {2, "Test"},
    {8, "Normal"},
};

// Trace edit codes (the field's text, blanks removed).
inline constexpr CodeEntry<std::string_view> kTraceEditTexts[] = {
    {"0", "No edit applied"},
    {"2", "Muted or dead prior to acquisition"},
    {"3", "Edited by acquisition system"},
};

}  // namespace varnel
