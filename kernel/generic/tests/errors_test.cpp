// Every failed check goes through the one reporting path: status, function name and
// condition text; by default the process then ends with exit code 1.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "aligned.h"
#include "context.h"
#include "kelvo.h"
#include "recorder.h"

using kelvo_test::RecordingReports;
using kelvo_test::Reports;

namespace {

// One invalid call, together with the function name and condition text its single report must
// carry.
struct BadCall {
    const char* function;
    const char* condition;
    std::function<void()> call;
};

// Buffers shared by the bad calls; every call is expected to be rejected, so their contents are
// never checked.
float g_buf[64];
VlkComplex g_cbuf[16];
VlkComplex16 g_vbuf[16];
int16_t g_wbuf[18];
int32_t g_factor = 0;
VlkToneState g_tone;

// Cases cover null data, out-of-range orders, conflicting or missing direction flags, conflicting
// scale bits, a null scale factor, and bad window, correlation, tone and conversion arguments;
// several functions appear more than once with different conditions.
std::vector<BadCall> BadCalls() {
    float* b = g_buf;
    return {
        {"vlksRealFft", "order<0", [=] { vlksRealFft(b, -1, VLK_FORWARD); }},
        {"vlksRealFft", "order>31", [=] { vlksRealFft(b, 32, VLK_FORWARD); }},
        {"vlksRealFft", "samps==0", [] { vlksRealFft(nullptr, 3, VLK_FORWARD); }},
        {"vlksRealFft", "(flags & 1) && (flags & 2)", [=] { vlksRealFft(b, 3, 3); }},
        {"vlksRealFft", "(flags & 1)==0 && (flags & 2)==0", [=] { vlksRealFft(b, 3, 0); }},
        {"vlksCcsFft", "order>31", [=] { vlksCcsFft(b, 40, VLK_INVERSE); }},
        {"vlksCcsFft", "(flags & 1)==0 && (flags & 2)==0", [=] { vlksCcsFft(b, 2, VLK_NO_SCALE); }},
        {"vlkcFft", "order<0", [] { vlkcFft(g_cbuf, -5, VLK_FORWARD); }},
        {"vlkcFft", "(flags & 64) && (flags & 128)", [] { vlkcFft(g_cbuf, 3, 1 | 64 | 128); }},
        {"vlkcFft", "(flags & 64) && (flags & 32)", [] { vlkcFft(g_cbuf, 3, 1 | 64 | 32); }},
        {"vlkcFft", "(flags & 32) && (flags & 128)", [] { vlkcFft(g_cbuf, 3, 1 | 32 | 128); }},
        {"vlkvFft", "(flags & 8192) && (flags & 16384)",
         [] { vlkvFft(g_vbuf, 3, 1 | 8192 | 16384, 0, &g_factor); }},
        {"vlkvFft", "(scaleMode & 0x0002) && (scaleMode & 0x0004)",
         [] { vlkvFft(g_vbuf, 3, 1, 6, &g_factor); }},
        {"vlkvFft", "scaleFactor==0", [] { vlkvFft(g_vbuf, 3, 1, 4, nullptr); }},
        {"vlkvFft", "(flags & 32) && (flags & 128)",
         [] { vlkvFft(g_vbuf, 3, 1 | 32 | 128, 0, nullptr); }},
        {"vlkwRealFft", "samps==0", [] { vlkwRealFft(nullptr, 3, 1, 0, nullptr); }},
        {"vlkwRealFft", "order>31", [] { vlkwRealFft(g_wbuf, 32, 1, 0, nullptr); }},
        {"vlkwRealFft", "(scaleMode & 0x0002) && (scaleMode & 0x0004)",
         [] { vlkwRealFft(g_wbuf, 1, 1, 6, &g_factor); }},
        {"vlksWinBartlett", "Bad number of items", [=] { vlksWinBartlett(b, 2); }},
        {"vlksWinHann", "Null pointer to buffer", [] { vlksWinHann(nullptr, 8); }},
        {"vlksWinHamming", "Bad number of items", [=] { vlksWinHamming(b, 0); }},
        {"vlksWinBlackman", "Bad number of items", [=] { vlksWinBlackman(b, 2, 0.1f); }},
        {"vlksWinBlackmanOpt", "Null pointer to buffer", [] { vlksWinBlackmanOpt(nullptr, 5); }},
        {"vlksWinKaiser", "Huge window parameter", [=] { vlksWinKaiser(b, 20, 4.5f); }},
        {"vlksCrossCorr", "Null SRC buffer pointer",
         [=] { vlksCrossCorr(b, 4, nullptr, 4, b, 0, 1); }},
        {"vlksCrossCorr", "Null DST buffer pointer",
         [=] { vlksCrossCorr(b, 4, b, 4, nullptr, 0, 1); }},
        {"vlksCrossCorr", "Invalid SRC buffer length", [=] { vlksCrossCorr(b, 0, b, 4, b, 0, 1); }},
        {"vlksCrossCorr", "Invalid LAG value", [=] { vlksCrossCorr(b, 4, b, 4, b + 8, 2, 1); }},
        {"vlksAutoCorr", "Invalid LAG value", [=] { vlksAutoCorr(b, 3, b + 8, 4, 0); }},
        {"vlksAutoCorr", "Invalid LAG value", [=] { vlksAutoCorr(b, 3, b + 8, 0, 0); }},
        {"vlksAutoCorr", "Invalid auto-corr type", [=] { vlksAutoCorr(b, 3, b + 8, 2, 3); }},
        {"vlkcToneInit", "Invalid magnitude value", [] { vlkcToneInit(0.1f, 0, -1, &g_tone); }},
        {"vlkcToneInit", "Invalid freq value", [] { vlkcToneInit(0.5f, 0, 1, &g_tone); }},
        {"vlkcToneInit", "Invalid phase value", [] { vlkcToneInit(0.1f, 6.3f, 1, &g_tone); }},
        {"vlkcToneInit", "Null pointer to state", [] { vlkcToneInit(0.1f, 0, 1, nullptr); }},
        {"vlkcbTone", "Null input buffer pointer", [] { vlkcbTone(&g_tone, nullptr, 4); }},
        {"vlkcbTone", "Bad number of items", [] { vlkcbTone(&g_tone, g_cbuf, 0); }},
        {"vlkcbTone", "Structure initialization need",
         [] {
             // A zero-initialised state that never went through vlkcToneInit is rejected as
             // uninitialised.
             VlkToneState fresh{};
             vlkcbTone(&fresh, g_cbuf, 4);
         }},
        {"vlkcbZero", "n<=0", [] { vlkcbZero(g_cbuf, 0); }},
        {"vlkcbZero", "dst==0", [] { vlkcbZero(nullptr, 3); }},
        {"vlksbrCartToPolar", "length<=0", [=] { vlksbrCartToPolar(b, b, b, b, 0); }},
        {"vlksbrCartToPolar", "srcImag==0", [=] { vlksbrCartToPolar(b, nullptr, b, b, 2); }},
        {"vlksbrPolarToCart", "dstReal==0", [=] { vlksbrPolarToCart(b, b, nullptr, b, 2); }},
    };
}

// Under this fixture reports land in Reports() and the process carries on, which lets the loop run
// every case; the death test below covers the default handler.
class Reporting : public RecordingReports {};

TEST_F(Reporting, EveryBadArgumentIsReportedWithItsCondition) {
    for (const auto& c : BadCalls()) {
        // Cleared per case so the count checks that exactly this call reported, and only once.
        Reports().clear();
        c.call();
        ASSERT_EQ(Reports().size(), 1u) << c.function << ": " << c.condition;
        EXPECT_EQ(Reports()[0].status, VLK_STATUS_BAD_ARGUMENT) << c.condition;
        EXPECT_EQ(Reports()[0].function, c.function);
        EXPECT_EQ(Reports()[0].condition, c.condition);
        // Besides the report, the thread's context status records the bad-argument code.
        EXPECT_EQ(kelvo::Context().status, VLK_STATUS_BAD_ARGUMENT);
    }
}

TEST_F(Reporting, NestedStatusIsPassedOnButNotStoredAndZeroStoredSilently) {
    // A status already set (-5) stays: a report with a non-zero status is recorded but does not
    // overwrite it, while a zero status is stored with no report.
    kelvo::Context().status = -5;
    VLK_REPORT(-1, "vlkvFft", "out vlkcFft calc. FFT");
    EXPECT_EQ(kelvo::Context().status, -5);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].status, -1);
    VLK_REPORT(0, "vlkcFft", "nothing");
    EXPECT_EQ(kelvo::Context().status, 0);
    EXPECT_EQ(Reports().size(), 1u);
}

