// The loaded-file state: one SEG-D record read completely into memory. The loader builds a
// fresh LoadedFile and the caller swaps it in only when the load succeeded, so a rejected
// file never disturbs the record on display. The display reads nothing else of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "loader/record_headers.h"
#include "loader/record_layout.h"

namespace varnel {

// An allocator whose new elements are left as they are (default-initialised) unless a value
// is given: the loader fills every float of the trace store itself, so sizing the store
// does not clear memory the system has just handed over cleared.
template <typename T>
struct UninitialisedAllocator : std::allocator<T> {
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() noexcept = default;
    template <typename U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// The trace store's type: a vector of floats whose resize does not clear.
using TraceStore = std::vector<float, UninitialisedAllocator<float>>;

// One trace's index entry; field order as the loader fills and sorting carries them.
struct TRACEINFO {
    std::int32_t HeaderTraceNumber = 0;
    float LineNumber = 0;
    float PointNumber = 0;
    double IndexCopy = 0;
    double SpareValue1 = 0;
    float SpareValue2 = 0;
    char Kind[4] = {};  // "Seis" or "Aux "
    char SensorText[8] = {};
    std::int32_t SpareInt1 = 0;
    std::int32_t ChannelNumber = 0;
    std::int32_t SpareInt2 = 0;
    float ScaleUsed = 0;
    float SpareValue3 = 0;
    std::int32_t SpareInt3 = 0;
    float PeakAmplitude = 0;
    // The trace's 1-based place in the file. Sorting moves the entry with its samples, so
    // this is what finds the trace's own headers in the file afterwards.
    std::int32_t FileTrace = 0;
    std::int32_t ChannelSet = 0;  // the trace header's channel set, 0 where it has none
    std::int32_t QcKind = 0;      // what trace QC found (loader/trace_qc.h), 0 for good

    bool IsSeismic() const { return Kind[0] == 'S'; }
};

// A run of consecutive traces on one receiver line.
struct TRACEGROUP {
    float GroupValue = 0;
    float FirstTrace = 0;
    float LastTrace = 0;
};

struct LoadedFile {
    // How the record is laid out and which rules it follows (loader/record_layout.h): set by
    // the header walk; before that, the common SEG-D layout.
    const RecordLayout& Layout() const;
    void SetLayout(const RecordLayout& layout) { layout_ = &layout; }

    float SampleInterval = 0;  // milliseconds
    std::int32_t SamplesPerTrace = 0;
    std::int32_t TraceCount = 0;
    std::int32_t SeisTraceCount = 0;
    std::int32_t AuxTraceCount = 0;
    std::string FileNumberText;  // 4 characters
    std::int32_t ManufacturerNumber = 0;
    std::uint64_t SeisChannelSets = 0;
    std::int32_t TraceExtensionBlocks = 0;
    std::int32_t FormatCode = 0;  // numeric value of the format code, e.g. 8058

    // Traces are numbered from 1; column 0 is unused. Column t holds SamplesPerTrace + 1
    // floats, contiguous: the samples, then one extra row (0, or minus the mean).
    TraceStore TraceData;
    std::vector<TRACEINFO> TraceInfo;     // elements 0 .. TraceCount, 0 unused
    std::vector<TRACEGROUP> TraceGroups;  // elements 1 .. groups, 0 unused

    // Decoder notices and loader warnings met while loading, in order.
    std::vector<std::string> Warnings;

    // The decoded header part and where the traces lie in the file.
    RecordHeaders Headers;
    TraceGeometry Traces;

    bool FileLoaded = false;

    std::size_t Rows() const { return static_cast<std::size_t>(SamplesPerTrace) + 1; }
    float* Trace(std::int32_t t) { return TraceData.data() + Rows() * static_cast<std::size_t>(t); }
    const float* Trace(std::int32_t t) const {
        return TraceData.data() + Rows() * static_cast<std::size_t>(t);
    }
    std::int32_t GroupCount() const {
        return TraceGroups.empty() ? 0 : static_cast<std::int32_t>(TraceGroups.size()) - 1;
    }

  private:
    const RecordLayout* layout_ = nullptr;
};

}  // namespace varnel
