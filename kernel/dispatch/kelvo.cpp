// libkelvo: when loaded it picks the implementation library that suits the processor,
// binds the kernel functions from it and from then on forwards every call. When none can
// be bound it says why and the host goes on: a library never ends the program using it.
#include "kelvo.h"

#include <dlfcn.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "binding.h"
#include "loader_platform.h"
#include "processor.h"

namespace {

using namespace kelvo::dispatch;

// Set once while the library is loaded, only read afterwards.
constinit Binding g_binding;
// The message of a failed attach, with the loader's reason ("" after a good one).
constinit char g_failure[1024] = {};

__attribute__((constructor)) void AttachKernel() {
    Attach(ProcessorClass(ReadCpuIdentity()), LoaderPlatform([](const std::string& message) {
               std::strncpy(g_failure, message.c_str(), sizeof g_failure - 1);
           }),
           g_binding);
}

__attribute__((destructor)) void DetachKernel() {
    if (g_binding.library != nullptr) dlclose(g_binding.library);
}

// What a call returns when nothing is bound: the status, or nothing.
template <typename R>
R Unbound() {
    if constexpr (!std::is_void_v<R>) return VLK_STATUS_NO_IMPLEMENTATION;
}

}  // namespace

extern "C" {

// One forwarder per kernel function (kernel_functions.h).
#define KELVO_FUNCTION(type, name, parameters, arguments)                                  \
    KELVO_API type name parameters {                                                       \
        auto* bound = reinterpret_cast<decltype(&name)>(g_binding.functions[name##Index]); \
        if (bound == nullptr) return Unbound<type>();                                      \
        return bound arguments;                                                            \
    }
#include "kernel_functions.h"
#undef KELVO_FUNCTION

KELVO_API int32_t vlkLoadStatus(char* reason, int32_t reasonSize) {
    if (reason != nullptr && reasonSize > 0) {
        std::strncpy(reason, g_failure, static_cast<std::size_t>(reasonSize) - 1);
        reason[reasonSize - 1] = '\0';
    }
    return g_binding.library != nullptr ? VLK_STATUS_OK : VLK_STATUS_NO_IMPLEMENTATION;
}

}  // extern "C"
