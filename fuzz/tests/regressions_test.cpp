// Every fuzz target's checking function, run without libFuzzer: over each input kept in
// fuzz/regressions/<target>/ (inputs that once crashed, hung or broke a check), and over a
// few fixed inputs so that every target's checks run in every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <string>
#include <new>
#include <vector>

#include "check.h"
#include "targets.h"

// While a checking function runs, a single allocation above the cap is refused (as with
// libFuzzer's -malloc_limit_mb) and remembered: memory sized from a count in the input is
// a failure here too, without the memory being taken.
namespace {
std::atomic<std::size_t> g_allocationCap{0};  // 0: no cap
std::atomic<std::size_t> g_refused{0};        // the largest request refused
}  // namespace

void* operator new(std::size_t n) {
    const std::size_t cap = g_allocationCap.load(std::memory_order_relaxed);
    if (cap != 0 && n > cap) {
        g_refused.store(n, std::memory_order_relaxed);
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The nothrow forms too (std::stable_sort's buffer): they are released by the deletes below.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return operator new(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept {
    return operator new(n, tag);
}
// The allocations above come from malloc, so free is their match (GCC cannot see that the
// new it pairs with delete here is this one).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

namespace fs = std::filesystem;

struct CheckFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Target {
    const char* name;
    void (*check)(const std::uint8_t*, std::size_t);
};

void PrintTo(const Target& target, std::ostream* os) { *os << target.name; }

#define VARNEL_FUZZ_ENTRY(name) Target{#name, varnel::fuzz::name::CheckOne},
const Target kTargets[] = {VARNEL_FUZZ_TARGETS(VARNEL_FUZZ_ENTRY)};
#undef VARNEL_FUZZ_ENTRY

class FuzzReplay : public testing::TestWithParam<Target> {
  protected:
    void SetUp() override {
        varnel::fuzz::SetFailHandler([](const std::string& reason) { throw CheckFailed(reason); });
    }
    void TearDown() override { varnel::fuzz::SetFailHandler(nullptr); }

    static constexpr std::size_t kAllocationCap = std::size_t{64} << 20;

    static void Run(const Target& target, const std::vector<std::uint8_t>& input,
                    const std::string& label) {
        g_refused = 0;
        g_allocationCap = kAllocationCap;
        try {
            target.check(input.data(), input.size());
        } catch (const CheckFailed& e) {
            ADD_FAILURE() << target.name << " on " << label << ": " << e.what();
        } catch (const std::bad_alloc&) {
        }
        g_allocationCap = 0;
        if (g_refused != 0)
            ADD_FAILURE() << target.name << " on " << label << " asks for " << g_refused
                          << " bytes at once";
    }
};

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_P(FuzzReplay, KeptRegressionInputs) {
    const Target& target = GetParam();
    const fs::path dir = fs::path(VARNEL_FUZZ_REGRESSIONS) / target.name;
    std::vector<fs::path> inputs;
    if (fs::is_directory(dir))
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) Run(target, ReadAll(input), input.filename().string());
}

// Empty, tiny, all-ones, all-zero and patterned inputs of the sizes the targets cut to.
TEST_P(FuzzReplay, FixedInputs) {
    const Target& target = GetParam();
    Run(target, {}, "an empty input");
    for (const std::size_t size : {1, 13, 32, 100, 1024, 2656, 4096}) {
        Run(target, std::vector<std::uint8_t>(size, 0xFF), std::to_string(size) + " x FF");
        Run(target, std::vector<std::uint8_t>(size, 0x00), std::to_string(size) + " x 00");
        std::vector<std::uint8_t> pattern(size);
        for (std::size_t i = 0; i < size; ++i) pattern[i] = static_cast<std::uint8_t>(i * 37 + 11);
        Run(target, pattern, std::to_string(size) + " patterned bytes");
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<Target>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
