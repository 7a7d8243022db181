// make_seeds OUT_DIR [SHARED_DATA_DIR]: writes the fuzz targets' starting corpora, one
// folder per target under OUT_DIR: small records from the record writer in every header
// layout and sample format, their header blocks, trace headers and extension blocks, and
// slices of the real records and SEG-2 files when the shared data folder is there. Run at
// build time; the corpora are never committed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "seg2writer/seg2_writer.h"
#include "segdwriter/segd_writer.h"
#include "segdwriter/synthetic_shot.h"

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

fs::path g_out;

void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
    const fs::path dir = g_out / target;
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

Bytes Slice(const Bytes& b, std::size_t at, std::size_t n) {
    if (at >= b.size()) return {};
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at),
                 b.begin() + static_cast<std::ptrdiff_t>(std::min(b.size(), at + n)));
}

Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <std::size_t N>
Bytes B(const std::array<std::uint8_t, N>& a) {
    return Bytes(a.begin(), a.end());
}

// A small shot in each layout and sample format: several receiver lines, auxiliary traces.
std::vector<std::pair<std::string, segdwriter::RecordPlan>> Shots() {
    std::vector<std::pair<std::string, segdwriter::RecordPlan>> shots;
    const std::pair<const char*, segdwriter::Layout> layouts[] = {
        {"sercel", segdwriter::Layout::kExtendedLength},
        {"maker77", segdwriter::Layout::kMaker77},
        {"io2", segdwriter::Layout::kIoSystemTwo}};
    const std::pair<const char*, std::uint16_t> formats[] = {{"8058", segdwriter::kFormatFloat},
                                                             {"8036", segdwriter::kFormatInt24},
                                                             {"8038", segdwriter::kFormatInt32}};
    for (const auto& [layoutName, layout] : layouts) {
        for (const auto& [formatName, format] : formats) {
            segdwriter::ShotOptions o;
            o.seismicTraces = 12;
            o.auxTraces = layout == segdwriter::Layout::kExtendedLength ? 2 : 0;
            o.stationsPerLine = 4;
            o.samples = 40;
            o.sampleIntervalUs = 2000;
            o.layout = layout;
            o.formatCode = format;
            shots.emplace_back(std::string(layoutName) + "_" + formatName,
                               segdwriter::SyntheticShotPlan(o));
        }
    }
    // A Sercel record with an extended header, an external header, counts in block 2 and
    // extended receiver numbers.
    segdwriter::RecordPlan plan = segdwriter::SercelPlan(6, 30, 1);
    segdwriter::SercelShot shot;
    plan.extendedHeaderBlocks = 32;
    plan.extendedHeader = segdwriter::SercelExtendedHeader(plan, shot);
    plan.externalHeaderBlocks = 2;
    plan.externalHeader = Bytes(64, 'X');
    plan.headerCountsInBlock2 = true;
    plan.traces[3].extendedLinePoint = true;
    plan.traces[4].editCode = 5;
    plan.samples = [](int t, std::span<float> out) {
        for (std::size_t s = 0; s < out.size(); ++s) out[s] = static_cast<float>(t * 100 + s);
    };
    shots.emplace_back("sercel_blocks2", plan);
    return shots;
}

