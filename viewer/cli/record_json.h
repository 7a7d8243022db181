// The JSON documents of `varnel info --json` and `varnel headers --json`, built in one place
// for the command line and for the Python package (python/), which parses the same text.
#pragma once

#include <string>

#include "loader/loaded_file.h"

namespace varnel::cli {

// `varnel info --json` of a loaded record (indented text, invalid UTF-8 replaced).
std::string InfoJsonText(const std::string& path, const LoadedFile& file);

// `varnel headers --json` of every trace of a record the loader has read from `path`.
// False, with the one-line reason in `error`, when the file cannot be read again.
bool HeadersJsonText(const std::string& path, const LoadedFile& loaded, std::string& text,
                     std::string& error);

}  // namespace varnel::cli
