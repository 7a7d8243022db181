#include <iostream>
#include <string>

#include "cli/cli.h"

namespace varnel::cli {

void Fail(const std::string& reason, int exitCode) {
    std::cerr << "varnel: " << reason << '\n';
    throw CLI::RuntimeError(exitCode);
}

LoadResult LoadOrFail(const std::string& path, const LoadOptions& options) {
    CollectingSink sink;
    LoadResult r = LoadRecord(path, options, sink);
    if (!r.Loaded) Fail("Cannot load file " + path + ": " + r.Error);
    return r;
}

}  // namespace varnel::cli
