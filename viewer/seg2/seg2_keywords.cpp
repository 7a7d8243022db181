// The keyword strings of SEG-2 file and trace descriptor blocks: each string that names a
// keyword gives that keyword's field its value. The strings are found by their length chain
// (seg2_strings.h); a block that does not show that layout is split at every occurrence of
// the string terminator instead, where binary parts of the block (the fixed part, the 2-byte
// string lengths) fall into pieces of their own or stand in front of a keyword.
#include <cstddef>
#include <string_view>

#include "fields/code_table.h"
#include "fields/record_field.h"
#include "fields/text_rules.h"
#include "seg2/seg2_strings.h"
#include "varnel/seg2.h"

using namespace varnel;

namespace {

enum class Value : std::uint8_t {
    Text,  // the rest of the string after the keyword and one separator character
    // As Text, but only when the keyword opens the string: RECEIVER and SOURCE are common
    // words in other strings' values (a NOTE, a SOURCE_GEOMETRY text).
    OpeningText,
    ThreeNumbers,  // three blank-separated values into three consecutive fields
};

// Where a keyword's value goes in its record.
struct KeywordField {
    std::uint16_t pos;
    std::uint16_t width;
    Value value = Value::Text;
};

#define VARNEL_KEYWORD(rec, field, ...) \
    KeywordField { offsetof(rec, field), sizeof(rec::field), __VA_ARGS__ }

// Keywords in the order they are tried: the first that a piece names wins.
constexpr CodeEntry<KeywordField> kFileKeywords[] = {
    {VARNEL_KEYWORD(SEG2FILEDESCREC, AcquisitionDate), "ACQUISITION_DATE"},
    {VARNEL_KEYWORD(SEG2FILEDESCREC, AcquisitionTime), "ACQUISITION_TIME"},
    {VARNEL_KEYWORD(SEG2FILEDESCREC, Client), "CLIENT"},
    {VARNEL_KEYWORD(SEG2FILEDESCREC, Company), "COMPANY"},
    {VARNEL_KEYWORD(SEG2FILEDESCREC, GeneralConstant), "GENERAL_CONSTANT"},
    {VARNEL_KEYWORD(SEG2FILEDESCREC, Instrument), "INSTRUMENT"},
    {VARNEL_KEYWORD(SEG2FILEDESCREC, JobId), "JOB_ID"},
    {VARNEL_KEYWORD(SEG2FILEDESCREC, Observer), "OBSERVER"},
    {VARNEL_KEYWORD(SEG2FILEDESCREC, ProcessingDate), "PROCESSING_DATE"},
    {VARNEL_KEYWORD(SEG2FILEDESCREC, ProcessingTime), "PROCESSING_TIME"},
    {VARNEL_KEYWORD(SEG2FILEDESCREC, TraceSort), "TRACE_SORT"},
    {VARNEL_KEYWORD(SEG2FILEDESCREC, Units), "UNITS"},
    {VARNEL_KEYWORD(SEG2FILEDESCREC, Note), "NOTE"},
};

// DIGITAL_BAND_REJECT_FILTER is tried before the BAND_REJECT_FILTER it contains.
constexpr CodeEntry<KeywordField> kTraceKeywords[] = {
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, AliasFilter), "ALIAS_FILTER"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, AmplitudeRecovery), "AMPLITUDE_RECOVERY"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, DigitalBandRejectFilter), "DIGITAL_BAND_REJECT_FILTER"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, BandRejectFilter), "BAND_REJECT_FILTER"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, CdpNumber), "CDP_NUMBER"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, CdpTrace), "CDP_TRACE"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, ChannelNumber), "CHANNEL_NUMBER"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, Datum), "DATUM"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, Delay), "DELAY"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, DescalingFactor), "DESCALING_FACTOR"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, DigitalHighCutFilter), "DIGITAL_HIGH_CUT_FILTER"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, DigitalLowCutFilter), "DIGITAL_LOW_CUT_FILTER"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, EndOfGroup), "END_OF_GROUP"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, FixedGain), "FIXED_GAIN"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, HighCutFilter), "HIGH_CUT_FILTER"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, LineId), "LINE_ID"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, LowCutFilter), "LOW_CUT_FILTER"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, NotchFrequency), "NOTCH_FREQUENCY"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, Polarity), "POLARITY"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, RawRecord), "RAW_RECORD"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, Receiver, Value::OpeningText), "RECEIVER"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, ReceiverGeometry), "RECEIVER_GEOMETRY"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, ReceiverLocationX, Value::ThreeNumbers), "RECEIVER_LOCATION"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, ReceiverSpecs), "RECEIVER_SPECS"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, ReceiverStationNumber), "RECEIVER_STATION_NUMBER"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, SampleInterval), "SAMPLE_INTERVAL"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, ShotSequenceNumber), "SHOT_SEQUENCE_NUMBER"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, Skew), "SKEW"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, Source, Value::OpeningText), "SOURCE"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, SourceGeometry), "SOURCE_GEOMETRY"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, SourceLocationX, Value::ThreeNumbers), "SOURCE_LOCATION"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, SourceStationNumber), "SOURCE_STATION_NUMBER"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, Stack), "STACK"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, StaticCorrections), "STATIC_CORRECTIONS"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, TraceType), "TRACE_TYPE"},
    {VARNEL_KEYWORD(SEG2TRACEDESCREC, Note), "NOTE"},
};

