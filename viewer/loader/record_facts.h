// Facts of a record that the `info` document, the record scan, the SEG-Y export and the
// Python package all state: the shot's date and time as general header block 1 holds it (checked),
// the file number, the source line and point, and each channel set's delay.
#pragma once

#include <string>

#include "loader/loaded_file.h"
#include "varnel/segd.h"

namespace varnel {

struct RecordClock {
    int Year = 0;       // four digits; two-digit years below 70 are 20xx
    int DayOfYear = 0;  // 1 ... 366
    int Month = 0;      // 1 ... 12
    int Day = 0;        // of the month
    int Hour = 0, Minute = 0, Second = 0;
};

// False when the header holds no valid date and time (blank, not digits, out of range).
bool RecordClockOf(const GH1REC& gh1, RecordClock& out);

// ISO 8601 (2024-06-06T10:42:07), or empty when the header holds no valid one.
std::string RecordTime(const GH1REC& gh1);

// The file number, from block 2's expanded number when block 1 holds FFFF.
double RecordFileNumber(const LoadedFile& f);

// General header block 3's source line and point as shown (blanks trimmed); empty when
// the record has no block 3 or the field is blank.
std::string SourceLineText(const LoadedFile& f);
std::string SourcePointText(const LoadedFile& f);

// The start time of trace `t`'s channel set in milliseconds (its descriptor's start time,
// in units of 2 ms); 0 for a trace without a channel set descriptor.
double TraceDelayMs(const LoadedFile& f, std::int32_t t);

}  // namespace varnel
