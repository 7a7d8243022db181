// Which implementation libraries suit the processor, from its identification.
#pragma once

#include <cstdint>

namespace kelvo::dispatch {

// The result of the identification instruction's leaf 1 (eax and edx), when it exists.
struct CpuIdentity {
    bool available;
    uint32_t eax;
    uint32_t edx;
};

CpuIdentity ReadCpuIdentity();

// Class 0 ... 5 from the base family (eax bits 8-11) and the MMX (edx bit 23), SSE
// (bit 25) and SSE2 (bit 26) flags.
int ProcessorClass(const CpuIdentity& id);

constexpr int kLibraryCount = 6;
constexpr int kEndOfList = 6;

// Implementation library names by index ("kelvopx" is the generic one).
extern const char* const kLibraryNames[kLibraryCount];

// The class's search list, best first, ending with kEndOfList.
const int* SearchList(int processorClass);

}  // namespace kelvo::dispatch
