// A record layout: how one family of recorders arranges a record, kept as one
// description that the loader, the header window, the display and the command line ask,
// rather than comparing maker codes or layout numbers of their own.
//
// Each layout is one file, layout_<family>.cpp, holding its class and its one instance;
// record_layouts.cpp lists them in the order they are tried. The defaults below are the
// common SEG-D layout's (layout_common.cpp); a layout overrides only what it does
// differently. Adding a recorder family touches no loader, display or command-line file.
// A record that is not SEG-D at all (SEG-2) is known by its first bytes instead of general
// header block 1, and its layout walks its headers, places and reads its traces itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "loader/record_headers.h"
#include "varnel/segd.h"

namespace varnel {

class HeaderWalk;
class LoadSink;
class RecordFile;
class TraceFetch;
struct LoadOptions;
struct LoadedFile;
struct ShownRecord;

class RecordLayout {
  public:
    RecordLayout() = default;
    RecordLayout(const RecordLayout&) = delete;
    RecordLayout& operator=(const RecordLayout&) = delete;
    virtual ~RecordLayout() = default;

    // The recorder family, for people: "common SEG-D", "Sercel 408/428", ...
    virtual std::string_view Name() const = 0;
    // The layout number `varnel info` shows: 0 for the common arrangement of the general
    // headers (Sercel's included), 1 for I/O System Two's, 77 for A-G Geophysical's.
    virtual std::int32_t Number() const = 0;
    // Whether general header block 1 announces a record of this layout.
    virtual bool Recognises(const GH1REC& gh1) const = 0;
    // Whether the file's first bytes (as many as it has, up to 4) show a record of this
    // layout; tried before general header block 1 is read. No SEG-D layout does.
    virtual bool RecognisesFile(std::span<const std::uint8_t> first) const {
        (void)first;
        return false;
    }

    // ---- The header walk (header_walk.h) -------------------------------------------------
    // Reads everything after general header block 1 up to the first trace header (a layout
    // known by the file's first bytes: the whole header part, SEG-2's descriptors). By
    // default: block 2, the further general header blocks, the channel set descriptors and
    // the extended and external headers, their counts in block 1 or, when it says FF, in
    // block 2.
    virtual bool WalkHeaders(HeaderWalk& walk) const;
    // The samples per trace the general headers give, before the loader checks them against
    // the file: by default block 2's extended record length in sample intervals.
    virtual double SamplesPerTrace(const RecordHeaders& h, float sampleIntervalMs) const;
    // The record length the general headers state, in milliseconds (`varnel info`): by
    // default block 2's extended record length.
    virtual double RecordLengthMs(const RecordHeaders& h, float sampleIntervalMs) const;

    // ---- The traces (trace_fetch.h) ------------------------------------------------------
    // Where the traces lie (loader.h, PlanTraces): by default the walk over the SEG-D trace
    // headers from 1-based `position` (trace_plan.cpp).
    virtual bool PlanTraces(RecordFile& in, LoadedFile& file, const RecordHeaders& h,
                            std::int64_t position, LoadSink& sink, std::string& error,
                            TraceGeometry& geometry) const;
    // Whether the layout reads its traces itself (ReadTraces) rather than through TraceFetch.
    virtual bool ReadsOwnTraces() const { return false; }
    // Reads every trace PlanTraces placed into the store and builds the groups. Only called
    // when ReadsOwnTraces(); false, with the reason shown and in `error`, when it cannot.
    virtual bool ReadTraces(RecordFile& in, LoadedFile& file, const RecordHeaders& h,
                            const LoadOptions& options, LoadSink& sink, std::string& error) const;
    // Whether each trace header is followed by extension blocks (the first trace's count
    // sizes every trace), the first of them holding the receiver line and point.
    virtual bool TracesCarryExtensionBlocks() const { return true; }
    // Fills trace t's index entry (fetch.Info) and converts its samples into its column
    // (fetch.Column) from its bytes in the file (header, extension blocks, then `samples`
    // samples; 0 when only the headers are read). By default: receivers from extension
    // block 1, kind from the channel set, seismic samples divided by SeismicSampleDivisor,
    // auxiliary ones normalised. The loader then takes the peak, removes the mean when asked
    // (layouts whose traces carry extension blocks) and measures the trace for QC.
    virtual void FetchTrace(TraceFetch& fetch, std::int32_t t, const std::uint8_t* bytes,
                            std::size_t samples) const;

