/*
 * Turns a loaded record's decoded header fields into plain values: the shot's calendar date and
 * time, the file number, the source line and point, and a trace's channel set delay. RecordTime
 * only formats what RecordClockOf has checked, so both reject the same headers. The other
 * functions read LoadedFile::Headers and give an empty text or 0 when the block or field they need
 * is missing.
 */
#include "loader/record_facts.h"

#include <cstdio>

#include "fields/record_field.h"
#include "fields/text_rules.h"
#include "loader/header_records.h"

namespace varnel {

bool RecordClockOf(const GH1REC& gh1, RecordClock& out) {
    // Accepts only a trimmed, nonempty run of decimal digits within lo..hi; a sign, an inner blank
    // or a letter rejects the whole clock.
    const auto whole = [](std::string_view field, int lo, int hi, int& value) {
        const std::string text(TrimBlanks(field));
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
        value = std::stoi(text);
        return value >= lo && value <= hi;
    };
    RecordClock c;
    if (!whole(FieldText(gh1.Year), 0, 99, c.Year) ||
        !whole(FieldText(gh1.DayOfYear), 1, 366, c.DayOfYear) ||
        !whole(FieldText(gh1.Hour), 0, 23, c.Hour) ||
        !whole(FieldText(gh1.Minute), 0, 59, c.Minute) ||
        !whole(FieldText(gh1.Second), 0, 60, c.Second))
        return false;
    // Two-digit years pivot at 70: 24 becomes 2024, 85 becomes 1985.
    c.Year += c.Year < 70 ? 2000 : 1900;
    const bool leap = (c.Year % 4 == 0 && c.Year % 100 != 0) || c.Year % 400 == 0;
    // Day 366 is kept only in a leap year; the range check above has already stopped 0 and 367.
    if (c.DayOfYear == 366 && !leap) return false;
    const int lengths[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int day = c.DayOfYear, month = 0;
    while (day > lengths[month]) day -= lengths[month++];
    c.Month = month + 1;
    c.Day = day;
    out = c;
    return true;
}

std::string RecordTime(const GH1REC& gh1) {
    RecordClock c;
    if (!RecordClockOf(gh1, c)) return "";
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", c.Year, c.Month, c.Day,
                  c.Hour, c.Minute, c.Second);
    return text;
}

double RecordFileNumber(const LoadedFile& f) {
    // FFFF in block 1 means the number is held in block 2's expanded field instead.
    if (FieldText(f.Headers.Gh1.FileNumber) == "FFFF")
        return TextValue(f.Headers.Gh2.ExpandedFileNumber);
    return TextValue(f.FileNumberText);
}

std::string SourceLineText(const LoadedFile& f) {
    if (f.Headers.Gh3.empty()) return "";
    return std::string(TrimBlanks(ShownText(FieldText(f.Headers.Gh3[0].SourceLine))));
}

std::string SourcePointText(const LoadedFile& f) {
    if (f.Headers.Gh3.empty()) return "";
    return std::string(TrimBlanks(ShownText(FieldText(f.Headers.Gh3[0].SourcePoint))));
}

double TraceDelayMs(const LoadedFile& f, std::int32_t t) {
    if (t < 1 || static_cast<std::size_t>(t) >= f.TraceInfo.size()) return 0;
    const std::int32_t set = f.TraceInfo[static_cast<std::size_t>(t)].ChannelSet;
    // ChannelSet is 1-based with 0 meaning none, so a valid set indexes ChannelSets at set - 1.
    if (set < 1 || static_cast<std::size_t>(set) > f.Headers.ChannelSets.size()) return 0;
    const std::string hex(TrimBlanks(
        FieldText(f.Headers.ChannelSets[static_cast<std::size_t>(set - 1)].StartTimeHex)));
    if (hex.empty() || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return 0;
    // The descriptor counts in 2 ms units: hex 0A is 10, so 20 ms.
    return 2.0 * static_cast<double>(std::stoul(hex, nullptr, 16));
}

}  // namespace varnel
