// The three float transforms: vlkcFft, vlksRealFft and vlksCcsFft.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "context.h"
#include "entries.h"
#include "fft_engine.h"
#include "tables.h"

namespace kelvo {

namespace {

// Steps 2 of the common entry sequence: false after reporting a bad order.
bool OrderOk(const char* function, int32_t order) {
    // Orders 0 through 31 pass. Each failure is reported through VLK_REPORT and makes the caller
    // return before any data is touched. The upper bound keeps every later 1 << order shift inside
    // size_t.
    if (order < 0) {
        VLK_REPORT(VLK_STATUS_BAD_ARGUMENT, function, "order<0");
        return false;
    }
    if (order > 31) {
        VLK_REPORT(VLK_STATUS_BAD_ARGUMENT, function, "order>31");
        return false;
    }
    return true;
}

// Exactly one of VLK_FORWARD and VLK_INVERSE must be set. The null pointer is checked first, so a
// null samps is the error reported even when the flags are also bad.
bool DirectionOk(const char* function, const void* samps, int32_t flags) {
    if (samps == nullptr) {
        VLK_REPORT(VLK_STATUS_BAD_ARGUMENT, function, "samps==0");
        return false;
    }
    if ((flags & VLK_FORWARD) && (flags & VLK_INVERSE)) {
        VLK_REPORT(VLK_STATUS_BAD_ARGUMENT, function, "(flags & 1) && (flags & 2)");
        return false;
    }
    if (!(flags & VLK_FORWARD) && !(flags & VLK_INVERSE)) {
        VLK_REPORT(VLK_STATUS_BAD_ARGUMENT, function, "(flags & 1)==0 && (flags & 2)==0");
        return false;
    }
    return true;
}

// At most one of the three ordering flags may be set. When all three are set, only the first
// conflicting pair in this order is reported.
bool OrderingOk(const char* function, int32_t flags) {
    const char* bad = nullptr;
    if ((flags & VLK_IN_BIT_REVERSED) && (flags & VLK_OUT_BIT_REVERSED))
        bad = "(flags & 64) && (flags & 128)";
    else if ((flags & VLK_IN_BIT_REVERSED) && (flags & VLK_NATURAL_ORDER))
        bad = "(flags & 64) && (flags & 32)";
    else if ((flags & VLK_NATURAL_ORDER) && (flags & VLK_OUT_BIT_REVERSED))
        bad = "(flags & 32) && (flags & 128)";
    if (bad == nullptr) return true;
    VLK_REPORT(VLK_STATUS_BAD_ARGUMENT, function, bad);
    return false;
}

// Only an inverse transform without VLK_NO_SCALE is scaled by 1/N. A forward transform never is.
bool ScaleWanted(int32_t flags) { return (flags & VLK_INVERSE) && !(flags & VLK_NO_SCALE); }

// Multiplies count floats by 1/n. For example, n = 2 halves each value.
void Scale(float* v, std::size_t count, std::size_t n) {
    const float f = 1.0f / static_cast<float>(n);
    for (std::size_t i = 0; i < count; ++i) v[i] *= f;
}

// Reorders in place by swapping each index pair the bit-reversal table holds. Values not named in
// a pair stay where they are.
void BitReverse(VlkComplex* v, void* table) {
    const std::uint32_t* pairs = BitRevPairs(table);
    const std::uint64_t count = BitRevCount(table);
    for (std::uint64_t i = 0; i < count; ++i) std::swap(v[pairs[2 * i]], v[pairs[2 * i + 1]]);
}

// Work values the passes of a complex transform of the order need (0: none).
std::size_t WorkFor(int order) { return WorkValues(order); }

// Asks the thread's cached tables first and only then makes a fresh acquisition. NO_MEMORY is
// reported only when both fail. out receives count table pointers in the order of needs, and
// workOut receives the work buffer sized by work.
bool Acquire(const char* function, VlkThreadContext& ctx, const TableNeed* needs, int count,
             void** out, std::size_t work, void** workOut) {
    if (CachedTables(ctx, needs, count, out, work, workOut)) [[likely]]
        return true;
    if (AcquireTables(ctx, needs, count, out, work, workOut)) return true;
    VLK_REPORT(VLK_STATUS_NO_MEMORY, function, "No working Twd memory");
    return false;
}

// The entry of the two real transforms, whose tables are the complex passes of half the
// length and one kind of split roots: on VLK_FREE_TABLES releases them; otherwise checks
// the arguments and fetches the tables. True when the transform itself is to run.
bool EnterRealTransform(const char* function, const float* samps, int32_t order, int32_t flags,
                        TableKind split, void* tables[2], void** work) {
    // Freeing releases the half-length complex tables (none exist at order 0), the split roots and
    // the float scratch. It does so only when the thread already has a context. An out-of-range
    // order is silently ignored here.
    if (flags & VLK_FREE_TABLES) {
        VlkThreadContext* ctx = ExistingContext();
        if (ctx != nullptr && order >= 0 && order <= 31) {
            if (order >= 1) ReleaseTable(*ctx, kComplexTwiddle, order - 1);
            ReleaseTable(*ctx, split, order);
            ReleaseScratch(*ctx, kFloatScratch);
        }
        return false;
    }
    if (!OrderOk(function, order)) return false;
    VlkThreadContext& ctx = Context();
    // Orders 0 and 1 fetch nothing, so tables and work stay null. Their real transforms are
    // finished by hand in RealFft and CcsFft.
    if (order >= 2) {
        // 16 and 32 points in registers (see PassKernels::real16) need the split roots alone.
        const PassKernels& k = ActiveKernels();
        const bool whole =
            (order == 4 && k.real16 != nullptr) || (order == 5 && k.real32 != nullptr);
        // needs lists the split roots first, so a count of 1 (the register kernels) fetches them
        // alone with no work buffer. The swap below gives tables[0] the complex twiddles and
        // tables[1] the split roots, the layout both callers index.
        TableNeed needs[2] = {{split, order}, {kComplexTwiddle, order - 1}};
        void* found[2] = {nullptr, nullptr};
        if (!Acquire(function, ctx, needs, whole ? 1 : 2, found, whole ? 0 : WorkFor(order - 1),
                     work))
            return false;
        tables[0] = found[1];
        tables[1] = found[0];
    }
    // An init-only call stops once its tables are fetched, before samps is checked, so samps may
    // be null then.
    if (flags & VLK_INIT_ONLY) return false;
    return DirectionOk(function, samps, flags);
}

}  // namespace

void ComplexFft(VlkComplex* samps, int32_t order, int32_t flags) {
    static const char kName[] = "vlkcFft";
    if (flags & VLK_FREE_TABLES) {
        VlkThreadContext* ctx = ExistingContext();
        if (ctx != nullptr && order >= 0 && order <= 31) {
            ReleaseTable(*ctx, kComplexTwiddle, order);
            ReleaseTable(*ctx, kBitRevPairs, order);
            ReleaseScratch(*ctx, kFloatScratch);
        }
        return;
    }
    if (!OrderOk(kName, order)) return;
    VlkThreadContext& ctx = Context();
    // The bit-reversal pairs are fetched only when some reordering flag is set. The twiddles come
    // first in needs so that a count of 1 fetches them alone.
    bool reorder = (flags & (VLK_IN_BIT_REVERSED | VLK_OUT_BIT_REVERSED)) != 0;
    TableNeed needs[2] = {{kComplexTwiddle, order}, {kBitRevPairs, order}};
    void* tables[2] = {nullptr, nullptr};
    void* work = nullptr;
    if (!Acquire(kName, ctx, needs, reorder ? 2 : 1, tables, WorkFor(order), &work)) return;
    // Init-only returns before the pointer and flag checks, so it needs no data.
    if (flags & VLK_INIT_ONLY) return;
    if (!DirectionOk(kName, samps, flags) || !OrderingOk(kName, flags)) return;

    const bool inverse = (flags & VLK_INVERSE) != 0;
    // The engine works natural order in and out, so bit-reversed input is put into natural order
    // before it runs.
    if (flags & VLK_IN_BIT_REVERSED) BitReverse(samps, tables[1]);
    auto* x = reinterpret_cast<float*>(samps);
    // The last pass scales (1/N is a power of two: the same result as a sweep after it);
    // output bit reversal only moves values, so it may follow.
    const float scale =
        order > 0 && ScaleWanted(flags) ? 1.0f / static_cast<float>(std::size_t{1} << order) : 1.0f;
    ComplexTransform(x, static_cast<float*>(work), static_cast<const float*>(tables[0]), order,
                     inverse, scale);
    if (flags & VLK_OUT_BIT_REVERSED) BitReverse(samps, tables[1]);
}

void RealFft(float* samps, int32_t order, int32_t flags) {
    void* tables[2] = {nullptr, nullptr};
    void* work = nullptr;
    if (!EnterRealTransform("vlksRealFft", samps, order, flags, kRealSplit, tables, &work)) return;

    const std::size_t n = std::size_t{1} << order;
    if (order == 0) {
        samps[1] = 0.0f;
        return;
    }
    const std::size_t half = n / 2;
    const PassKernels& k = ActiveKernels();
    if (order == 4 && k.real16 != nullptr) {
        k.real16(samps, static_cast<const float*>(tables[1]));
    } else if (order == 5 && k.real32 != nullptr) {
        k.real32(samps, static_cast<const float*>(tables[1]));
    } else {
        // The n real samples are read as n/2 interleaved complex values and transformed at order -
        // 1. The split step then turns that half-length spectrum into bins 1 through N/2 - 1.
        ComplexTransform(samps, static_cast<float*>(work), static_cast<const float*>(tables[0]),
                         order - 1, false);
        if (order >= 2) k.split(samps, static_cast<const float*>(tables[1]), half);
        // Bins 0 and N/2 both come from the first complex value, as d + e and d - e, and are
        // purely real. At order 1, samples 1 and 2 give d = 1, e = 2, so the bins are 3 and -1.
        // Writing samps[n + 1] means the buffer holds n + 2 floats.
        const float d = samps[0], e = samps[1];
        samps[0] = d + e;
        samps[1] = 0.0f;
        samps[n] = d - e;
        samps[n + 1] = 0.0f;
    }
    // Real parts are multiplied by f and imaginary parts by -f across all N/2 + 1 bins. At order 3
    // without VLK_NO_SCALE, f is 1/8.
    if (flags & VLK_INVERSE) {
        // The transform with exponent + of real data is the conjugate of the forward one.
        const float f = (flags & VLK_NO_SCALE) ? 1.0f : 1.0f / static_cast<float>(n);
        for (std::size_t i = 0; i < n + 2; i += 2) {
            samps[i] *= f;
            samps[i + 1] *= -f;
        }
    }
}

void CcsFft(float* samps, int32_t order, int32_t flags) {
    void* tables[2] = {nullptr, nullptr};
    void* work = nullptr;
    if (!EnterRealTransform("vlksCcsFft", samps, order, flags, kPackedInverse, tables, &work))
        return;

    const std::size_t n = std::size_t{1} << order;
    if (order == 0) return;
    const PassKernels& k = ActiveKernels();
    // 1/N is a power of two: scaling before the transform gives the same result as after.
    const float scale = ScaleWanted(flags) ? 1.0f / static_cast<float>(n) : 1.0f;
    // The conj argument is true for a forward call, since the kernel conjugates the spectrum
    // before inverting.
    if (order == 4 && k.ccs16 != nullptr) {
        k.ccs16(samps, static_cast<const float*>(tables[1]), (flags & VLK_FORWARD) != 0, scale);
        return;
    }
    if (order == 5 && k.ccs32 != nullptr) {
        k.ccs32(samps, static_cast<const float*>(tables[1]), (flags & VLK_FORWARD) != 0, scale);
        return;
    }
    // d and e are the real parts of bins 0 and N/2. Their imaginary parts, samps[1] and samps[n +
    // 1], are never read.
    const float d = samps[0], e = samps[n];
    if (order >= 2) {
        const std::size_t half = n / 2;
        // The exponent - over a Hermitian spectrum equals the exponent + over its conjugate.
        if (flags & VLK_FORWARD)
            for (std::size_t i = 3; i < n; i += 2) samps[i] = -samps[i];
        k.unsplit(samps, static_cast<const float*>(tables[1]), half, scale);
        // The half-length input's first complex value becomes (X0 + XN/2, X0 - XN/2). It is scaled
        // here because unsplit does not write it.
        samps[0] = scale * (d + e);
        samps[1] = scale * (d - e);
    } else {
        samps[0] = d + e;
        samps[1] = d - e;
    }
    // The half-length inverse transform turns the unsplit values into the n real outputs, read as
    // interleaved pairs.
    ComplexTransform(samps, static_cast<float*>(work), static_cast<const float*>(tables[0]),
                     order - 1, true);
    // Below order 2, unsplit never ran, so scaling follows the transform. At order 1, bins 3 and
    // -1 become 2 and 4, which the order-0 transform leaves unchanged, and halving gives 1 and 2.
    if (order < 2 && ScaleWanted(flags)) Scale(samps, n, n);
}

}  // namespace kelvo

extern "C" {
// The C entry points only forward to the namespace functions, which do all checking and reporting.
KELVO_API void vlksRealFft(float* samps, int32_t order, int32_t flags) {
    kelvo::RealFft(samps, order, flags);
}
KELVO_API void vlksCcsFft(float* samps, int32_t order, int32_t flags) {
    kelvo::CcsFft(samps, order, flags);
}
KELVO_API void vlkcFft(VlkComplex* samps, int32_t order, int32_t flags) {
    kelvo::ComplexFft(samps, order, flags);
}
}
