/*
 * Expands the command line's inputs into a list of record files and runs one callback per file,
 * with progress on standard error. BatchFiles keeps each plain path as given and lists each folder
 * through RecordFilesIn, counting a folder that errs or holds no record as a failure. RunFiles
 * calls the callback for each file in order and, when it throws CLI::RuntimeError, keeps the
 * highest exit code and goes on to the next file. After the loop it calls FinishOutput, then
 * throws one CLI::RuntimeError if anything failed. Progress reports through SetProgressLineShown
 * whether a rewritten line is on screen.
 */
#include "cli/batch.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "cli/cli.h"
#include "fields/quoted_path.h"
#include "loader/record_folder.h"

namespace varnel::cli {

namespace {

// One line per record on a terminal, rewritten in place ("varnel: 12/340 shot12.segd");
// when standard error is a file or a pipe, one line per record.
class Progress {
  public:
    // Progress shows when asked, or unasked on a terminal when there is more than one file.
    Progress(bool asked, std::size_t total)
        : terminal_(::isatty(STDERR_FILENO) == 1), total_(total) {
        on_ = asked || (terminal_ && total > 1);
    }
    ~Progress() {
        // Erases the rewritten line so later messages start at the left margin, and marks it gone.
        if (on_ && terminal_ && shown_) std::cerr << "\r\033[K" << std::flush;
        SetProgressLineShown(false);
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Show(std::size_t index, const std::string& file) {
        if (!on_) return;
        const std::string text = "varnel: " + std::to_string(index) + "/" + std::to_string(total_) +
                                 " " + QuotedPath(file);
        if (terminal_) {
            // \r returns to the start of the line and ESC[K clears it before the new text.
            std::cerr << "\r\033[K" << text << std::flush;
            SetProgressLineShown(true);
        } else
            std::cerr << text << '\n';
        shown_ = true;
    }

  private:
    bool terminal_;
    bool on_ = false;
    bool shown_ = false;
    std::size_t total_;
};

}  // namespace

void AddBatchOptions(CLI::App& sub, BatchOptions& o, const std::string& what) {
    sub.add_option("FILE", o.Inputs,
                   what +
                       " records; a folder stands for the records in it (files that are not "
                       "SEG-D or SEG-2 records are skipped)")
        ->required();
    sub.add_flag("-r,--recursive", o.Recursive, "Folders: the records in their subfolders too");
    sub.add_flag("--progress", o.Progress,
                 "Show progress on standard error (shown anyway on a terminal for many records)");
}

std::vector<std::string> BatchFiles(const BatchOptions& o, int& failures) {
    std::vector<std::string> files;
    for (const std::string& input : o.Inputs) {
        std::error_code ec;
        // The error_code form does not throw; a path that does not exist counts as a file, and the
        // callback reports it.
        if (!std::filesystem::is_directory(input, ec)) {
            files.push_back(input);
            continue;
        }
        std::string error;
        const std::vector<std::string> records = RecordFilesIn(input, o.Recursive, error);
        if (!error.empty()) {
            std::cerr << "varnel: " << error << '\n';
            ++failures;
        } else if (records.empty()) {
            std::cerr << "varnel: the folder " << QuotedPath(input) << " holds no SEG-D or SEG-2 "
                      << (o.Recursive ? "record" : "record (--recursive looks in its subfolders)")
                      << '\n';
            ++failures;
        }
        // On a folder error the list is empty, so only the failure count changes.
        files.insert(files.end(), records.begin(), records.end());
    }
    return files;
}

void RunBatch(const BatchOptions& o,
              const std::function<void(const std::string& file, int index, int count)>& each) {
    int failures = 0;
    const std::vector<std::string> files = BatchFiles(o, failures);
    RunFiles(files, o.Progress, failures, each);
}

void RunFiles(const std::vector<std::string>& files, bool asked, int failures,
              const std::function<void(const std::string& file, int index, int count)>& each) {
    // Folder failures start the status at kExitUnusableFile; std::max keeps the highest code seen.
    int status = failures > 0 ? kExitUnusableFile : 0;
    {
        // Scoped so the progress line is cleared before FinishOutput runs.
        Progress progress(asked, files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            progress.Show(i + 1, files[i]);
            try {
                each(files[i], static_cast<int>(i + 1), static_cast<int>(files.size()));
            } catch (const CLI::RuntimeError& e) {
                // Fail has said why; the next record is still done.
                status = std::max(status, e.get_exit_code());
                ++failures;
            }
        }
    }
    // Output from the records that succeeded is finished before the failure is thrown.
    FinishOutput();
    if (failures > 0) throw CLI::RuntimeError(status);
}

}  // namespace varnel::cli
