/*
 * Checks QuotedPath against a table: plain paths come back unchanged, blanks and quotes get single
 * quotes with ' written as '\'', and control characters switch to the $'...' form with escapes.
 */
#include "fields/quoted_path.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(QuotedPath, QuotesOnlyWhatAShellWouldNeedAndStaysOnOneLine) {
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/data/shots/1001.segd", "/data/shots/1001.segd"},
        {"/data/été/a+b,c=d@e%f:g.png", "/data/été/a+b,c=d@e%f:g.png"},
        {"", "''"},
        {"/data/my shots/a.png", "'/data/my shots/a.png'"},
        {"/data/it's/a.png", "'/data/it'\\''s/a.png'"},
        {"/data/a\nb.png", "$'/data/a\\nb.png'"},
        {"/x/\t\r\x01\x7f'\\.png", "$'/x/\\t\\r\\x01\\x7f\\'\\\\.png'"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QuotedPath(c.path), c.shown) << c.path;
        // Every case must stay on one line, not only the one with a newline.
        EXPECT_EQ(QuotedPath(c.path).find('\n'), std::string::npos);
    }
}

}  // namespace
}  // namespace varnel