// Allocation failures: the first failure releases every cached table and tries again.
int g_failuresLeft = 0;
// Makes the first g_failuresLeft allocations fail; the counter drops on every call, so later
// allocations succeed.
bool FailSome(std::size_t) { return g_failuresLeft-- > 0; }

TEST_F(Reporting, OutOfMemoryIsRetriedOnceThenReported) {
    float data[66] = {1};
    // The real transform of order 6 keeps its complex twiddles under order 5, which is index 5
    // here.
    vlksRealFft(data, 6, VLK_INIT_ONLY);
    ASSERT_NE(kelvo::Context().tables[kelvo::kComplexTwiddle][5], nullptr);

    vlksRealFft(data, 8, VLK_FREE_TABLES);
    // One failure: the retry after releasing every cached table succeeds, so nothing is reported,
    // the order-6 twiddles are gone, and the order-8 ones (complex order 7) exist.
    g_failuresLeft = 1;
    kelvo::SetAllocFailFilter(FailSome);
    vlksRealFft(data, 8, VLK_INIT_ONLY);
    EXPECT_TRUE(Reports().empty());
    // The retry released what order 6 had cached.
    EXPECT_EQ(kelvo::Context().tables[kelvo::kComplexTwiddle][5], nullptr);
    EXPECT_NE(kelvo::Context().tables[kelvo::kComplexTwiddle][7], nullptr);

    vlksRealFft(data, 9, VLK_FREE_TABLES);
    // Enough failures that the retry fails too, which gives a single no-memory report for the
    // twiddle table.
    g_failuresLeft = 1000;
    vlksRealFft(data, 9, VLK_FORWARD);
    // Removed before the assertions, which may return early and would otherwise leave the filter
    // failing later allocations.
    kelvo::SetAllocFailFilter(nullptr);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].status, VLK_STATUS_NO_MEMORY);
    EXPECT_EQ(Reports()[0].condition, "No working Twd memory");
}

