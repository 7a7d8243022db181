/*
 * Builds the table of kernel function names and binds them from an implementation library. Attach
 * walks the processor class's search list through the Platform's load until a library opens, then
 * looks up every name in table order and stores each address at that name's index. Either failure
 * is reported through tell; after a lookup failure the library is released and the Binding is
 * reset, so the caller sees no library and no bound functions.
 */
#include "binding.h"

#include <cstdio>

#include "processor.h"

namespace kelvo::dispatch {

// The same X-macro list also builds the FunctionIndex enum, so kFunctionNames[nameIndex] is that
// name's string, and the list's order is the lookup order.
const char* const kFunctionNames[kFunctionCount] = {
#define KELVO_FUNCTION(type, name, parameters, arguments) #name,
#include "kernel_functions.h"
#undef KELVO_FUNCTION
};

// Index 0 gives "libkelvopx.so"; the index is not range-checked here.
std::string LibraryFile(int index) { return "lib" + std::string(kLibraryNames[index]) + ".so"; }

bool Attach(int processorClass, const Platform& platform, Binding& out) {
    // Resetting first lets a Binding left over from an earlier call start empty.
    out = Binding{};
    // Every list ends with the generic library, the one that is shipped: the reason kept is
    // the one for it.
    std::string reason;
    for (const int* at = SearchList(processorClass); *at != kEndOfList; ++at) {
        // Cleared on each attempt, so after the loop it holds the reason for the last library
        // tried.
        reason.clear();
        out.library = platform.load(LibraryFile(*at), &reason);
        if (out.library != nullptr) {
            out.libraryIndex = *at;
            break;
        }
    }
    if (out.library == nullptr) {
        platform.tell("Load Tormak error", " No Tormak DLL was found in the Vudoduzov procedure",
                      reason);
        return false;
    }
    for (int i = 0; i < kFunctionCount; ++i) {
        reason.clear();
        out.functions[i] = platform.find(out.library, kFunctionNames[i], &reason);
        if (out.functions[i] == nullptr) {
            char text[128];
            std::snprintf(text, sizeof text, "Unable to find function address %s\n",
                          kFunctionNames[i]);
            platform.tell("Load DLL Error", text, reason);
            // Release comes before the reset because the reset drops the handle.
            platform.release(out.library);
            out = Binding{};
            return false;
        }
    }
    return true;
}

}  // namespace kelvo::dispatch
