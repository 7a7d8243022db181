// Sercel VQC-88 file header: format check, a few values, the entry table and three text areas.
#include "varnel/vqc88.h"

#include <string>
#include <string_view>

#include "recorders/block_fields.h"

namespace varnel {

namespace {

constexpr int kEntryTable = 1633;
constexpr int kEntrySize = 37;
constexpr int kEntryCount = 10;
constexpr int kCodeSize = 3, kNameSize = 17;
constexpr int kPartCount = 3;

// A text up to its first NUL, or all of it when there is none.
std::string_view BeforeNul(std::string_view text) { return text.substr(0, text.find('\0')); }

std::int32_t DecodeVqc88(const std::uint8_t* header, VQC88REC& rec) {
    const HeaderBytes h(header);
    std::int32_t status = 0;
    SetField(rec.FormatCode, h.Hex(3, 4));
    // The check does not stop the decoding: every field comes from the same positions.
    if (CodeText(rec.FormatCode) != "8765")
        status = SetStatus(rec, -1, "Format code is not 8765. This is not a VQC88 File!!");

    SetField(rec.Value609, h.U(609, 612));
    SetField(rec.Value613, h.U(613, 616));
    SetField(rec.Hex617, h.Hex(617, 620));
    SetField(rec.Value657, h.U(657, 660));
    SetField(rec.Value1261, h.U(1261, 1264));

    for (int i = 0; i < kEntryCount; ++i) {
        const int code = kEntryTable + kEntrySize * i;
        const int name = code + kCodeSize;
        const int text = name + kNameSize;
        VQC88ENTRY& entry = rec.Entries[i];
        SetField(entry.EntryCode, BeforeNul(h.Txt(code, name - 1)));
        SetField(entry.EntryName, BeforeNul(h.Txt(name, text - 1)));
        SetField(entry.EntryText, BeforeNul(h.Txt(text, code + kEntrySize - 1)));
    }

    // The first three NUL-separated parts of the 400-byte area; a missing part is blank.
    const std::string area = h.Txt(2033, 2432);
    char(*const parts[kPartCount])[20] = {&rec.Area2033Part1, &rec.Area2033Part2,
                                          &rec.Area2033Part3};
    std::string_view rest = area;
    for (int i = 0; i < kPartCount; ++i) {
        const std::size_t end = rest.find('\0');
        SetField(*parts[i], TrimBlanks(rest.substr(0, end)));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }

    SetField(rec.Area2433Text, BeforeNul(h.Txt(2433, 2532)));
    SetField(rec.Area2533Text, BeforeNul(h.Txt(2533, 2656)));
    return status;
}

}  // namespace
}  // namespace varnel

extern "C" int32_t vqc88decodefileheader(const uint8_t* header, VQC88REC* rec) {
    if (!header || !rec) return -1;
    return varnel::DecodeVqc88(header, *rec);
}