TEST_F(Reporting, SixteenBitTransformWithoutWorkingMemory) {
    VlkComplex16 v[8] = {};
    vlkvFft(nullptr, 3, VLK_FREE_TABLES, 0, nullptr);  // no scratch left from other tests
    g_failuresLeft = 1000;
    kelvo::SetAllocFailFilter(FailSome);
    // With no scratch cached and every allocation failing, the first report is the 16-bit
    // transform's working-memory failure.
    vlkvFft(v, 3, VLK_FORWARD, 0, nullptr);
    kelvo::SetAllocFailFilter(nullptr);
    ASSERT_FALSE(Reports().empty());
    EXPECT_EQ(Reports()[0].status, VLK_STATUS_NO_MEMORY);
    EXPECT_EQ(Reports()[0].condition, "No working memory");
}

// With the default handler a reported error ends the process with exit code 1.
TEST(ReportingDeath, BadArgumentsEndTheProcessWithExitCode1) {
    // The threadsafe style runs each death statement in a freshly started copy of the test binary
    // rather than a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    float data[8] = {};
    EXPECT_EXIT(vlksRealFft(data, 32, VLK_FORWARD), ::testing::ExitedWithCode(1), "order>31");
    EXPECT_EXIT(vlkcFft(nullptr, -1, VLK_FORWARD), ::testing::ExitedWithCode(1), "order<0");
    EXPECT_EXIT(vlksCcsFft(nullptr, 2, VLK_INVERSE), ::testing::ExitedWithCode(1), "samps==0");
    EXPECT_EXIT(vlksWinBartlett(data, 2), ::testing::ExitedWithCode(1), "Bad number of items");
    // Type 7 lies outside the accepted 0 ... 2.
    EXPECT_EXIT(vlksAutoCorr(data, 2, data, 1, 7), ::testing::ExitedWithCode(1), "auto-corr type");
    int16_t w[10] = {};
    // Mode 6 sets both bits 0x0002 and 0x0004; the pattern matches the word scaleMode in the
    // condition text.
    EXPECT_EXIT(vlkwRealFft(w, 3, VLK_FORWARD, 6, nullptr), ::testing::ExitedWithCode(1),
                "scaleMode");
}

// Each length is fully written to show the whole block is usable, and freeing null must do
// nothing.
TEST(AlignedBlocks, StartOn32ByteBoundariesAndFreeNullIsHarmless) {
    for (std::size_t len : {1u, 7u, 32u, 100u, 4096u}) {
        void* p = kelvo::AlignedAlloc(len);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 32, 0u);
        std::memset(p, 0xAB, len);
        kelvo::AlignedFree(p);
    }
    kelvo::AlignedFree(nullptr);
    // A request near SIZE_MAX must fail with null rather than return a block.
    EXPECT_EQ(kelvo::AlignedAlloc(SIZE_MAX - 8), nullptr);
}

}  // namespace
