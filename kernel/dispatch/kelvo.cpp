// libkelvo: when loaded it picks the implementation library that suits the processor,
// binds the nineteen kernel functions from it and from then on forwards every call.
#include "kelvo.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "binding.h"
#include "processor.h"

namespace {

using namespace kelvo::dispatch;

// Set once while the library is loaded, only read afterwards.
constinit Binding g_binding;

// The folder this library was loaded from ("" when unknown), found through one of its
// own addresses.
std::string OwnFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || info.dli_fname == nullptr)
        return {};
    const std::string path(info.dli_fname);
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

Platform RealPlatform() {
    Platform p;
    // RTLD_LOCAL keeps the implementation's exports from taking the place of ours. The bare
    // name is found through this library's RUNPATH ($ORIGIN); but the RUNPATH searched is
    // that of dlopen's caller, and a runtime that intercepts dlopen (AddressSanitizer's)
    // becomes that caller. So when the bare name is not found, the same file is tried in
    // this library's own folder.
    p.load = [](const std::string& file) {
        void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const std::string folder = OwnFolder();
            if (!folder.empty()) library = dlopen((folder + file).c_str(), RTLD_NOW | RTLD_LOCAL);
        }
        return library;
    };
    p.find = [](void* library, const char* name) { return dlsym(library, name); };
    p.release = [](void* library) { dlclose(library); };
    p.tell = [](const char* caption, const char* text) {
        std::size_t len = std::strlen(text);
        std::fprintf(stderr, "%s: %s%s", caption, text,
                     len > 0 && text[len - 1] == '\n' ? "" : "\n");
    };
    return p;
}

__attribute__((constructor)) void AttachKernel() {
    if (!Attach(ProcessorClass(ReadCpuIdentity()), RealPlatform(), g_binding)) {
        // Nothing can use the kernel: the program does not start.
        std::fflush(nullptr);
        _exit(1);
    }
}

__attribute__((destructor)) void DetachKernel() {
    if (g_binding.library != nullptr) dlclose(g_binding.library);
}

template <int I, typename F>
F Bound(F) {
    return reinterpret_cast<F>(g_binding.functions[I]);
}

}  // namespace

extern "C" {

KELVO_API int32_t vlkvFft(VlkComplex16* samps, int32_t order, int32_t flags, int32_t scaleMode,
                          int32_t* scaleFactor) {
    return Bound<kVlkvFft>(&vlkvFft)(samps, order, flags, scaleMode, scaleFactor);
}
KELVO_API int32_t vlkwRealFft(int16_t* samps, int32_t order, int32_t flags, int32_t scaleMode,
                              int32_t* scaleFactor) {
    return Bound<kVlkwRealFft>(&vlkwRealFft)(samps, order, flags, scaleMode, scaleFactor);
}
KELVO_API void vlkcbTone(VlkToneState* state, VlkComplex* dst, int32_t n) {
    Bound<kVlkcbTone> (&vlkcbTone)(state, dst, n);
}
KELVO_API void vlkcbZero(VlkComplex* dst, int32_t n) { Bound<kVlkcbZero> (&vlkcbZero)(dst, n); }
KELVO_API void vlkcToneInit(float rfreq, float phase, float mag, VlkToneState* state) {
    Bound<kVlkcToneInit> (&vlkcToneInit)(rfreq, phase, mag, state);
}
KELVO_API void vlkcFft(VlkComplex* samps, int32_t order, int32_t flags) {
    Bound<kVlkcFft> (&vlkcFft)(samps, order, flags);
}
KELVO_API void vlksWinBartlett(float* vec, int32_t n) {
    Bound<kVlksWinBartlett> (&vlksWinBartlett)(vec, n);
}
KELVO_API void vlksWinBlackmanStd(float* vec, int32_t n) {
    Bound<kVlksWinBlackmanStd> (&vlksWinBlackmanStd)(vec, n);
}
KELVO_API void vlksWinBlackman(float* vec, int32_t n, float alpha) {
    Bound<kVlksWinBlackman> (&vlksWinBlackman)(vec, n, alpha);
}
KELVO_API void vlksWinBlackmanOpt(float* vec, int32_t n) {
    Bound<kVlksWinBlackmanOpt> (&vlksWinBlackmanOpt)(vec, n);
}
KELVO_API void vlksWinHamming(float* vec, int32_t n) {
    Bound<kVlksWinHamming> (&vlksWinHamming)(vec, n);
}
KELVO_API void vlksWinHann(float* vec, int32_t n) { Bound<kVlksWinHann> (&vlksWinHann)(vec, n); }
KELVO_API void vlksWinKaiser(float* vec, int32_t n, float alpha) {
    Bound<kVlksWinKaiser> (&vlksWinKaiser)(vec, n, alpha);
}
KELVO_API void vlksRealFft(float* samps, int32_t order, int32_t flags) {
    Bound<kVlksRealFft> (&vlksRealFft)(samps, order, flags);
}
KELVO_API void vlksCcsFft(float* samps, int32_t order, int32_t flags) {
    Bound<kVlksCcsFft> (&vlksCcsFft)(samps, order, flags);
}
KELVO_API void vlksbrCartToPolar(const float* srcRe, const float* srcIm, float* mag, float* phase,
                                 int32_t n) {
    Bound<kVlksbrCartToPolar> (&vlksbrCartToPolar)(srcRe, srcIm, mag, phase, n);
}
KELVO_API void vlksbrPolarToCart(const float* mag, const float* phase, float* dstRe, float* dstIm,
                                 int32_t n) {
    Bound<kVlksbrPolarToCart> (&vlksbrPolarToCart)(mag, phase, dstRe, dstIm, n);
}
KELVO_API void vlksCrossCorr(const float* srcA, int32_t lenA, const float* srcB, int32_t lenB,
                             float* dst, int32_t loLag, int32_t hiLag) {
    Bound<kVlksCrossCorr> (&vlksCrossCorr)(srcA, lenA, srcB, lenB, dst, loLag, hiLag);
}
KELVO_API void vlksAutoCorr(const float* src, int32_t len, float* dst, int32_t nLags,
                            int32_t type) {
    Bound<kVlksAutoCorr> (&vlksAutoCorr)(src, len, dst, nLags, type);
}

}  // extern "C"
