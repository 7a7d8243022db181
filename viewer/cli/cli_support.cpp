/*
 * Shared failure and output handling for the subcommands. Fail clears any unfinished progress
 * line, writes the reason and throws. FinishOutput turns a failed write of standard output into
 * such a failure. LoadOrFail and ScanOrFail turn an unusable record into one. The progress flag is
 * the only shared state: the batch runner sets it, and it is read before each error line.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "cli/cli.h"
#include "fields/quoted_path.h"

namespace varnel::cli {

namespace {
// True while a progress line without its newline is on the terminal.
bool progressShown = false;
}

void SetProgressLineShown(bool shown) { progressShown = shown; }

void ClearProgressLine() {
    // A carriage return followed by erase-to-end-of-line leaves the cursor at the start of an
    // empty line, so the next line starts clean.
    if (progressShown) std::cerr << "\r\033[K";
    progressShown = false;
}

void Fail(const std::string& reason, int exitCode) {
    ClearProgressLine();  // a progress line on the terminal gives way to the reason
    std::cerr << "varnel: " << reason << '\n';
    throw CLI::RuntimeError(exitCode);
}

void FinishOutput() {
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;  // what the failed write left, before anything else can change it
    // Three checks: the C stream's flush result, its sticky error flag and the C++ stream's state;
    // any one of them failing means some output was lost.
    if (flushed && !std::ferror(stdout) && std::cout) return;
    Fail(std::string("cannot write the output: ") +
         (error != 0 ? std::strerror(error) : "write error"));
}

LoadResult LoadOrFail(const std::string& path, const LoadOptions& options) {
    CollectingSink sink;
    LoadResult r = LoadRecord(path, options, sink);
    if (!r.Loaded) Fail("Cannot load file " + QuotedPath(path) + ": " + r.Error);
    return r;
}

RecordScan ScanOrFail(const std::string& path, const ScanOptions& options) {
    CollectingSink sink;
    RecordScan scan = ScanRecord(path, options, sink);
    if (!scan.Scanned) Fail("Cannot load file " + QuotedPath(path) + ": " + scan.Error);
    return scan;
}

}  // namespace varnel::cli