#undef VARNEL_KEYWORD

// The three location values fill three consecutive fields of equal width.
static_assert(offsetof(SEG2TRACEDESCREC, ReceiverLocationZ) ==
              offsetof(SEG2TRACEDESCREC, ReceiverLocationX) + 2 * 15);
static_assert(offsetof(SEG2TRACEDESCREC, SourceLocationZ) ==
              offsetof(SEG2TRACEDESCREC, SourceLocationX) + 2 * 15);

// A piece of the block that may name a keyword: a string of the chain, or a stretch
// between two terminators, which may begin with up to `lengthBytes` bytes of the string's
// binary length.
struct Piece {
    std::string_view text;
    std::size_t lengthBytes;
};

// What a split piece may hold in front of its keyword: the string's 2-byte length.
constexpr std::size_t kLengthBytes = 2;

bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Where `word` stands in `text` as a whole word (so ACQUISITION_TIME_UTC does not name
// ACQUISITION_TIME), or npos. The first `lead` bytes may be anything.
std::size_t WordAt(std::string_view text, std::string_view word, std::size_t lead) {
    for (std::size_t at = text.find(word); at != std::string_view::npos;
         at = text.find(word, at + 1)) {
        const std::size_t end = at + word.size();
        const bool startsWord = at <= lead || !IsWordChar(text[at - 1]);
        const bool endsWord = end == text.size() || !IsWordChar(text[end]);
        if (startsWord && endsWord) return at;
    }
    return std::string_view::npos;
}

bool Names(const Piece& piece, const CodeEntry<KeywordField>& keyword) {
    const std::size_t at = WordAt(piece.text, keyword.text, piece.lengthBytes);
    if (keyword.code.value == Value::OpeningText) return at <= piece.lengthBytes;
    return at != std::string_view::npos;
}

std::string_view After(std::string_view text, std::size_t start) {
    return start < text.size() ? text.substr(start) : std::string_view();
}

// The value is what follows the keyword and one separator character; length bytes in
// front of the keyword are passed over. A keyword standing further in, behind other text,
// is read as if it opened the piece: its value is the piece without its first
// keyword-length-plus-one characters.
std::string_view ValueOf(const Piece& piece, std::string_view keyword) {
    const std::size_t at = WordAt(piece.text, keyword, piece.lengthBytes);
    const std::size_t from = at <= piece.lengthBytes ? at : 0;
    return After(piece.text, from + keyword.size() + 1);
}

// Three blank-separated values after the keyword; missing ones are empty.
void SetThreeValues(char* field, std::size_t width, std::string_view piece) {
    std::string_view rest = piece;
    for (int i = 0; i < 3; ++i) {
        const std::size_t blank = rest.find(' ');
        rest = blank == std::string_view::npos ? std::string_view()
                                               : TrimBlanks(rest.substr(blank + 1));
        SetField(field + i * width, width, rest.substr(0, rest.find(' ')));
    }
}

// Fills a record from the pieces it is given, keyword by keyword.
template <std::size_t N>
class KeywordFiller {
  public:
    KeywordFiller(char* record, const CodeEntry<KeywordField> (&table)[N])
        : base_(record), table_(table) {}

    void operator()(const Piece& piece) {
        if (piece.text.empty()) return;  // runs of NUL padding
        const auto* keyword =
            FindEntry(table_, [&piece](const auto& k) { return Names(piece, k); });
        if (!keyword) return;
        const KeywordField& f = keyword->code;
        if (f.value == Value::ThreeNumbers)
            SetThreeValues(base_ + f.pos, f.width, piece.text);
        else
            SetField(base_ + f.pos, f.width, ValueOf(piece, keyword->text));
        ++filled_;
    }

    std::size_t filled() const { return filled_; }

    // Whether a keyword stands anywhere in the text as a whole word.
    bool AnyKeywordIn(std::string_view text) const {
        for (const auto& k : table_)
            if (WordAt(text, k.text, 0) != std::string_view::npos) return true;
        return false;
    }

  private:
    char* base_;
    const CodeEntry<KeywordField> (&table_)[N];
    std::size_t filled_ = 0;
};

// The old way, for blocks without a usable chain: every piece that a separator ends, from
// the block's third byte on. Returns where the unread rest begins: what follows the last
// separator (all of the text when there is no separator).
template <typename Filler>
std::size_t SplitAtSeparators(std::string_view text, std::string_view sep, Filler& fill) {
    if (sep.empty()) return 0;
    std::size_t start = 0;
    for (std::size_t end = text.find(sep); end != std::string_view::npos;
         start = end + sep.size(), end = text.find(sep, start))
        fill(Piece{text.substr(start, end - start), kLengthBytes});
    return start;
}

template <typename Rec, std::size_t N>
int32_t DecodeKeywords(const uint8_t* block, const int32_t* length, const char* separator,
                       int32_t separatorLength, Rec* rec,
                       const CodeEntry<KeywordField> (&table)[N]) {
    if (!rec) return -1;
    const std::int32_t n = length ? *length : 0;
    if (!block || n <= static_cast<std::int32_t>(kLengthBytes)) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(block), static_cast<std::size_t>(n));
    const std::string_view sep =
        separator && separatorLength > 0
            ? std::string_view(separator, static_cast<std::size_t>(separatorLength))
            : std::string_view();
    KeywordFiller fill(reinterpret_cast<char*>(rec), table);

    // The chain, where the block shows it; the old splitting where it gives no string at all.
    const std::optional<Seg2StringArea> area = FindStringArea(bytes);
    ChainWalk walk{ChainEnd::kBroken, kLengthBytes, 0};
    if (area)
        walk = WalkStrings(bytes, *area, sep, [&fill](std::string_view text) { fill({text, 0}); });
    if (walk.strings == 0 && walk.end == ChainEnd::kBroken)
        walk.at = kLengthBytes + SplitAtSeparators(bytes.substr(kLengthBytes), sep, fill);

    // Strings that could not be read must not pass for an empty descriptor.
    const bool unread = walk.end == ChainEnd::kBroken && walk.at < bytes.size();
    if (fill.filled() == 0 && unread && fill.AnyKeywordIn(bytes.substr(walk.at))) return -1;
    return 0;
}

}  // namespace

extern "C" {

int32_t DECODESEG2FILEDESCRIPTOR(const uint8_t* block, const int32_t* length, const void*,
                                 const char* separator, int32_t separatorLength,
                                 SEG2FILEDESCREC* rec) {
    return DecodeKeywords(block, length, separator, separatorLength, rec, kFileKeywords);
}

int32_t DECODESEG2TRACEDESCRIPTOR(const uint8_t* block, const int32_t* length, const void*,
                                  const char* separator, int32_t separatorLength,
                                  SEG2TRACEDESCREC* rec) {
    return DecodeKeywords(block, length, separator, separatorLength, rec, kTraceKeywords);
}

}  // extern "C"
