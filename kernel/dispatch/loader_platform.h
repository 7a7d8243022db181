// The dispatcher's real platform: the dynamic loader, taking implementation libraries only
// from libkelvo's own folder and the system's library folders, never through a search that
// could reach the current folder (an empty or relative LD_LIBRARY_PATH or RUNPATH entry).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "binding.h"

namespace kelvo::dispatch {

// Absolute folders, each ending in '/', in search order: the folder of the module that holds
// this code (found with dladdr), then the system's library folders.
std::vector<std::string> TrustedFolders();

// dlopen from the trusted folders, dlsym, dlclose; tell writes the message and the reason to
// stderr and hands the same text to `told`.
Platform LoaderPlatform(std::function<void(const std::string& message)> told);

}  // namespace kelvo::dispatch
