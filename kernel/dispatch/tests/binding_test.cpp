// Choosing and binding the implementation library, with the processor identification and
// the library loader stood in for.
#include "binding.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "processor.h"

namespace kelvo::dispatch {
namespace {

// The edx feature bits that ProcessorClass tests.
constexpr uint32_t kMmx = 1u << 23, kSse = 1u << 25, kSse2 = 1u << 26;

// Puts the family in eax bits 8-11: Cpu(6, kMmx) gives eax 0x600 with edx bit 23 set.
CpuIdentity Cpu(uint32_t family, uint32_t features) { return {true, family << 8, features}; }

// Each family branch is tried with and without its deciding flag. Family 4 gives 0 even with every
// flag set.
TEST(ProcessorClass, FollowsFamilyAndFeatureBits) {
    struct Case {
        CpuIdentity id;
        int cls;
    } cases[] = {
        {{false, 0, 0}, 0},
        {Cpu(15, kMmx | kSse | kSse2), 5},
        {Cpu(15, kMmx | kSse), 0},
        {Cpu(6, kMmx | kSse | kSse2), 4},
        {Cpu(6, kMmx), 3},
        {Cpu(6, 0), 0},
        {Cpu(5, kMmx), 2},
        {Cpu(5, 0), 0},
        {Cpu(4, kMmx | kSse | kSse2), 0},
        // Only the base family counts: extended family, model and stepping are ignored
        // (this is how a recent AMD processor reports itself).
        {{true, 0x00A10F11, kMmx | kSse | kSse2}, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProcessorClass(c.id), c.cls) << std::hex << c.id.eax << " " << c.id.edx;
}

// A stand-in platform: libraries by file name, each with the functions it exports.
struct FakePlatform {
    // The key is the library file name; the value is the set of function names it exports.
    std::map<std::string, std::set<std::string>> libraries;
    std::vector<std::string> attempts, lookups, released;
    struct Told {
        std::string caption, text, reason;
    };
    std::vector<Told> told;

    Platform Ops() {
        Platform p;
        p.load = [this](const std::string& file, std::string* reason) -> void* {
            attempts.push_back(file);
            auto it = libraries.find(file);
            // The set's address serves as the library handle, so find can cast it back and release
            // can match it.
            if (it != libraries.end()) return &it->second;
            *reason = file + ": cannot open shared object file";
            return nullptr;
        };
        p.find = [this](void* library, const char* name, std::string* reason) -> void* {
            lookups.push_back(name);
            auto* names = static_cast<std::set<std::string>*>(library);
            // Any non-null address counts as found; &lookups is just a convenient one.
            if (names->count(name)) return reinterpret_cast<void*>(&lookups);
            *reason = std::string("undefined symbol: ") + name;
            return nullptr;
        };
        // Records the file whose set has the handle's address.
        p.release = [this](void* library) {
            for (auto& [file, names] : libraries)
                if (&names == library) released.push_back(file);
        };
        p.tell = [this](const char* caption, const char* text, const std::string& reason) {
            told.push_back({caption, text, reason});
        };
        return p;
    }
    // A library that exports every kernel function.
    static std::set<std::string> AllFunctions() {
        return std::set<std::string>(kFunctionNames, kFunctionNames + kFunctionCount);
    }
};

// Class 4 walks a6, m6, m5 and p6 before the generic px loads.
TEST(Attach, SseFamilySixFindsTheGenericLibraryAfterFourFailedAttempts) {
    FakePlatform fake;
    fake.libraries["libkelvopx.so"] = FakePlatform::AllFunctions();
    Binding b;
    ASSERT_TRUE(Attach(ProcessorClass(Cpu(6, kMmx | kSse)), fake.Ops(), b));
    EXPECT_EQ(fake.attempts,
              (std::vector<std::string>{"libkelvoa6.so", "libkelvom6.so", "libkelvom5.so",
                                        "libkelvop6.so", "libkelvopx.so"}));
    EXPECT_EQ(b.libraryIndex, 0);
    for (void* f : b.functions) EXPECT_NE(f, nullptr);
    EXPECT_EQ(fake.lookups,
              std::vector<std::string>(kFunctionNames, kFunctionNames + kFunctionCount));
    EXPECT_TRUE(fake.told.empty());
}

// Class 0's list holds only index 0, so libkelvop6.so is never tried even though it is present.
TEST(Attach, FamilySixWithoutMmxLoadsTheGenericLibraryDirectly) {
    FakePlatform fake;
    fake.libraries["libkelvop6.so"] = FakePlatform::AllFunctions();
    fake.libraries["libkelvopx.so"] = FakePlatform::AllFunctions();
    Binding b;
    ASSERT_TRUE(Attach(ProcessorClass(Cpu(6, 0)), fake.Ops(), b));
    EXPECT_EQ(fake.attempts, std::vector<std::string>{"libkelvopx.so"});
    EXPECT_EQ(b.libraryIndex, 0);
}

// Class 5 tries w7, a6 and m6, then takes m5 on the fourth attempt, index 2.
TEST(Attach, TheBestLibraryPresentIsTaken) {
    FakePlatform fake;
    fake.libraries["libkelvom5.so"] = FakePlatform::AllFunctions();
    fake.libraries["libkelvopx.so"] = FakePlatform::AllFunctions();
    Binding b;
    ASSERT_TRUE(Attach(5, fake.Ops(), b));
    EXPECT_EQ(b.libraryIndex, 2);
    EXPECT_EQ(fake.attempts.size(), 4u);
}

TEST(Attach, MissingFunctionStopsTheBindingThere) {
    FakePlatform fake;
    auto names = FakePlatform::AllFunctions();
    names.erase("vlksAutoCorr");
    fake.libraries["libkelvopx.so"] = names;
    Binding b;
    EXPECT_FALSE(Attach(0, fake.Ops(), b));
    ASSERT_EQ(fake.told.size(), 1u);
    EXPECT_EQ(fake.told[0].caption, "Load DLL Error");
    EXPECT_EQ(fake.told[0].text, "Unable to find function address vlksAutoCorr\n");
    EXPECT_EQ(fake.told[0].reason, "undefined symbol: vlksAutoCorr");
    // All 19 names are looked up because vlksAutoCorr comes last in the binding order.
    EXPECT_EQ(fake.lookups.size(), 19u);
    EXPECT_EQ(fake.released, std::vector<std::string>{"libkelvopx.so"});
    EXPECT_EQ(b.library, nullptr);

    // A name early in the order: the ones after it are not looked up.
    FakePlatform early;
    names = FakePlatform::AllFunctions();
    names.erase("vlkcbZero");
    early.libraries["libkelvopx.so"] = names;
    EXPECT_FALSE(Attach(0, early.Ops(), b));
    // vlkcbZero is fourth in the order, so lookups stop after four.
    EXPECT_EQ(early.lookups.size(), 4u);
    EXPECT_EQ(early.told[0].text, "Unable to find function address vlkcbZero\n");
    for (void* f : b.functions) EXPECT_EQ(f, nullptr);
}

// With no libraries at all, every one of class 5's six entries is attempted.
TEST(Attach, NoLibraryAtAll) {
    FakePlatform fake;
    Binding b;
    EXPECT_FALSE(Attach(5, fake.Ops(), b));
    EXPECT_EQ(fake.attempts.size(), 6u);
    ASSERT_EQ(fake.told.size(), 1u);
    EXPECT_EQ(fake.told[0].caption, "Load Tormak error");
    EXPECT_EQ(fake.told[0].text, " No Tormak DLL was found in the Vudoduzov procedure");
    // The reason is the one for the last library tried: the generic one, which is shipped.
    EXPECT_EQ(fake.told[0].reason, "libkelvopx.so: cannot open shared object file");
}

// These checks tie the enum indices to the names in kFunctionNames.
TEST(Attach, IndicesNameTheirFunctions) {
    EXPECT_EQ(kFunctionCount, 19);
    EXPECT_STREQ(kFunctionNames[vlkvFftIndex], "vlkvFft");
    EXPECT_STREQ(kFunctionNames[vlksRealFftIndex], "vlksRealFft");
    EXPECT_STREQ(kFunctionNames[vlksAutoCorrIndex], "vlksAutoCorr");
}

}  // namespace
}  // namespace kelvo::dispatch
