// Loading an implementation library and binding the nineteen kernel functions from it.
// The platform operations come in as functions so that the walk can be tried without the
// real processor or real libraries.
#pragma once

#include <functional>
#include <string>

namespace kelvo::dispatch {

constexpr int kFunctionCount = 19;

// Index of each function in the binding order.
enum FunctionIndex : int {
    kVlkvFft,
    kVlkwRealFft,
    kVlkcbTone,
    kVlkcbZero,
    kVlkcToneInit,
    kVlkcFft,
    kVlksWinBartlett,
    kVlksWinBlackmanStd,
    kVlksWinBlackman,
    kVlksWinBlackmanOpt,
    kVlksWinHamming,
    kVlksWinHann,
    kVlksWinKaiser,
    kVlksRealFft,
    kVlksCcsFft,
    kVlksbrCartToPolar,
    kVlksbrPolarToCart,
    kVlksCrossCorr,
    kVlksAutoCorr,
};

// The kernel functions in binding order.
extern const char* const kFunctionNames[kFunctionCount];

struct Platform {
    // Loads a library by its file name through the normal search; null when it cannot.
    std::function<void*(const std::string& file)> load;
    std::function<void*(void* library, const char* name)> find;
    std::function<void(void* library)> release;
    // Shows a failure to the user (the caption and text of the message box).
    std::function<void(const char* caption, const char* text)> tell;
};

struct Binding {
    void* library = nullptr;
    int libraryIndex = -1;
    void* functions[kFunctionCount] = {};
};

// The file name of implementation library index i: "libkelvopx.so" and so on.
std::string LibraryFile(int index);

// Walks the class's search list, binds every function from the first library that loads
// and returns true; on failure tells the user (as the message box would) and returns false.
bool Attach(int processorClass, const Platform& platform, Binding& out);

}  // namespace kelvo::dispatch