void WriterSeeds() {
    for (const auto& [name, plan] : Shots()) {
        const Bytes record = segdwriter::ComposeRecord(plan);
        const segdwriter::RecordMap map = segdwriter::MapRecord(plan);
        Seed("loader", name, record);
        Seed("header_records", name, record);

        // Every header block, the first trace header and its extension blocks.
        for (std::size_t at = 0; at + 32 <= map.firstTrace && at < 32 * 24; at += 32)
            Seed("segd_headers", name + "_" + std::to_string(at / 32), Slice(record, at, 32));
        Seed("segd_headers", name + "_trace", Slice(record, map.firstTrace, 20));
        Seed("io_system_two", name + "_trace", Slice(record, map.firstTrace, 20));
        if (plan.layout == segdwriter::Layout::kIoSystemTwo) {
            for (std::size_t at = map.extendedHeader; at + 32 <= map.externalHeader; at += 32)
                Seed("io_system_two", name + "_ext_" + std::to_string(at), Slice(record, at, 32));
        }
        if (plan.layout == segdwriter::Layout::kExtendedLength) {
            for (int block = 1; block <= 7; ++block) {
                const Bytes b = B(segdwriter::ExtensionBlock(plan, 0, block));
                Seed("sercel408", name + "_block" + std::to_string(block), b);
                Seed("sercel388", name + "_block" + std::to_string(block), b);
            }
            // The quick readers' buffers: the header part, then the first trace's header
            // and extension blocks.
            Seed("quick408", name,
                 Join({Slice(record, 0, 1376), Slice(record, map.firstTrace, 244)}));
        }
        // Samples for the converters: op byte, factor, samples.
        const Bytes samples = Slice(record, map.samplesOffset(1), 4 * 40);
        for (std::uint8_t op = 0; op < 9; ++op)
            Seed("sample_convert", name + "_" + std::to_string(op),
                 Join({{op, 0x3F, 0x80, 0x00, 0x00}, samples}));
    }
    segdwriter::RecordPlan plan = segdwriter::SercelPlan(2, 10, 0);
    const Bytes ext = segdwriter::SercelExtendedHeader(plan, segdwriter::SercelShot{});
    Seed("sercel408", "extended_header", ext);
    Seed("sercel388", "extended_header", ext);
    // A VQC-88 file starts with a block 1 of format 8765.
    Bytes vqc = segdwriter::ComposeRecord(plan);
    vqc.resize(2656, 0);
    vqc[2] = 0x87;
    vqc[3] = 0x65;
    Seed("vqc88", "format_8765", vqc);
    Seed("segd_headers", "vqc88", Slice(vqc, 0, 32));
}

void ConverterSeeds() {
    // Op byte, then for the byte converters a count byte and the bytes.
    const Bytes bcd = {0x20, 0x05, 0xFF, 0xFF, 0x8A, 0x01, 0x2C, 0x12, 0x50, 0x00, 0x13, 0x88};
    for (std::uint8_t op = 0; op <= 6; ++op)
        for (std::uint8_t count : {1, 2, 3, 5, 9, 10, 12})
            Seed("field_convert", "op" + std::to_string(op) + "_" + std::to_string(count),
                 Join({{op, count}, bcd}));
    for (std::uint8_t op = 7; op <= 12; ++op)
        Seed("field_convert", "op" + std::to_string(op),
             Join({{op}, {0x3F, 0x80, 0x00, 0x00, 0xC0, 0x20, 0x00, 0x00}}));
    Seed("field_convert", "text_rules",
         {13, 0x41, 0x6E, 0x84, 0x80, 0x00, 0x00, 0x00, 0x00, 7, '&', 'h', 'F', 'F'});
    const std::string path = "/data/records/shot 1.segd";
    Seed("field_convert", "pathfrom",
         Join({{14, static_cast<std::uint8_t>(path.size())}, Bytes(path.begin(), path.end())}));
    Seed("field_convert", "padout",
         Join({{15, 0, 0, 0, 12, 40, 5}, Bytes{' ', 'a', 'b', ' ', ' '}}));
    Seed("field_convert", "colours",
         {16, 0, 0, 0, 80, 0, 0, 0, 120, 0, 0, 0, 240, 0, 0, 0, 0, 0x43, 0x7A, 0, 0});
}

