#include "shell/folder_watch.h"

#include <QDateTime>
#include <filesystem>
#include <system_error>

#include "loader/record_folder.h"
#include "loader/record_kind.h"

namespace varnel {

namespace {
qint64 NowMs() { return QDateTime::currentMSecsSinceEpoch(); }
}  // namespace

FolderWatch::FolderWatch(std::function<bool(const std::string&)> complete, QObject* parent)
    : QObject(parent), complete_(std::move(complete)) {
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { Scan(); });
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Settle(); });
}

std::int64_t FolderWatch::SizeOf(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<std::int64_t>(size);
}

bool FolderWatch::Start(const QString& folder, int settleMs, std::string& error) {
    Stop();
    std::vector<std::string> records = RecordFilesIn(folder.toStdString(), false, error);
    if (!error.empty()) return false;
    if (!watcher_.addPath(folder)) {
        error = "Cannot watch the folder " + folder.toStdString();
        return false;
    }
    folder_ = folder;
    settleMs_ = std::max(1, settleMs);
    for (const std::string& r : records) seen_[r] = SizeOf(r);
    // The sizes are looked at a few times within the settle time.
    timer_.setInterval(std::max(10, settleMs_ / 4));
    return true;
}

void FolderWatch::Stop() {
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    timer_.stop();
    folder_.clear();
    seen_.clear();
    pending_.clear();
}

// Every file of the folder whose size is not the one last seen waits to settle. Files that
// are not records yet (a header still being written) are looked at again while they wait.
void FolderWatch::Scan() {
    if (folder_.isEmpty()) return;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder_.toStdString(), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        const std::string path = it->path().string();
        const std::int64_t size = SizeOf(path);
        const auto seen = seen_.find(path);
        if (seen != seen_.end() && seen->second == size) continue;
        if (!pending_.count(path)) pending_[path] = {size, NowMs()};
    }
    if (!pending_.empty() && !timer_.isActive()) timer_.start();
}

void FolderWatch::Settle() {
    Scan();  // a file's growth changes no name in the folder: look at every size again
    const qint64 now = NowMs();
    std::vector<std::string> ready;
    for (auto it = pending_.begin(); it != pending_.end();) {
        const std::int64_t size = SizeOf(it->first);
        if (size < 0) {  // gone
            it = pending_.erase(it);
            continue;
        }
        if (size != it->second.Size) {
            it->second = {size, now};
        } else if (now - it->second.SameSince >= settleMs_) {
            ready.push_back(it->first);
        }
        ++it;
    }
    for (const std::string& path : ready) {
        const std::int64_t size = pending_[path].Size;
        pending_.erase(path);
        seen_[path] = size;  // tried at this size: again only when it changes
        if (RecordKindOf(path) != RecordKind::None && complete_) complete_(path);
        if (folder_.isEmpty()) return;  // stopped by what was opened
    }
    if (pending_.empty()) timer_.stop();
}

}  // namespace varnel
