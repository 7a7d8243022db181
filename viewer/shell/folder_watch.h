// Following a folder a recorder writes into: each record that appears (or changes) is
// handed on once it is complete, that is once its size has stayed the same for the settle
// time. QFileSystemWatcher says when the folder's names change; while records are pending a
// timer looks at their sizes, since a file's growth does not change the folder.
#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace varnel {

class FolderWatch : public QObject {
  public:
    // `complete` opens a record that has settled; it answers whether it loaded cleanly. One
    // that did not is tried again when its size changes.
    FolderWatch(std::function<bool(const std::string& path)> complete, QObject* parent = nullptr);

    // Follows `folder`: the records already there count as seen, only new ones or ones that
    // change from now on are handed on. False (with `error`) when the folder cannot be read.
    bool Start(const QString& folder, int settleMs, std::string& error);
    void Stop();
    bool Watching() const { return !folder_.isEmpty(); }
    const QString& Folder() const { return folder_; }

    static constexpr int kDefaultSettleMs = 2000;

  private:
    struct Pending {
        std::int64_t Size = -1;
        qint64 SameSince = 0;  // ms on the watch's clock
    };
    void Scan();
    void Settle();
    static std::int64_t SizeOf(const std::string& path);

    std::function<bool(const std::string&)> complete_;
    QFileSystemWatcher watcher_;
    QTimer timer_;
    QString folder_;
    int settleMs_ = kDefaultSettleMs;
    std::map<std::string, std::int64_t> seen_;  // size when last handed on or found at start
    std::map<std::string, Pending> pending_;
};

}  // namespace varnel
