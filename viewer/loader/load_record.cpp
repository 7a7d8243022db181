// LoadRecord and the Open command's loading step: a record is read into a fresh LoadedFile
// that replaces the caller's state only once the whole load has succeeded. The window's
// receiver-line list, drawn from the loaded groups.
#include <string>
#include <utility>

#include "fields/text_rules.h"
#include "loader/load_steps.h"
#include "loader/loader.h"
#include "loader/record_file.h"
#include "varnel/helpers.h"

namespace varnel {

LoadResult LoadRecord(const std::string& path, const LoadOptions& options, LoadSink& sink) {
    LoadResult result;
    RecordFile in;
    if (!in.Open(path, result.Error)) {
        sink.Message(result.Error);
        return result;
    }
    LoadedFile& file = result.File;
    RecordHeaders& headers = file.Headers;
    std::int64_t position = READFILE(in, file, headers, sink, result.Error);
    if (position < 0 || READTRACES(in, position, file, headers, options, sink, result.Error) != 0) {
        result.File = LoadedFile{};
        return result;
    }
    file.FileLoaded = true;
    result.Loaded = true;
    return result;
}

std::int32_t LoadInto(LoadedFile& current, const std::string& path, const LoadOptions& options,
                      LoadSink& sink) {
    LoadResult result = LoadRecord(path, options, sink);
    if (!result.Loaded) return -1;
    current = std::move(result.File);
    return 0;
}

std::int32_t OPENANDLOAD(const std::string& answer, std::string& fileName,
                         std::string& lastDataFolder, LoadedFile& current,
                         const LoadOptions& options, LoadSink& sink) {
    const std::string chosen(TrimBlanks(answer));
    if (chosen.empty()) return -1;
    fileName = chosen;
    // The folder is a prefix of the path, so the path's length is room enough.
    std::string folder(chosen.size() + 1, '\0');
    folder.resize(static_cast<std::size_t>(
        PATHFROM(chosen.c_str(), folder.data(), static_cast<std::int32_t>(folder.size()))));
    lastDataFolder = folder;
    return LoadInto(current, chosen, options, sink);
}

ReceiverLineList ReceiverLines(const LoadedFile& file) {
    ReceiverLineList list;
    for (std::int32_t g = 2; g <= file.GroupCount(); ++g)
        list.Entries.push_back(
            NumberText(file.TraceGroups[static_cast<std::size_t>(g)].GroupValue, kSingleDigits));
    list.Visible = file.GroupCount() >= 3;
    return list;
}

}  // namespace varnel
