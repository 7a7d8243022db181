// The 16-bit transforms vlkvFft and vlkwRealFft: the data is converted to floats in a
// scratch buffer, transformed there by the float transform and converted back under the
// scale mode. The smallest orders are exact integer sums.
#include <cstddef>
#include <cstdint>

#include "checks.h"
#include "context.h"
#include "entries.h"
#include "int16_convert.h"

namespace kelvo {

namespace {

// Holds the name used in reports and the two messages reported when the nested float transform
// fails, one for setup and one for the calculation.
struct Names {
    const char* function;
    const char* initFailed;
    const char* calcFailed;
};

const Names kComplexNames = {"vlkvFft", "out vlkcFft VLK_Init", "out vlkcFft calc. FFT"};
const Names kRealNames = {"vlkwRealFft", "out vlksRealFft VLK_Init", "out vlksRealFft calc. FFT"};

// These checks run even for init-only calls. VLK_OPTION_8192 and VLK_OPTION_16384 exclude each
// other.
bool OrderOk(const char* function, int32_t order, int32_t flags) {
    if (VLK_REJECT_IF(order < 0, function, "order<0")) return false;
    if (VLK_REJECT_IF(order > 31, function, "order>31")) return false;
    if (VLK_REJECT_IF((flags & VLK_OPTION_8192) && (flags & VLK_OPTION_16384), function,
                      "(flags & 8192) && (flags & 16384)"))
        return false;
    return true;
}

// The ordering checks apply only to the complex transform. Scale-mode bits 0x0002 and 0x0004
// exclude each other, and block scaling needs a place to store its factor.
bool ArgsOk(const char* function, const void* samps, int32_t flags, bool complexOrdering,
            int32_t scaleMode, const int32_t* scaleFactor) {
    if (VLK_REJECT_IF(samps == nullptr, function, "samps==0")) return false;
    if (VLK_REJECT_IF((flags & VLK_FORWARD) && (flags & VLK_INVERSE), function,
                      "(flags & 1) && (flags & 2)"))
        return false;
    if (VLK_REJECT_IF(!(flags & VLK_FORWARD) && !(flags & VLK_INVERSE), function,
                      "(flags & 1)==0 && (flags & 2)==0"))
        return false;
    if (complexOrdering) {
        if (VLK_REJECT_IF((flags & VLK_IN_BIT_REVERSED) && (flags & VLK_OUT_BIT_REVERSED), function,
                          "(flags & 64) && (flags & 128)"))
            return false;
        if (VLK_REJECT_IF((flags & VLK_IN_BIT_REVERSED) && (flags & VLK_NATURAL_ORDER), function,
                          "(flags & 64) && (flags & 32)"))
            return false;
        if (VLK_REJECT_IF((flags & VLK_NATURAL_ORDER) && (flags & VLK_OUT_BIT_REVERSED), function,
                          "(flags & 32) && (flags & 128)"))
            return false;
    }
    if (VLK_REJECT_IF((scaleMode & 0x0002) && (scaleMode & 0x0004), function,
                      "(scaleMode & 0x0002) && (scaleMode & 0x0004)"))
        return false;
    if (VLK_REJECT_IF(scaleMode == VLK_SCALE_BLOCK && scaleFactor == nullptr, function,
                      "scaleFactor==0"))
        return false;
    return true;
}

// When the first request fails, every table and scratch buffer of the thread is freed and the
// request is made once more. Later transforms then fetch their tables again. Only the second
// failure is reported, and null is returned.
void* WorkingMemory(const Names& names, VlkThreadContext& ctx, std::size_t complexCount) {
    void* work = Scratch(ctx, kIntScratch, complexCount);
    if (work != nullptr) return work;
    ReleaseAllTables(ctx);
    ReleaseAllScratch(ctx);
    work = Scratch(ctx, kIntScratch, complexCount);
    if (work == nullptr) VLK_REPORT(VLK_STATUS_NO_MEMORY, names.function, "No working memory");
    return work;
}

// A null scaleFactor reads as 0.
int32_t Factor(const int32_t* scaleFactor) { return scaleFactor != nullptr ? *scaleFactor : 0; }

// Runs the float transform and tells whether it reported a failure. The status is
// cleared for the call so that a failure reported earlier in the thread (under a handler
// that returns) is not taken for one of this call; it is put back when the call succeeds.
template <typename Call>
bool Nested(VlkThreadContext& ctx, Call call) {
    const int32_t before = ctx.status;
    ctx.status = 0;
    call();
    // A negative status marks a failure. The nested call's status is then left in ctx.status for
    // the caller to return.
    if (ctx.status < 0) return false;
    ctx.status = before;
    return true;
}

// The shared course of both transforms once the small orders are out of the way.
template <typename Float, typename Int>
int32_t ViaFloats(const Names& names, Int* samps, int32_t order, int32_t flags, int32_t scaleMode,
                  int32_t* scaleFactor, std::size_t valuesIn, std::size_t valuesOut,
                  void (*transform)(Float*, int32_t, int32_t)) {
    VlkThreadContext& ctx = Context();
    // The scratch holds valuesOut floats, rounded up to whole complex values. A real transform of
    // order 3 writes n + 2 = 10 floats, so it asks for 5.
    auto* work = static_cast<float*>(WorkingMemory(names, ctx, (valuesOut + 1) / 2));
    if (work == nullptr) return ctx.status;
    if (flags & VLK_INIT_ONLY) {
        // The float transform is given a null sample pointer. It returns on VLK_INIT_ONLY before
        // checking that pointer, so only its tables are set up.
        if (!Nested(ctx, [&] { transform(nullptr, order, flags); }))
            VLK_REPORT(VLK_STATUS_NESTED, names.function, names.initFailed);
        return ctx.status;
    }
    const auto* in = reinterpret_cast<const int16_t*>(samps);
    // Only valuesIn values are widened to float. The real transform writes its two extra floats
    // itself.
    for (std::size_t i = 0; i < valuesIn; ++i) work[i] = in[i];
    if (!Nested(ctx, [&] { transform(reinterpret_cast<Float*>(work), order, flags); })) {
        VLK_REPORT(VLK_STATUS_NESTED, names.function, names.calcFailed);
        return ctx.status;
    }
    // Writes valuesOut 16-bit values back over samps under the scale mode, so a real call's buffer
    // must hold n + 2 of them.
    FloatsTo16(work, valuesOut, reinterpret_cast<int16_t*>(samps), scaleMode, Factor(scaleFactor),
               scaleFactor);
    return ctx.status;
}

}  // namespace

int32_t ComplexFft16(VlkComplex16* samps, int32_t order, int32_t flags, int32_t scaleMode,
                     int32_t* scaleFactor) {
    const Names& names = kComplexNames;
    if (flags & VLK_FREE_TABLES) {
        // Freeing goes through the float transform's own freeing path, then drops all scratch, and
        // always returns 0.
        ComplexFft(nullptr, order, flags);
        if (VlkThreadContext* ctx = ExistingContext()) ReleaseAllScratch(*ctx);
        return 0;
    }
    if (!OrderOk(names.function, order, flags)) return Context().status;
    // Init-only skips the argument checks, so samps and scaleFactor may be null.
    if (!(flags & VLK_INIT_ONLY) &&
        !ArgsOk(names.function, samps, flags, true, scaleMode, scaleFactor))
        return Context().status;
    const std::size_t n = std::size_t{1} << order;
    // A one-point transform is its input. Only the scale mode's conversion applies, with no shift.
    if (order == 0) {
        if (flags & VLK_INIT_ONLY) return Context().status;
        const int64_t v[2] = {samps[0].re, samps[0].im};
        IntsTo16(v, 2, &samps[0].re, scaleMode, Factor(scaleFactor), 0, scaleFactor);
        return Context().status;
    }
    return ViaFloats<VlkComplex>(names, samps, order, flags, scaleMode, scaleFactor, 2 * n, 2 * n,
                                 ComplexFft);
}

int32_t RealFft16(int16_t* samps, int32_t order, int32_t flags, int32_t scaleMode,
                  int32_t* scaleFactor) {
    const Names& names = kRealNames;
    if (flags & VLK_FREE_TABLES) {
        RealFft(nullptr, order, flags);
        if (VlkThreadContext* ctx = ExistingContext()) ReleaseAllScratch(*ctx);
        return 0;
    }
    if (!OrderOk(names.function, order, flags)) return Context().status;
    if (!(flags & VLK_INIT_ONLY) &&
        !ArgsOk(names.function, samps, flags, false, scaleMode, scaleFactor))
        return Context().status;
    const std::size_t n = std::size_t{1} << order;
    // Orders 0 and 1 are exact integer sums. At order 1, samples 5 and 3 give {8, 0, 2, 0}. A
    // scaled inverse passes order as the shift, where the float path would divide by N. Order 0
    // writes two values, the sample and a zero.
    if (order <= 1) {
        if (flags & VLK_INIT_ONLY) return Context().status;
        const int64_t x0 = samps[0], x1 = order == 1 ? samps[1] : 0;
        const int64_t v[4] = {order == 1 ? x0 + x1 : x0, 0, x0 - x1, 0};
        const int32_t shift = (flags & VLK_INVERSE) && !(flags & VLK_NO_SCALE) ? order : 0;
        IntsTo16(v, order == 1 ? 4 : 2, samps, scaleMode, Factor(scaleFactor), shift, scaleFactor);
        return Context().status;
    }
    // n samples go in, and n + 2 values come out as the packed spectrum.
    return ViaFloats<float>(names, samps, order, flags, scaleMode, scaleFactor, n, n + 2, RealFft);
}

}  // namespace kelvo

extern "C" {
KELVO_API int32_t vlkvFft(VlkComplex16* samps, int32_t order, int32_t flags, int32_t scaleMode,
                          int32_t* scaleFactor) {
    return kelvo::ComplexFft16(samps, order, flags, scaleMode, scaleFactor);
}
KELVO_API int32_t vlkwRealFft(int16_t* samps, int32_t order, int32_t flags, int32_t scaleMode,
                              int32_t* scaleFactor) {
    return kelvo::RealFft16(samps, order, flags, scaleMode, scaleFactor);
}
}
