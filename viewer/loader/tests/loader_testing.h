// Helpers for the loader tests: records from the independent record writer written to
// temporary files, and a sink that remembers what a load showed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "loader/loader.h"
#include "segdwriter/segd_writer.h"

namespace loader_test {

struct RecordingSink : varnel::LoadSink {
    std::vector<std::string> messages;
    std::vector<std::int32_t> steps;
    std::int32_t progressTotal = -1;
    bool progressEnded = false;

    void Message(const std::string& text) override { messages.push_back(text); }
    void ProgressStart(std::int32_t total) override { progressTotal = total; }
    void ProgressStep(std::int32_t done) override { steps.push_back(done); }
    void ProgressEnd() override { progressEnded = true; }
};

// A file under the test's temporary folder holding `bytes`; removed with the object.
class TempRecord {
  public:
    explicit TempRecord(const std::vector<std::uint8_t>& bytes) {
        static std::atomic<int> serial{0};
        path_ = (std::filesystem::path(testing::TempDir()) /
                 ("varnel_loader_" + std::to_string(::getpid()) + "_" + std::to_string(serial++) +
                  ".segd"))
                    .string();
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    ~TempRecord() { std::filesystem::remove(path_); }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

inline varnel::LoadResult Load(const std::vector<std::uint8_t>& bytes, RecordingSink& sink,
                               const varnel::LoadOptions& options = {}) {
    TempRecord file(bytes);
    return varnel::LoadRecord(file.path(), options, sink);
}

inline varnel::LoadResult Load(const segdwriter::RecordPlan& plan,
                               const varnel::LoadOptions& options = {}) {
    RecordingSink sink;
    return Load(segdwriter::ComposeRecord(plan), sink, options);
}

inline std::string Kind(const varnel::TRACEINFO& info) { return std::string(info.Kind, 4); }

}  // namespace loader_test
