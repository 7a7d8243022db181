// General header blocks, channel set descriptors and the extended/external headers.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "byte_put.h"
#include "record_parts.h"

namespace segdwriter {

using namespace detail;

namespace {

// File numbers above 9999 do not fit 4 BCD digits, so block 1 gets FFFF and block 2 carries the
// number in 3 binary bytes.
bool FileNumberExpanded(const RecordPlan& plan) { return plan.fileNumber > 9999; }

uint8_t BaseScanIntervalByte(int intervalUs) {
    // The byte counts sixteenths of a millisecond.
    if (intervalUs <= 0 || (intervalUs * 16) % 1000 != 0 || intervalUs * 16 / 1000 > 255) {
        throw std::invalid_argument("sample interval " + std::to_string(intervalUs) +
                                    " us is not a whole number of 1/16 ms");
    }
    return static_cast<uint8_t>(intervalUs * 16 / 1000);
}

void PutCountOrFF(uint8_t* p, bool inBlock2, int count, std::string_view field) {
    // When block 2 carries this count, block 1 gets FF; otherwise the count is written as 2 BCD
    // digits, 0-99.
    if (inBlock2) {
        *p = 0xFF;
    } else {
        PutBcd(p, 0, 2, static_cast<uint64_t>(count), field);
    }
}

}  // namespace

Block GeneralHeaderBlock1(const RecordPlan& plan) {
    Block b{};
    uint8_t* p = b.data();
    if (FileNumberExpanded(plan)) {
        p[0] = p[1] = 0xFF;
    } else {
        PutBcd(p, 0, 4, plan.fileNumber, "file number");
    }
    PutBinary(p + 2, 2, plan.formatCode, "format code");
    PutBcd(p + 4, 0, 12, plan.generalConstants, "general constants");
    PutBcd(p + 10, 0, 2, static_cast<uint64_t>(plan.year), "year");
    // PutNibble masks the count to 4 bits, so the check on the next line is what turns a count
    // above 15 into an error rather than a wrong value.
    PutNibble(p + 11, 0, AdditionalBlocks(plan));
    if (AdditionalBlocks(plan) > 15) throw std::invalid_argument("additional blocks: above 15");
    // The day of year shares byte 11 with the additional-blocks count: the high nibble holds the
    // count and nibbles 1-3 hold the day.
    PutBcd(p + 11, 1, 3, static_cast<uint64_t>(plan.dayOfYear), "day of year");
    PutBcd(p + 13, 0, 2, static_cast<uint64_t>(plan.hour), "hour");
    PutBcd(p + 14, 0, 2, static_cast<uint64_t>(plan.minute), "minute");
    PutBcd(p + 15, 0, 2, static_cast<uint64_t>(plan.second), "second");
    PutBcd(p + 16, 0, 2, static_cast<uint64_t>(plan.manufacturer), "manufacturer code");
    PutBcd(p + 17, 0, 4, static_cast<uint64_t>(plan.manufacturerSerial), "manufacturer serial");
    p[22] = BaseScanIntervalByte(plan.sampleIntervalUs);
    PutNibble(p + 25, 0, plan.recordType);
    // Only the IoSystemTwo layout keeps the record length code in block 1; the other layouts write
    // FFF here and put the length in block 2.
    if (plan.layout == Layout::kIoSystemTwo) {
        PutBcd(p + 25, 1, 3, static_cast<uint64_t>(RecordLengthCode(plan)), "record length");
    } else {
        // The OR keeps the record type already written in the high nibble of byte 25.
        p[25] |= 0x0F;  // "FFF": the record length is in block 2
        p[26] = 0xFF;
    }
    p[27] = 0x01;  // one scan type
    PutCountOrFF(p + 28, ChannelSetCountInBlock2(plan), static_cast<int>(plan.channelSets.size()),
                 "channel sets per scan type");
    PutCountOrFF(p + 30, ExtendedCountInBlock2(plan), ExtendedHeaderBlockCount(plan),
                 "extended header blocks");
    PutCountOrFF(p + 31, ExternalCountInBlock2(plan), plan.externalHeaderBlocks,
                 "external header blocks");
    return b;
}

Block GeneralHeaderBlock2(const RecordPlan& plan) {
    Block b{};
    uint8_t* p = b.data();
    PutBinary(p, 3, plan.fileNumber, "expanded file number");
    // Each count is written here only when its byte in block 1 was set to FF by the same
    // predicate.
    if (ChannelSetCountInBlock2(plan)) {
        PutBinary(p + 3, 2, static_cast<int64_t>(plan.channelSets.size()), "channel sets");
    }
    if (ExtendedCountInBlock2(plan)) {
        PutBinary(p + 5, 2, ExtendedHeaderBlockCount(plan), "extended header blocks");
    }
    if (ExternalCountInBlock2(plan)) {
        PutBinary(p + 7, 2, plan.externalHeaderBlocks, "external header blocks");
    }
    p[10] = plan.revision[0];
    p[11] = plan.revision[1];
    if (plan.layout == Layout::kMaker77) {
        // Maker77 gives the record length as a count of sample intervals in 6 BCD digits; 2000 ms
        // at 500 us gives 4000.
        const double intervals = plan.recordLengthMs * 1000.0 / plan.sampleIntervalUs;
        PutBcd(p + 14, 0, 6, static_cast<uint64_t>(std::lround(intervals)), "record length");
    } else if (plan.layout == Layout::kExtendedLength) {
        // The extended layout writes the length in milliseconds as 3 binary bytes.
        PutBinary(p + 14, 3, plan.recordLengthMs, "extended record length");
    }
    p[18] = 2;
    return b;
}

// HeaderBytes passes block numbers from 3 upward, in the order the blocks are appended.
Block GeneralHeaderBlock3(const RecordPlan& plan, int blockNumber) {
    Block b{};
    uint8_t* p = b.data();
    PutBinary(p, 3, plan.fileNumber, "expanded file number");
    // Source line and source point each take 5 bytes in the fixed form, at bytes 3-7 and 8-12.
    PutFixed(p + 3, plan.sourceLine, "source line");
    PutFixed(p + 8, plan.sourcePoint, "source point");
    PutBinary(p + 13, 1, plan.sourcePointIndex, "source point index");
    PutBinary(p + 18, 1, blockNumber, "block number");
    p[19] = 1;  // source set
    return b;
}

Block ChannelSetDescriptor(const RecordPlan& plan, int set) {
    const ChannelSet& s = plan.channelSets.at(static_cast<size_t>(set));
    Block b{};
    uint8_t* p = b.data();
    // Channel set numbers are 1-based; a number above 99 cannot fit 2 BCD digits, so byte 1 gets
    // FF and the number goes in binary at byte 26.
    const int number = set + 1;
    p[0] = 0x01;
    if (number > 99) {
        p[1] = 0xFF;
        PutBinary(p + 26, 2, number, "extended channel set number");
    } else {
        PutBcd(p + 1, 0, 2, static_cast<uint64_t>(number), "channel set number");
    }
    // A negative endMs means the record's end. IoSystemTwo derives it from the length code times
    // 102.4 (code 20 gives 2048 ms); other layouts use recordLengthMs.
    const int endMs = s.endMs >= 0
                          ? s.endMs
                          : (plan.layout == Layout::kIoSystemTwo
                                 ? static_cast<int>(std::lround(RecordLengthCode(plan) * 102.4))
                                 : static_cast<int>(plan.recordLengthMs));
    // Times are stored in 2 ms units, so an odd value loses 1 ms: 1001 is written as 500.
    PutBinary(p + 2, 2, s.startMs / 2, "channel set start time");  // 2 ms units
    PutBinary(p + 4, 2, endMs / 2, "channel set end time");
    PutBcd(p + 8, 0, 4, static_cast<uint64_t>(s.channels), "channel count");
    PutNibble(p + 10, 0, s.type);
    // The channel type takes the high half of byte 10; gain control takes the low half of byte 11.
    PutNibble(p + 11, 1, s.gainControl);
    PutBcd(p + 12, 0, 4, static_cast<uint64_t>(s.aliasHz), "alias filter frequency");
    PutBcd(p + 14, 0, 4, static_cast<uint64_t>(s.aliasSlope), "alias filter slope");
    PutBcd(p + 16, 0, 4, static_cast<uint64_t>(s.lowCutHz), "low-cut frequency");
    PutBcd(p + 18, 0, 4, static_cast<uint64_t>(s.lowCutSlope), "low-cut slope");
    // The range is checked explicitly because PutNibble would otherwise mask an out-of-range count
    // without any error.
    if (s.extensionBlocks < 0 || s.extensionBlocks > 15) {
        throw std::invalid_argument("trace header extension blocks: 0 to 15");
    }
    PutNibble(p + 28, 1, s.extensionBlocks);
    PutBinary(p + 29, 1, s.verticalStack, "vertical stack");
    return b;
}

namespace {

// Writes exactly 32 * blocks bytes, cutting or zero-padding the content to fit; a negative count
// writes nothing. Two blocks with 40 bytes of content give those 40 bytes plus 24 zeros.
void AppendSized(std::vector<uint8_t>& out, const std::vector<uint8_t>& content, int blocks) {
    const size_t size = 32ull * static_cast<size_t>(std::max(blocks, 0));
    const size_t used = std::min(size, content.size());
    out.insert(out.end(), content.begin(), content.begin() + static_cast<long>(used));
    out.resize(out.size() + (size - used), 0);
}

// Appends a general block, then one block per line description, numbered from 1 in byte 0, then
// blocksA + blocksB zero-filled blocks.
void AppendIoSystemTwoBlocks(std::vector<uint8_t>& out, const IoSystemTwoBlocks& io) {
    Block general{};
    PutBinary(general.data() + 3, 1, io.lineDescriptions, "line description blocks");
    PutBinary(general.data() + 4, 1, io.blocksA, "following blocks");
    PutBinary(general.data() + 5, 1, io.blocksB, "further blocks");
    out.insert(out.end(), general.begin(), general.end());
    for (int i = 0; i < io.lineDescriptions; ++i) {
        Block line{};
        line[0] = static_cast<uint8_t>(i + 1);
        out.insert(out.end(), line.begin(), line.end());
    }
    out.resize(out.size() + 32ull * static_cast<size_t>(io.blocksA + io.blocksB), 0);
}

}  // namespace

// Order: block 1; block 2 if there is any additional block; blocks 3 to additional + 1; channel
// set descriptors in plan order; extended (or IoSystemTwo) blocks; then external blocks. With 3
// additional blocks, general blocks 1-4 are written.
std::vector<uint8_t> HeaderBytes(const RecordPlan& plan) {
    std::vector<uint8_t> out;
    auto append = [&out](const Block& b) { out.insert(out.end(), b.begin(), b.end()); };
    append(GeneralHeaderBlock1(plan));
    const int additional = AdditionalBlocks(plan);
    if (additional >= 1) append(GeneralHeaderBlock2(plan));
    for (int k = 3; k <= additional + 1; ++k) append(GeneralHeaderBlock3(plan, k));
    for (size_t i = 0; i < plan.channelSets.size(); ++i) {
        append(ChannelSetDescriptor(plan, static_cast<int>(i)));
    }
    if (plan.layout == Layout::kIoSystemTwo) {
        AppendIoSystemTwoBlocks(out, plan.ioBlocks);
    } else {
        // The space given here follows plan.extendedHeaderBlocks, and the content is cut or padded
        // to that size.
        AppendSized(out, plan.extendedHeader, plan.extendedHeaderBlocks);
    }
    AppendSized(out, plan.externalHeader, plan.externalHeaderBlocks);
    return out;
}

}  // namespace segdwriter
