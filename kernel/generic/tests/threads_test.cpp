// Each thread has its own context and tables: threads transforming different orders at
// the same time get exactly what one thread gets.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "context.h"
#include "kelvo.h"

namespace {

std::vector<float> Signal(int order) {
    std::vector<float> x((1u << order) + 2);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>((i * 7919u) % 113) - 56;
    return x;
}

// Repeats forward and inverse transforms; returns the last spectrum and round trip.
std::vector<float> Work(int order, int rounds) {
    std::vector<float> out;
    for (int r = 0; r < rounds; ++r) {
        auto x = Signal(order);
        vlksRealFft(x.data(), order, VLK_FORWARD);
        out = x;
        vlksCcsFft(x.data(), order, VLK_INVERSE);
        out.insert(out.end(), x.begin(), x.end());
        std::vector<VlkComplex> c((1u << order));
        for (std::size_t i = 0; i < c.size(); ++i) c[i] = {x[i], -x[i]};
        vlkcFft(c.data(), order, VLK_INVERSE);
        for (auto v : c) out.push_back(v.re), out.push_back(v.im);
        if (r % 3 == 2) vlksRealFft(nullptr, order, VLK_FREE_TABLES);
    }
    return out;
}

TEST(Threads, TwoThreadsWithDifferentOrdersMatchOneThread) {
    const std::vector<float> wantA = Work(13, 1), wantB = Work(9, 1);
    std::vector<float> gotA, gotB;
    void* tablesSeenByA = nullptr;
    std::thread a([&] {
        gotA = Work(13, 20);
        tablesSeenByA = kelvo::Context().tables[kelvo::kComplexTwiddle][8];
    });
    std::thread b([&] { gotB = Work(9, 60); });
    a.join();
    b.join();
    EXPECT_EQ(gotA, wantA);
    EXPECT_EQ(gotB, wantB);
    // Thread A never transformed order 9, so it never built B's half-length table.
    EXPECT_EQ(tablesSeenByA, nullptr);
}

}  // namespace
