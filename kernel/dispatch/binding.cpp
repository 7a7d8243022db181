#include "binding.h"

#include <cstdio>

#include "processor.h"

namespace kelvo::dispatch {

const char* const kFunctionNames[kFunctionCount] = {"vlkvFft",           "vlkwRealFft",
                                                    "vlkcbTone",         "vlkcbZero",
                                                    "vlkcToneInit",      "vlkcFft",
                                                    "vlksWinBartlett",   "vlksWinBlackmanStd",
                                                    "vlksWinBlackman",   "vlksWinBlackmanOpt",
                                                    "vlksWinHamming",    "vlksWinHann",
                                                    "vlksWinKaiser",     "vlksRealFft",
                                                    "vlksCcsFft",        "vlksbrCartToPolar",
                                                    "vlksbrPolarToCart", "vlksCrossCorr",
                                                    "vlksAutoCorr"};

std::string LibraryFile(int index) { return "lib" + std::string(kLibraryNames[index]) + ".so"; }

bool Attach(int processorClass, const Platform& platform, Binding& out) {
    out = Binding{};
    for (const int* at = SearchList(processorClass); *at != kEndOfList; ++at) {
        out.library = platform.load(LibraryFile(*at));
        if (out.library != nullptr) {
            out.libraryIndex = *at;
            break;
        }
    }
    if (out.library == nullptr) {
        platform.tell("Load Tormak error", " No Tormak DLL was found in the Vudoduzov procedure");
        return false;
    }
    for (int i = 0; i < kFunctionCount; ++i) {
        out.functions[i] = platform.find(out.library, kFunctionNames[i]);
        if (out.functions[i] == nullptr) {
            char text[128];
            std::snprintf(text, sizeof text, "Unable to find function address %s\n",
                          kFunctionNames[i]);
            platform.tell("Load DLL Error", text);
            platform.release(out.library);
            out = Binding{};
            return false;
        }
    }
    return true;
}

}  // namespace kelvo::dispatch