// The trace display: an 800 x 601 surface at 96 dpi, 8 smooth traces of 200 samples at 1 ms
// on two lines, the usual boxes, then paging, gain and redraw steps, in each display and gain
// mode, with the filters on and off.
void DisplaySeeds() {
    const Bytes surface = {0, 150, 0};
    const Bytes record = {0, 15, 1, 199, 7, 32, 1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    const Bytes colours = {0, 0, 0, 0, 0xFF, 0, 0, 0};
    const Bytes numbers(11, 0);
    const Bytes boxes = {2, '1', '0', 1, '3', 1, '1', 1, '0', 1};
    const Bytes steps = {1, 1, 2, 3, 4, 0, 9, 1, '1', 10, 0, 11, 100, 100, 7, 3, '3', '0', '1'};
    for (const std::uint8_t modes : {0x00, 0x01, 0x02, 0x03, 0x05, 0x08, 0x10, 0xE1, 0xF1}) {
        Seed("page_display", "modes_" + std::to_string(modes),
             Join({surface, record, {modes}, colours, numbers, boxes, steps}));
    }
}

// SEG-2 files: the file descriptor block (its first 14 bytes, and its keyword strings) and
// every trace descriptor block (its first 13 bytes, and its strings).
void Seg2Seeds(const fs::path& dir) {
    if (!fs::is_directory(dir)) return;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const Bytes f = ReadFile(entry.path());
        if (f.size() < 32) continue;
        const std::string name = entry.path().filename().string();
        const bool little = f[0] == 0x55;
        const auto u16 = [&](std::size_t at) {
            return little ? f[at] | f[at + 1] << 8 : f[at] << 8 | f[at + 1];
        };
        const auto u32 = [&](std::size_t at) {
            return little ? static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16)
                          : static_cast<std::uint32_t>(u16(at) << 16 | u16(at + 2));
        };
        const std::string sign = little ? "1" : "-";
        if (f.size() <= 256 * 1024) Seed("seg2_loader", name, f);
        Seed("seg2_headers", name + "_file",
             Join({Slice(f, 0, 14), Bytes(sign.begin(), sign.end())}));
        const std::size_t pointerBytes = static_cast<std::size_t>(u16(4));
        const std::size_t traces = static_cast<std::size_t>(u16(6));
        const std::uint8_t terminator = f[9];
        // Mode byte: record (bit 0), separator length 1 (bits 1-2).
        const std::size_t firstTrace = traces > 0 && 32 + 4 <= f.size() ? u32(32) : f.size();
        Seed("seg2_descriptors", name + "_file",
             Join({{0x02, terminator}, Slice(f, 0, std::min(firstTrace, f.size()))}));
        for (std::size_t t = 0; t < traces && t < 8 && 32 + 4 * t + 4 <= 32 + pointerBytes; ++t) {
            const std::size_t at = u32(32 + 4 * t);
            if (at + 4 > f.size()) break;
            const std::size_t blockBytes = static_cast<std::size_t>(u16(at + 2));
            Seed("seg2_headers", name + "_trace" + std::to_string(t),
                 Join({Slice(f, at, 13), Bytes(sign.begin(), sign.end())}));
            Seed("seg2_descriptors", name + "_trace" + std::to_string(t),
                 Join({{0x03, terminator}, Slice(f, at, blockBytes)}));
        }
    }
}

// Whole SEG-2 records from the SEG-2 writer for the SEG-2 loader: every format, both byte
// orders, with and without terminators, traces of different lengths.
void Seg2WriterSeeds() {
    for (int format = 1; format <= 5; ++format)
        for (bool big : {false, true})
            for (bool terminators : {true, false}) {
                seg2writer::RecordPlan plan = seg2writer::SimplePlan(5, 24, format);
                plan.traces[4].samples.resize(13);
                plan.traces[1].strings.push_back("DESCALING_FACTOR 0.25");
                plan.bigEndian = big;
                plan.terminators = terminators;
                Seed("seg2_loader",
                     "format" + std::to_string(format) + (big ? "_big" : "_little") +
                         (terminators ? "" : "_bare"),
                     seg2writer::ComposeRecord(plan));
            }
}

// The real SEG-D records: whole (for the loader) and their first blocks.
void RealSegdSeeds(const fs::path& dir) {
    if (!fs::is_directory(dir)) return;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const Bytes f = ReadFile(entry.path());
        const std::string name = entry.path().filename().string();
        if (f.size() <= 256 * 1024) {
            Seed("loader", name, f);
            Seed("header_records", name, f);
        }
        for (std::size_t at = 0; at + 32 <= f.size() && at < 32 * 20; at += 32)
            Seed("segd_headers", name + "_" + std::to_string(at / 32), Slice(f, at, 32));
        Seed("quick408", name, Slice(f, 0, 1376 + 244));
        Seed("sercel408", name, Slice(f, 96 + 16 * 32, 1024));
        Seed("sercel388", name, Slice(f, 96 + 16 * 32, 1024));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_seeds OUT_DIR [SHARED_DATA_DIR]\n");
        return 2;
    }
    g_out = argv[1];
    try {
        WriterSeeds();
        ConverterSeeds();
        DisplaySeeds();
        Seg2WriterSeeds();
        if (argc > 2) {
            RealSegdSeeds(fs::path(argv[2]) / "segd");
            Seg2Seeds(fs::path(argv[2]) / "seg2");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
