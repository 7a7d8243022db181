// Many records in one command: the inputs (files, and folders whose records are listed),
// each processed on its own, with progress on standard error.
//
// A record that fails says its one-line reason ("varnel: ...") and the others are still
// done; the command then ends with the failure's exit status. Progress is shown when
// standard error is a terminal and more than one record is processed, or when asked
// (--progress); redirected output stays as it is for one record.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

namespace varnel::cli {

struct BatchOptions {
    std::vector<std::string> Inputs;  // files and folders, as given
    bool Recursive = false;           // folders: their subfolders too
    bool Progress = false;            // progress even when standard error is not a terminal
};

// Adds FILE... (required), --recursive and --progress to a subcommand.
void AddBatchOptions(CLI::App& sub, BatchOptions& options, const std::string& what);

// The records the inputs name, in the order given: a file as it is (whatever it holds, so
// that a wrong one says why), a folder as its records in natural order. A folder that
// cannot be read, or holds no record, is a failure (`failures` counts it, its reason is
// said).
std::vector<std::string> BatchFiles(const BatchOptions& options, int& failures);

// Runs `each` on every file listed, numbering them from 1 of `count`; `failures` are those
// of listing them (BatchFiles), which the result counts too.
void RunFiles(const std::vector<std::string>& files, bool progress, int failures,
              const std::function<void(const std::string& file, int index, int count)>& each);

// BatchFiles, then RunFiles: runs `each` on every file, numbering them from 1 of `count`. A file
// whose run fails (Fail) is counted and the next one is run. At the end the output is finished
// (FinishOutput), and when any input failed, the command fails with the highest exit status seen.
void RunBatch(const BatchOptions& options,
              const std::function<void(const std::string& file, int index, int count)>& each);

}  // namespace varnel::cli
