/*
 * Keeps each thread's kernel state behind the thread-local pointer t_ctx. NewContext allocates it
 * zeroed with the default handler, and a thread-local owner frees its tables and scratch at thread
 * end. Report stores statuses and passes non-zero ones to the handler, which by default prints and
 * ends the process. Tables are built lazily per kind and order, and scratch grows per slot.
 * AcquireTables retries once after dropping every cached table and the float scratch.
 */
#include "context.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "aligned.h"
#include "tables.h"

namespace kelvo {

constinit thread_local VlkThreadContext* t_ctx = nullptr;

namespace {

// The owner frees the context and everything cached in it when the thread ends; it is
// touched only when a context is created, so that every call reads the plain pointer t_ctx
// without the initialisation check of a thread-local object.
struct ContextOwner {
    bool armed = false;
    ~ContextOwner() {
        if (t_ctx == nullptr) return;
        ReleaseAllTables(*t_ctx);
        ReleaseAllScratch(*t_ctx);
        std::free(t_ctx);
        t_ctx = nullptr;
    }
};

thread_local ContextOwner t_owner;

}  // namespace

void DefaultErrorHandler(int32_t status, const char* function, const char* condition, const char*,
                         int32_t) {
    VlkThreadContext* ctx = ExistingContext();
    // A non-zero errorMode makes this handler return, so the failing check's caller returns
    // instead of the process ending.
    if (ctx != nullptr && ctx->errorMode != 0) return;
    // A silent exit would leave the user guessing; one line names the failed check.
    std::fprintf(stderr, "kelvo: %s: %s (status %d)\n", function, condition,
                 static_cast<int>(status));
    // _exit skips atexit handlers and stream flushing, so every stream is flushed first.
    std::fflush(nullptr);
    _exit(1);
}

VlkThreadContext& NewContext() {
    if (t_ctx == nullptr) {
        // calloc leaves every table slot, scratch slot, status and errorMode zero, which
        // FetchTable and Scratch read as absent or empty.
        auto* ctx = static_cast<VlkThreadContext*>(std::calloc(1, sizeof(VlkThreadContext)));
        if (ctx == nullptr) {
            std::fputs("Problem to allocate memory for TLS VLK context.\n", stderr);
            std::fflush(nullptr);
            _exit(1);
        }
        ctx->errorHandler = DefaultErrorHandler;
        t_ctx = ctx;
        t_owner.armed = true;  // constructs the owner, whose destructor then runs at thread end
    }
    return *t_ctx;
}

void Report(int32_t status, const char* function, const char* condition, const char* unit,
            int32_t line) {
    VlkThreadContext& ctx = Context();
    // Status 0 is stored too, clearing an earlier error, but returns before the handler; -1 and -8
    // reach the handler without changing the stored status.
    if (status != -1 && status != -8) ctx.status = status;
    if (status == 0) return;
    ErrorHandler handler = ctx.errorHandler != nullptr ? ctx.errorHandler : DefaultErrorHandler;
    handler(status, function, condition, unit, line);
}

void* FetchTable(VlkThreadContext& ctx, TableKind kind, int order) {
    void*& slot = ctx.tables[kind][order];
    if (slot == nullptr) slot = BuildTable(kind, order);
    return slot;
}

void ReleaseTable(VlkThreadContext& ctx, TableKind kind, int order) {
    AlignedFree(ctx.tables[kind][order]);
    ctx.tables[kind][order] = nullptr;
}

void ReleaseAllTables(VlkThreadContext& ctx) {
    for (int kind = 0; kind < kTableKinds; ++kind)
        for (int order = 0; order < kOrders; ++order)
            ReleaseTable(ctx, static_cast<TableKind>(kind), order);
}

void* Scratch(VlkThreadContext& ctx, int slot, std::size_t count) {
    ScratchSlot& s = ctx.scratch[slot];
    // Capacity only grows; a larger request frees the old block first, so its contents are not
    // kept.
    if (s.block != nullptr && s.capacity >= count) return s.block;
    AlignedFree(s.block);
    s.block = nullptr;
    s.capacity = 0;
    // Each count is one complex value of two floats; this keeps the byte size from wrapping.
    if (count > SIZE_MAX / (2 * sizeof(float))) return nullptr;
    s.block = AlignedAlloc(count * 2 * sizeof(float));
    if (s.block != nullptr) s.capacity = count;
    return s.block;
}

void ReleaseScratch(VlkThreadContext& ctx, int slot) {
    AlignedFree(ctx.scratch[slot].block);
    ctx.scratch[slot].block = nullptr;
    ctx.scratch[slot].capacity = 0;
}

void ReleaseAllScratch(VlkThreadContext& ctx) {
    for (int slot = 0; slot < kScratchSlots; ++slot) ReleaseScratch(ctx, slot);
}

namespace {
bool TryAcquire(VlkThreadContext& ctx, const TableNeed* needs, int count, void** out,
                std::size_t work, void** workOut) {
    for (int i = 0; i < count; ++i) {
        out[i] = FetchTable(ctx, needs[i].kind, needs[i].order);
        if (out[i] == nullptr) return false;
    }
    if (work > 0) {
        *workOut = Scratch(ctx, kFloatScratch, work);
        if (*workOut == nullptr) return false;
    }
    return true;
}
}  // namespace

bool AcquireTables(VlkThreadContext& ctx, const TableNeed* needs, int count, void** out,
                   std::size_t work, void** workOut) {
    // A failure drops the whole table cache and the float scratch to free memory for one retry;
    // tables already placed in out are then fetched again.
    if (TryAcquire(ctx, needs, count, out, work, workOut)) return true;
    ReleaseAllTables(ctx);
    ReleaseScratch(ctx, kFloatScratch);
    return TryAcquire(ctx, needs, count, out, work, workOut);
}

}  // namespace kelvo
