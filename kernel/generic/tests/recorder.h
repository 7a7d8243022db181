// Test fixture that replaces the thread's error handler with one that records each report
// and returns, so that a test can see the status and condition text of a failed check.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "context.h"

namespace kelvo_test {

struct ReportRecord {
    int status;
    std::string function, condition;
};

inline std::vector<ReportRecord>& Reports() {
    static thread_local std::vector<ReportRecord> reports;
    return reports;
}

inline void RecordReport(int32_t status, const char* function, const char* condition, const char*,
                         int32_t) {
    Reports().push_back({status, function, condition});
}

class RecordingReports : public ::testing::Test {
  protected:
    void SetUp() override {
        Reports().clear();
        kelvo::Context().errorHandler = RecordReport;
        kelvo::Context().status = 0;
    }
    void TearDown() override {
        kelvo::Context().errorHandler = kelvo::DefaultErrorHandler;
        kelvo::Context().status = 0;
    }
};

}  // namespace kelvo_test
