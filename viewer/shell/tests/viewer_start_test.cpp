// The viewer's start refuses, saying the loader's reason, when the signal kernel is missing.
#include "shell/viewer_start.h"

#include <gtest/gtest.h>

#include <cstring>

#include "window_fixture.h"

namespace varnel {
namespace {

// Copies the reason into the caller's buffer, at most size-1 bytes, and returns the
// no-implementation status, as a loader reporting a missing kernel would.
int32_t Missing(char* reason, int32_t size) {
    std::strncpy(reason, "Load Tormak error: ...\n/opt/lib/libkelvopx.so: file too short\n",
                 static_cast<std::size_t>(size) - 1);
    return VLK_STATUS_NO_IMPLEMENTATION;
}

TEST(ViewerStart, RefusesWithTheLoadersReasonWhenTheKernelIsMissing) {
    testing::ScriptedPrompts prompts;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(KernelLoaded(Missing));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("varnel: The signal kernel cannot be loaded"), std::string::npos) << said;
    EXPECT_NE(said.find("/opt/lib/libkelvopx.so: file too short"), std::string::npos) << said;
    ASSERT_EQ(prompts.Messages.size(), 1u);
    EXPECT_TRUE(prompts.Messages[0].contains("/opt/lib/libkelvopx.so: file too short"));
}

TEST(ViewerStart, GoesOnWithTheKernelLoaded) {
    testing::ScriptedPrompts prompts;
    // With no loader given, the kernel loads and no message is shown.
    EXPECT_TRUE(KernelLoaded());
    EXPECT_TRUE(prompts.Messages.empty());
}

}  // namespace
}  // namespace varnel
