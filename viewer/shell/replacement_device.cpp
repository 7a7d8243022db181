/*
 * Presents a FileReplacement as a write-only, seekable QIODevice. It opens only when the file
 * reports no problem. Writes and seeks go to the file, and the file's problem text becomes the
 * device error.
 */
#include "shell/replacement_device.h"

#include <algorithm>

namespace varnel {

ReplacementDevice::ReplacementDevice(FileReplacement& file) : file_(file) {
    if (file_.Problem().empty()) open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool ReplacementDevice::seek(qint64 pos) {
    if (pos < 0 || !QIODevice::seek(pos)) return false;
    return file_.Seek(static_cast<std::uint64_t>(pos));
}

// The larger of the file's size and Qt's current position.
qint64 ReplacementDevice::size() const {
    return std::max(static_cast<qint64>(file_.Size()), pos());
}

qint64 ReplacementDevice::writeData(const char* data, qint64 len) {
    if (len < 0 || !file_.Write(data, static_cast<std::size_t>(len))) {
        setErrorString(QString::fromStdString(file_.Problem()));
        return -1;
    }
    return len;
}

}  // namespace varnel
