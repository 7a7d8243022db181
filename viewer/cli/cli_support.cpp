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

std::string ShownText(std::string_view field) {
    std::size_t n = field.size();
    while (n > 0 && (field[n - 1] == ' ' || field[n - 1] == '\0')) --n;
    std::string text(field.substr(0, n));
    for (char& c : text)
        if (c < 0x20 || c > 0x7E) c = '.';
    return text;
}

}  // namespace varnel::cli
