/*
 * Checks the two four-character spellings of a number. ShortNumberText returns a spelling of
 * exactly the value or none, and NearestShortNumberText returns the closest one that fits, or an
 * empty string when none fits, as for 1e-300.
 */
#include "fields/short_number.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

TEST(ShortNumber, FindsAFourCharacterSpellingOfTheSameValueOrTheNearest) {
    const struct {
        double value;
        const char* exact;  // nullptr: none fits
        const char* nearest;
    } cases[] = {
        {10, "10", "10"},         {12.75, nullptr, "12.8"},      {0.005, ".005", ".005"},
        {0.0001, "1E-4", "1E-4"}, {0.00012345, nullptr, "1E-4"}, {1200, "1200", "1200"},
        {12000, "12E3", "12E3"},  {12345, nullptr, "12E3"},      {-0.5, "-.5", "-.5"},
        {1e-300, nullptr, ""},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> exact = ShortNumberText(c.value, 4);
        // nullptr in the table is compared as "none", the text value_or gives for an empty
        // optional.
        EXPECT_EQ(exact.value_or("none"), c.exact ? c.exact : "none") << c.value;
        EXPECT_EQ(NearestShortNumberText(c.value, 4), c.nearest) << c.value;
    }
}

}  // namespace
}  // namespace varnel
