// Loading an implementation library and binding the kernel functions from it. The platform
// operations come in as functions so that the walk can be tried without the real processor
// or real libraries.
#pragma once

#include <functional>
#include <string>

namespace kelvo::dispatch {

// Index of each function in the binding order (kernel_functions.h): vlkvFftIndex, ...
enum FunctionIndex : int {
#define KELVO_FUNCTION(type, name, parameters, arguments) name##Index,
#include "kernel_functions.h"
#undef KELVO_FUNCTION
    kFunctionCount
};

// The kernel functions in binding order.
extern const char* const kFunctionNames[kFunctionCount];

struct Platform {
    // Loads an implementation library by its file name from the folders the dispatcher
    // trusts; null when it cannot, with the loader's reason (file, message) in *reason.
    std::function<void*(const std::string& file, std::string* reason)> load;
    // A function's address; null when the library lacks it, with the loader's reason.
    std::function<void*(void* library, const char* name, std::string* reason)> find;
    std::function<void(void* library)> release;
    // Shows a failure: the caption and text of the message box, and the loader's reason.
    std::function<void(const char* caption, const char* text, const std::string& reason)> tell;
};

struct Binding {
    void* library = nullptr;
    int libraryIndex = -1;
    void* functions[kFunctionCount] = {};
};

// The file name of implementation library index i: "libkelvopx.so" and so on.
std::string LibraryFile(int index);

// Walks the class's search list, binds every function from the first library that loads
// and returns true; on failure tells the user (as the message box would, with the loader's
// reason for the last library tried) and returns false, leaving no function bound.
bool Attach(int processorClass, const Platform& platform, Binding& out);

}  // namespace kelvo::dispatch
