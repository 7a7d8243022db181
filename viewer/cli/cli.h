// The command-line subcommands of the varnel program: each adds itself to the program's
// CLI11 application with its options and the callback that runs it.
//
// A callback writes its results to standard output. On failure it writes one line,
// "varnel: <reason>", to standard error and throws CLI::RuntimeError with the exit code
// (Fail does both), which the program's main turns into its exit status.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "loader/loader.h"
#include "loader/record_scan.h"

namespace varnel::cli {

// `varnel info FILE [--json] [--no-qc]`: the record's geometry, counts, groups, warnings
// and trace QC, read trace by trace in bounded memory.
CLI::App* AddInfoCommand(CLI::App& app);
// `varnel headers FILE [--json] [--traces A-B]`: every header block, by field where decoded,
// otherwise as its bytes.
CLI::App* AddHeadersCommand(CLI::App& app);
// `varnel samples FILE --trace N`: one trace's values as loaded, one per line.
CLI::App* AddSamplesCommand(CLI::App& app);
// `varnel convert FILE -o OUT.sgy`: the record written as SEG-Y.
CLI::App* AddConvertCommand(CLI::App& app);

// Exit status of a file that cannot be read or used.
inline constexpr int kExitUnusableFile = 1;

[[noreturn]] void Fail(const std::string& reason, int exitCode = kExitUnusableFile);

// Whether a progress line stands unfinished on the terminal (batch.cpp): Fail clears it
// before its own line, as ClearProgressLine does for other writers of error lines.
void SetProgressLineShown(bool shown);
void ClearProgressLine();

// Ends a subcommand's output: flushes standard output and fails with "cannot write the
// output: reason" (exit status 1) when any of it could not be written, a full disk for one.
void FinishOutput();

// Loads `path`, or fails with "Cannot load file PATH: reason".
LoadResult LoadOrFail(const std::string& path, const LoadOptions& options = {});
// Scans `path` (record_scan.h), or fails with the same "Cannot load file PATH: reason".
RecordScan ScanOrFail(const std::string& path, const ScanOptions& options = {});

}  // namespace varnel::cli
