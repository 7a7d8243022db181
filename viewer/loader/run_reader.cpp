#include "loader/run_reader.h"

#include <algorithm>
#include <exception>
#include <new>

#include "loader/record_file.h"

namespace varnel {

RunReader::RunReader(const RecordFile& in, const TraceGeometry& g, std::int32_t traces,
                     std::int64_t areaEnd, std::int64_t runBytes)
    : in_(in), g_(g), traces_(traces), areaEnd_(areaEnd), runBytes_(runBytes) {}

RunReader::~RunReader() {
    if (!helper_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    helper_.join();
}

bool RunReader::Start(bool readAhead) {
    if (traces_ < 1) return true;
    std::int64_t largest = g_.TraceBytes;
    for (std::int32_t t = 1; !g_.Starts.empty() && t <= traces_; ++t)
        largest = std::max(largest, g_.Bytes(t));
    largest = std::max<std::int64_t>(largest, 1);
    const std::int64_t area = std::max<std::int64_t>(areaEnd_ - g_.FirstTraceOffset, 0);
    const std::int64_t runTraces = std::max<std::int64_t>(1, runBytes_ / largest);
    bufferBytes_ = static_cast<std::size_t>(std::min(runTraces * largest, area));
    try {
        runs_[0].bytes.resize(bufferBytes_);
        if (readAhead) runs_[1].bytes.resize(bufferBytes_);
    } catch (const std::bad_alloc&) {
        runs_[0].bytes = {};
        runs_[1].bytes = {};
        return false;
    }
    if (!readAhead) return true;
    try {
        helper_ = std::thread([this] { ReadAhead(); });
    } catch (const std::exception&) {
        // No thread: each run is read when it is asked for, into the first buffer.
        runs_[1].bytes = {};
    }
    return true;
}

void RunReader::Read(Run& run, std::int32_t first) const {
    const auto endOf = [&](std::int32_t t) {
        return std::min(g_.Start(t) + g_.Bytes(t), areaEnd_);
    };
    run.first = first;
    run.start = g_.Start(first);
    run.end = first + 1;
    while (run.end <= traces_ &&
           endOf(run.end) - run.start <= static_cast<std::int64_t>(bufferBytes_))
        ++run.end;
    const std::int64_t length = std::clamp<std::int64_t>(endOf(run.end - 1) - run.start, 0,
                                                         static_cast<std::int64_t>(bufferBytes_));
    run.got = static_cast<std::int64_t>(
        in_.ReadAt(run.start, run.bytes.data(), static_cast<std::size_t>(length)));
}

void RunReader::ReadAhead() {
    std::int32_t first = 1;
    for (int slot = 0; first <= traces_; slot ^= 1) {
        Run& run = runs_[slot];
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stop_ || !run.filled; });
            if (stop_) return;
        }
        Read(run, first);
        first = run.end;
        {
            std::lock_guard lock(mutex_);
            run.filled = true;
        }
        changed_.notify_all();
    }
}

const std::uint8_t* RunReader::Trace(std::int32_t t, std::int64_t& got) {
    if (current_ < 0 || t >= runs_[current_].end) {
        if (!helper_.joinable()) {
            current_ = 0;
            Read(runs_[0], next_);
            next_ = runs_[0].end;
        } else {
            std::unique_lock lock(mutex_);
            if (current_ >= 0) runs_[current_].filled = false;  // the helper may refill it
            current_ = current_ < 0 ? 0 : current_ ^ 1;
            lock.unlock();
            changed_.notify_all();
            lock.lock();
            changed_.wait(lock, [&] { return runs_[current_].filled; });
        }
    }
    const Run& run = runs_[current_];
    const std::int64_t at = g_.Start(t) - run.start;
    got = std::clamp<std::int64_t>(run.got - at, 0, g_.Bytes(t));
    return run.bytes.data() +
           std::min<std::int64_t>(at, static_cast<std::int64_t>(run.bytes.size()));
}

}  // namespace varnel
