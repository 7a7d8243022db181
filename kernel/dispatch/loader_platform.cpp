#include "loader_platform.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

namespace kelvo::dispatch {

namespace {

#ifndef KELVO_LIBRARY_ARCHITECTURE
#define KELVO_LIBRARY_ARCHITECTURE ""
#endif

// The system's library folders, multiarch ones first where the system has them.
std::vector<std::string> SystemFolders() {
    const std::string arch = KELVO_LIBRARY_ARCHITECTURE;
    std::vector<std::string> folders;
    for (const char* base : {"/usr/local/lib", "/usr/lib", "/lib"}) {
        if (!arch.empty()) folders.push_back(std::string(base) + "/" + arch + "/");
        folders.push_back(std::string(base) + "/");
    }
    folders.push_back("/usr/lib64/");
    folders.push_back("/lib64/");
    return folders;
}

std::string OwnFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&OwnFolder), &info) == 0 || info.dli_fname == nullptr)
        return {};
    const std::string path(info.dli_fname);
    const std::size_t slash = path.rfind('/');
    // A relative name (never given for a library the loader found) is not trusted.
    if (path.empty() || path[0] != '/' || slash == std::string::npos) return {};
    return path.substr(0, slash + 1);
}

std::string LoaderText() {
    const char* text = dlerror();
    return text != nullptr ? text : "unknown reason";
}

}  // namespace

std::vector<std::string> TrustedFolders() {
    std::vector<std::string> folders;
    const std::string own = OwnFolder();
    if (!own.empty()) folders.push_back(own);
    for (const std::string& f : SystemFolders())
        if (f != own) folders.push_back(f);
    return folders;
}

Platform LoaderPlatform(std::function<void(const std::string& message)> told) {
    Platform p;
    // RTLD_LOCAL keeps the implementation's exports from taking the place of ours. The
    // reason kept is that of the first file found that fails to load, else that of the own
    // folder, where the library is shipped.
    p.load = [](const std::string& file, std::string* reason) -> void* {
        std::string first, found;
        for (const std::string& folder : TrustedFolders()) {
            const std::string path = folder + file;
            void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (library != nullptr) return library;
            const std::string why = LoaderText();
            if (first.empty()) first = why;
            if (found.empty() && access(path.c_str(), F_OK) == 0) found = why;
        }
        *reason = found.empty() ? first : found;
        return nullptr;
    };
    p.find = [](void* library, const char* name, std::string* reason) -> void* {
        dlerror();
        void* address = dlsym(library, name);
        if (address == nullptr) *reason = LoaderText();
        return address;
    };
    p.release = [](void* library) { dlclose(library); };
    p.tell = [told](const char* caption, const char* text, const std::string& reason) {
        std::string message = std::string(caption) + ": " + text;
        if (message.back() != '\n') message += '\n';
        if (!reason.empty()) message += reason + '\n';
        std::fputs(message.c_str(), stderr);
        std::fflush(stderr);
        if (told) told(message);
    };
    return p;
}

}  // namespace kelvo::dispatch
