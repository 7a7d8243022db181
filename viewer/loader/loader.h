// Loading a SEG-D record: the whole file is read into a fresh LoadedFile.
//
// The one entry for callers is LoadRecord:
//
//   varnel::LoadOptions options;          // RemoveMean from the display settings
//   MySink sink;                          // messages and progress (see LoadSink)
//   varnel::LoadResult r = varnel::LoadRecord(path, options, sink);
//   if (r.Loaded) current = std::move(r.File);   // swap in; else show "Cannot load file"
//
// A rejected file never touches the caller's current state: the new record is built in
// the result and only a successful load is swapped in (LoadInto does that step). Bad input
// (a truncated or hostile file, absurd counts) is rejected with a one-line reason in
// LoadResult::Error; memory is sized from the file's real size, never from header counts.
//
// The named steps below (READFILE, READTRACES, GETNEXTTRACE, SORTTRACES) are the loader's
// own stages, exposed so that the command line can walk the headers without loading.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "loader/loaded_file.h"
#include "varnel/segd.h"

namespace varnel {

class RecordFile;

struct LoadOptions {
    bool RemoveMean = false;  // subtract each trace's mean (layouts whose traces carry receivers)
    // Classify each trace as it is read (loader/trace_qc.h). Off only to measure a load
    // without it: the display marks the traces from it.
    bool TraceQc = true;
};

// What a load shows while it runs. Every member has a do-nothing default, so a sink
// overrides only what it displays. Calls arrive on the loading thread, in order.
class LoadSink {
  public:
    virtual ~LoadSink() = default;

    // One message box: a decoder's notice, a loader warning, or the reason a file is
    // rejected (followed by the caller's own "Cannot load file").
    virtual void Message(const std::string& text) { (void)text; }

    // Progress over TraceCount traces: Start once, then Step every tenth trace, then End.
    virtual void ProgressStart(std::int32_t total) { (void)total; }
    virtual void ProgressStep(std::int32_t done) { (void)done; }
    virtual void ProgressEnd() {}
};

// Keeps a load's messages instead of showing them, for a caller that decides what to say
// once it knows whether the file loaded.
struct CollectingSink : LoadSink {
    std::vector<std::string> Messages;
    void Message(const std::string& text) override { Messages.push_back(text); }
};

struct LoadResult {
    bool Loaded = false;
    std::string Error;  // why the file was rejected (one line); empty when loaded
    LoadedFile File;    // the new record when Loaded (FileLoaded set), with its headers
};

// Reads the record at `path` completely. Never throws for bad input.
LoadResult LoadRecord(const std::string& path, const LoadOptions& options, LoadSink& sink);

// LoadRecord, then swaps the new record into `current` when it loaded. 0 or -1 (rejected;
// `current` untouched).
std::int32_t LoadInto(LoadedFile& current, const std::string& path, const LoadOptions& options,
                      LoadSink& sink);

// The Open command's loading step once the window's chooser has answered `chosen` (blank:
// the user cancelled): LoadInto. `fileName` receives the chosen path and `lastDataFolder`
// its folder. 0 when a file was loaded; -1 when the user cancelled or the file was rejected.
std::int32_t OPENANDLOAD(const std::string& chosen, std::string& fileName,
                         std::string& lastDataFolder, LoadedFile& current,
                         const LoadOptions& options, LoadSink& sink);

// Reorders the loaded traces by receiver line, then point (ties keep file order), in place,
// and rebuilds the groups to match. On failure the traces stay as they were and a message
// is shown.
void SORTTRACES(LoadedFile& file, LoadSink& sink);

// Builds TraceGroups from the traces' LineNumber.
void BuildTraceGroups(LoadedFile& file);

// The receiver-line list of the window: the lines of groups 2 onward (the first group is
// not listed), each as a number text, the first entry the selected one; shown when the
// record has at least three groups.
struct ReceiverLineList {
    std::vector<std::string> Entries;
    bool Visible = false;
};
ReceiverLineList ReceiverLines(const LoadedFile& file);

// ---- The header walk ------------------------------------------------------------------

// Walks the general headers, channel set descriptors and the extended and external
// headers of an opened record, filling `file`'s geometry and `headers`. Returns the 1-based
// position of the first trace header, or -1 when the file is rejected (the reason is shown
// through `sink` and stored in `error`).
std::int64_t READFILE(RecordFile& in, LoadedFile& file, RecordHeaders& headers, LoadSink& sink,
                      std::string& error);

// Finds where the traces lie: the first trace's header fixes the sample count (extension
// block 1's count is taken when the file's size bears it out), then every trace header is
// read where the trace before it ends, each giving its own count of extension blocks, and
// the walk must end on the file's end. Where it does not (a trace header that is not this
// record's, a file ending inside a trace, bytes after the last trace), a warning names the
// trace and the byte, and TraceCount keeps only the traces before the break (a trace cut
// inside its samples is kept, the rest of it zeros). False, with the reason shown and in
// `error`, when not one trace can be shown.
bool PlanTraces(RecordFile& in, LoadedFile& file, const RecordHeaders& headers,
                std::int64_t position, LoadSink& sink, std::string& error, TraceGeometry& geometry);

// Reads every trace from 1-based `position` into `file` (sizing the trace store from the
// file's size), classifying each as it is read (trace QC), then builds the groups. 0, or -1 when
// the traces cannot be read (also when the file shrank between the walk and the reading: samples
// never read are not shown).
std::int32_t READTRACES(RecordFile& in, std::int64_t& position, LoadedFile& file,
                        const RecordHeaders& headers, const LoadOptions& options, LoadSink& sink,
                        std::string& error);

}  // namespace varnel
