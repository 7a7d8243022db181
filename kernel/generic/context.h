// The per-thread kernel context: last status, error mode and handler, the cache of
// transform tables and the scratch buffers. All mutable kernel state lives here, so any
// thread may call any kernel function without locks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvo {

using ErrorHandler = void (*)(int32_t status, const char* function, const char* condition,
                              const char* unit, int32_t line);

enum TableKind : int {
    kComplexTwiddle,  // complex transform passes of an order
    kBitRevPairs,     // index pairs exchanged by the bit-reversal permutation
    kRealSplit,       // e^{-2 pi i k/N}, k = 0 ... N/4, for the real split step
    kPackedInverse,   // the same roots for the packed-spectrum inverse
    kTableKinds
};

constexpr int kOrders = 32;
constexpr int kScratchSlots = 5;
constexpr int kIntScratch = 1;    // 16-bit transforms: float copy of the data
constexpr int kFloatScratch = 3;  // float transforms: work buffer of the passes

struct ScratchSlot {
    std::size_t capacity;  // in complex floats
    void* block;
};

struct VlkThreadContext {
    int32_t status;
    int32_t errorMode;
    ErrorHandler errorHandler;
    void* tables[kTableKinds][kOrders];
    ScratchSlot scratch[kScratchSlots];
};

// The calling thread's context pointer (null until its first use); read inline, so that
// a transform's entry costs no call for it.
extern constinit thread_local VlkThreadContext* t_ctx;

// Creates the calling thread's context; see Context.
VlkThreadContext& NewContext();

// The calling thread's context, created on first use. When the memory cannot be had the
// process ends with a message.
inline VlkThreadContext& Context() {
    if (t_ctx != nullptr) [[likely]]
        return *t_ctx;
    return NewContext();
}

// The calling thread's context if it has one (tests, and the reporting path).
inline VlkThreadContext* ExistingContext() { return t_ctx; }

// The handler every new context starts with: ends the process with exit code 1.
void DefaultErrorHandler(int32_t status, const char* function, const char* condition,
                         const char* unit, int32_t line);

// The one reporting routine: stores the status (except -1 and -8) and calls the handler.
void Report(int32_t status, const char* function, const char* condition, const char* unit,
            int32_t line);

#define VLK_REPORT(status, function, condition) \
    ::kelvo::Report((status), (function), (condition), __FILE__, __LINE__)

// The table of a kind and order, built when absent; null when it cannot be built.
void* FetchTable(VlkThreadContext& ctx, TableKind kind, int order);
void ReleaseTable(VlkThreadContext& ctx, TableKind kind, int order);
void ReleaseAllTables(VlkThreadContext& ctx);

// Scratch slot with room for at least count complex floats (grow only); null on failure.
void* Scratch(VlkThreadContext& ctx, int slot, std::size_t count);
void ReleaseScratch(VlkThreadContext& ctx, int slot);
void ReleaseAllScratch(VlkThreadContext& ctx);

struct TableNeed {
    TableKind kind;
    int order;
};

// The needed tables and work buffer when the thread has them all already (every call
// after the first), read without a call; false when one must be built (AcquireTables).
inline bool CachedTables(const VlkThreadContext& ctx, const TableNeed* needs, int count, void** out,
                         std::size_t work, void** workOut) {
    for (int i = 0; i < count; ++i) {
        out[i] = ctx.tables[needs[i].kind][needs[i].order];
        if (out[i] == nullptr) return false;
    }
    if (work == 0) return true;
    const ScratchSlot& slot = ctx.scratch[kFloatScratch];
    if (slot.block == nullptr || slot.capacity < work) return false;
    *workOut = slot.block;
    return true;
}

// Fetches every needed table (and, when work > 0, float scratch for work complex values).
// On failure releases every cached table of the thread and tries once more; false when
// the second attempt fails too. out receives the tables in the order of needs.
bool AcquireTables(VlkThreadContext& ctx, const TableNeed* needs, int count, void** out,
                   std::size_t work, void** workOut);

}  // namespace kelvo
