// The exported C entry points of the field converters.
#include <string>

#include "fields/field_convert.h"
#include "fields/record_field.h"
#include "varnel/fields.h"

using namespace varnel;

namespace {

// A zero or negative count becomes 0, so the converter reads no bytes.
std::size_t Count(std::int32_t n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }
// A null count pointer counts as zero.
std::size_t Count(const std::int32_t* n) { return n ? Count(*n) : 0; }

// The order text of BCD2STRINGD with its blanks removed.
std::string WithoutBlanks(const char* text) {
    std::string s;
    // A null order text gives an empty string.
    for (const char* p = text; p && *p; ++p)
        if (*p != ' ') s += *p;
    return s;
}

// A null byte pointer is refused as the decoders refuse a null block: -1, and empty text
// where there is room for it.
int32_t Refused(char* out, int32_t outSize) {
    CopyOut("", out, outSize);
    return -1;
}

}  // namespace

extern "C" {

// Each entry point refuses null bytes and otherwise returns whatever CopyOut returns for the
// converted text.
int32_t BCD2STRINGA(const uint8_t* bytes, int32_t count, char* out, int32_t outSize) {
    if (bytes == nullptr) return Refused(out, outSize);
    return CopyOut(HexText(bytes, Count(count)), out, outSize);
}

int32_t BCD2STRINGAD(const uint8_t* bytes, int32_t count, char* out, int32_t outSize) {
    if (bytes == nullptr) return Refused(out, outSize);
    return CopyOut(HexNumberText(bytes, Count(count)), out, outSize);
}

int32_t bcd2string(const uint8_t* bytes, const int32_t* count, char* out, int32_t outSize) {
    if (bytes == nullptr) return Refused(out, outSize);
    return CopyOut(NibbleNumbers(bytes, Count(count)), out, outSize);
}

int32_t BCD2STRINGD(const uint8_t* bytes, const int32_t* count, const char* order, char* out,
                    int32_t outSize) {
    if (bytes == nullptr) return Refused(out, outSize);
    const std::size_t n = Count(count);
    // The bytes are copied first, so reversing them leaves the caller's buffer as it was.
    std::string ordered(bytes, bytes + n);
    // An order text of "1", blanks ignored (so " 1 " also matches), reverses the bytes before the
    // hex conversion: {0x12, 0x34} is read as 0x3412.
    if (WithoutBlanks(order) == "1") ordered.assign(ordered.rbegin(), ordered.rend());
    return CopyOut(HexNumberText(reinterpret_cast<const std::uint8_t*>(ordered.data()), n), out,
                   outSize);
}

int32_t CFBIN(const uint8_t* bytes, int32_t count, char* out, int32_t outSize) {
    if (bytes == nullptr) return Refused(out, outSize);
    return CopyOut(UnsignedText(bytes, Count(count)), out, outSize);
}

int32_t CFBINLONG(const uint8_t* bytes, int32_t count) {
    // The value is returned directly; -1 for null bytes cannot be confused with a result, because
    // UnsignedLong never returns a negative number.
    return bytes == nullptr ? -1 : UnsignedLong(bytes, Count(count));
}

int32_t CFBINP(const uint8_t* bytes, int32_t count, char* out, int32_t outSize) {
    if (bytes == nullptr) return Refused(out, outSize);
    return CopyOut(IntFractionText(bytes, Count(count)), out, outSize);
}

int32_t REVNUM(const uint8_t* bytes, char* out, int32_t outSize) {
    if (bytes == nullptr) return Refused(out, outSize);
    return CopyOut(RevisionText(bytes), out, outSize);
}

int32_t BIGSINGLE(const uint8_t* bytes, char* out, int32_t outSize) {
    if (bytes == nullptr) return Refused(out, outSize);
    return CopyOut(SingleText(bytes), out, outSize);
}

int32_t BIGINTEGER(const uint8_t* bytes, char* out, int32_t outSize) {
    if (bytes == nullptr) return Refused(out, outSize);
    return CopyOut(Int16Text(bytes), out, outSize);
}

int32_t BIGDOUBLE(const uint8_t* bytes, char* out, int32_t outSize) {
    if (bytes == nullptr) return Refused(out, outSize);
    return CopyOut(DoubleText(bytes), out, outSize);
}

int32_t datefromjulian(const int16_t* year, const int16_t* day, char* out, int32_t outSize) {
    // A null year or day pointer reads as 0.
    return CopyOut(DateFromJulian(year ? *year : 0, day ? *day : 0), out, outSize);
}

int32_t getmonth(const int16_t* month, char* out, int32_t outSize) {
    // A null month pointer reads as 0, which MonthName turns into "bad".
    return CopyOut(MonthName(month ? *month : 0), out, outSize);
}

}  // extern "C"