    // ---- The header window and `varnel headers` (header_records.h) ----------------------
    // The file's header records in file order.
    virtual void ShowFileHeaders(const RecordHeaders& h, const RecordFile& in,
                                 std::vector<ShownRecord>& out) const;
    // Trace t's header and extension blocks from its first bytes (`head`: the trace header
    // and the `extensionBlocks` blocks after it, as far as the file has them). Bytes shown as
    // they are carry their offset in `head`.
    virtual void ShowTraceHeaders(std::int32_t t, std::span<const std::uint8_t> head,
                                  std::int32_t extensionBlocks,
                                  std::vector<ShownRecord>& out) const;

    // ---- The display ---------------------------------------------------------------------
    // The spacing of the page's timing lines in milliseconds, for traces of `samples`.
    virtual float TimingLineMs(std::int32_t samples) const {
        return samples < 1000 ? 100.0f : 1000.0f;
    }
    // The captions of the three label rows above the traces and trace t's labels in them:
    // by default its channel, receiver point and receiver line.
    virtual std::array<std::string_view, 3> LabelCaptions() const {
        return {"Channel", "Point", "Line"};
    }
    virtual std::array<std::string, 3> TraceLabels(const LoadedFile& file, std::int32_t t) const;
    // What the page's banner says about the record; empty (the default) for the viewer's own.
    virtual std::string PageBanner(const LoadedFile& file) const {
        (void)file;
        return {};
    }

  protected:
    // What seismic samples are divided by, from the trace's extension blocks: 1 by default.
    virtual float SeismicSampleDivisor(const std::uint8_t* blocks, std::int32_t count) const;
    // The recorder's own extended header, shown after the channel set descriptors: by
    // default its bytes as they are.
    virtual void ShowExtendedHeader(const RecordHeaders& h, const RecordFile& in,
                                    std::vector<ShownRecord>& out) const;
    // How many trace extension blocks the header window decodes: by default block 1, the
    // receiver block every maker writes alike. The blocks after them are shown as bytes.
    virtual std::int32_t ShownExtensionBlocks() const { return 1; }

    // General header blocks (block 2 when `withBlock2`) and channel set descriptors.
    static void ShowGeneralHeaders(const RecordHeaders& h, bool withBlock2,
                                   std::vector<ShownRecord>& out);
    // `bytes` of the file from `offset` as far as the file has them, at most the 1024 the
    // 408 extended and external header decoders read, zero-filled to 1024.
    static std::vector<std::uint8_t> HeaderBytes(const RecordFile& in, std::int64_t offset,
                                                 std::int64_t bytes);
    // `bytes` of the file from `offset`, as far as the file has them, shown as they are.
    static void ShowFileBytes(std::string label, const RecordFile& in, std::int64_t offset,
                              std::int64_t bytes, std::vector<ShownRecord>& out);
};

// A layout whose trace headers carry no extension blocks and so no receivers: trace t
// stands at point t of line 0, as a seismic trace with its samples as the file holds them,
// and its 20-byte header is read as I/O System Two's (layout_plain_traces.cpp).
class PlainTraceLayout : public RecordLayout {
  public:
    bool TracesCarryExtensionBlocks() const override { return false; }
    void FetchTrace(TraceFetch& fetch, std::int32_t t, const std::uint8_t* bytes,
                    std::size_t samples) const override;
    void ShowTraceHeaders(std::int32_t t, std::span<const std::uint8_t> head,
                          std::int32_t extensionBlocks,
                          std::vector<ShownRecord>& out) const override;
};

// Every known layout, in the order they are tried (record_layouts.cpp).
std::span<const RecordLayout* const> RecordLayouts();
// The first layout that recognises general header block 1. The common SEG-D layout, tried
// last, takes every record no other layout claims.
const RecordLayout& FindRecordLayout(const GH1REC& gh1);
// The layout that recognises the file by its first bytes, or null (a SEG-D record).
const RecordLayout* FindFileLayout(const RecordFile& in);

// The maker code of general header block 1 as a number (13 for Sercel).
std::int64_t ManufacturerOf(const GH1REC& gh1);

}  // namespace varnel
