#include "loader/record_kind.h"

#include "loader/record_file.h"

namespace varnel {

namespace {

// The SEG-D sample format codes, as their BCD bytes: integer, floating point and the
// multiplexed forms a general header block 1 may name.
constexpr std::uint16_t kSegdFormatCodes[] = {
    0x0015, 0x0022, 0x0024, 0x0036, 0x0038, 0x0042, 0x0044, 0x0048, 0x0058, 0x0200,
    0x0201, 0x0202, 0x8015, 0x8022, 0x8024, 0x8036, 0x8038, 0x8042, 0x8044, 0x8048,
    0x8058, 0x8080, 0x8081, 0x8082, 0x8083, 0x8084, 0x8085, 0x9036, 0x9038, 0x9058,
};

bool Bcd(std::uint8_t b) { return (b >> 4) <= 9 && (b & 15) <= 9; }

bool LooksLikeSegd(std::span<const std::uint8_t> h) {
    if (h.size() < kRecordKindBytes) return false;
    const auto format = static_cast<std::uint16_t>((h[2] << 8) | h[3]);
    bool known = false;
    for (const std::uint16_t code : kSegdFormatCodes) known = known || code == format;
    if (!known) return false;
    // Year, day of year (the low nibble of byte 11 and byte 12), hour, minute, second.
    return Bcd(h[10]) && (h[11] & 15) <= 9 && Bcd(h[12]) && Bcd(h[13]) && Bcd(h[14]) && Bcd(h[15]);
}

}  // namespace

RecordKind RecordKindOfBytes(std::span<const std::uint8_t> head) {
    if (head.size() >= 2 &&
        ((head[0] == 0x55 && head[1] == 0x3A) || (head[0] == 0x3A && head[1] == 0x55)))
        return RecordKind::Seg2;
    if (LooksLikeSegd(head)) return RecordKind::SegD;
    return RecordKind::None;
}

RecordKind RecordKindOf(const std::string& path) {
    RecordFile file;
    std::string error;
    if (!file.Open(path, error)) return RecordKind::None;
    std::uint8_t head[kRecordKindBytes];
    const std::size_t n = file.ReadAt(0, head, sizeof head);
    return RecordKindOfBytes(std::span<const std::uint8_t>(head, n));
}

}  // namespace varnel
