/*
 * Maps the processor's leaf-1 identification to one of six classes, and each class to a search
 * list of library indices, best first. Every list ends with index 0, the generic library, then
 * kEndOfList. Without the identification instruction, or on a non-x86 build, the class is 0.
 */
#include "processor.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace kelvo::dispatch {

const char* const kLibraryNames[kLibraryCount] = {"kelvopx", "kelvop6", "kelvom5",
                                                  "kelvom6", "kelvoa6", "kelvow7"};

namespace {
// The row is the class: class 3 tries 3, 2, 1 and then 0. Seven columns fit the longest list plus
// its end marker.
const int kLists[6][7] = {
    {0, kEndOfList},          {1, 0, kEndOfList},          {2, 0, kEndOfList},
    {3, 2, 1, 0, kEndOfList}, {4, 3, 2, 1, 0, kEndOfList}, {5, 4, 3, 2, 1, 0, kEndOfList},
};
}  // namespace

CpuIdentity ReadCpuIdentity() {
#if defined(__x86_64__) || defined(__i386__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // __get_cpuid also makes sure the instruction exists (the ID flag test on 32-bit).
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return {true, eax, edx};
#endif
    return {false, 0, 0};
}

int ProcessorClass(const CpuIdentity& id) {
    if (!id.available) return 0;
    // Only the base family is used: eax 0x00A10F11 gives (0xF11 >> 8) & 0xF = 15.
    const uint32_t family = (id.eax >> 8) & 0xF;
    const bool mmx = (id.edx >> 23) & 1, sse = (id.edx >> 25) & 1, sse2 = (id.edx >> 26) & 1;
    switch (family) {
        case 15:
            return sse2 ? 5 : 0;
        case 6:
            return sse ? 4 : (mmx ? 3 : 0);
        case 5:
            return mmx ? 2 : 0;
        default:
            return 0;
    }
}

const int* SearchList(int processorClass) {
    // A class out of range falls back to class 0's list, the generic library alone.
    if (processorClass < 0 || processorClass > 5) processorClass = 0;
    return kLists[processorClass];
}

}  // namespace kelvo::dispatch
