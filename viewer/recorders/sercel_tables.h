// Code tables that the Sercel 408 and 388 extended headers share.
#pragma once

#include <string_view>

#include "recorders/block_fields.h"

namespace varnel {

// Blaster status: one reading of the code per blaster family; an empty text leaves a blank
// field.
inline constexpr CodeEntry<std::string_view> kBlasterStatus1[] = {
    {"0", ""},
    {"1", "Low Battery"},
    {"2", "High Voltage Ready"},
    {"3", ""},
    {"4", "Fired OK"},
    {"5", ""},
    {"6", ""},
    {"7", ""},
    {"8", "Fire Error"},
};
inline constexpr CodeEntry<std::string_view> kBlasterStatus2[] = {
    {"0", ""},         {"1", "Blaster Ready"},
    {"2", "Open Cap"}, {"3", ""},
    {"4", "UH Error"}, {"5", ""},
    {"6", ""},         {"7", ""},
    {"8", ""},
};
inline constexpr CodeEntry<std::string_view> kBlasterStatus3[] = {
    {"0", "Did Not Fire"}, {"1", "Shot Fired OK"},      {"2", "No Status Rx"},
    {"3", "No UH Data"},   {"4", "Low Battery"},        {"5", "UH phone resistance err"},
    {"6", "Bad Cap"},      {"7", "Can't Pick UH Time"}, {"8", ""},
};

inline constexpr std::string_view kBlasterStatusMessage = "Blaster status code not recognised";

// Writes the three blaster readings of `code`; false (and "Unknown" three times) on a miss.
template <std::size_t W>
bool BlasterTexts(std::string_view code, char (&text1)[W], char (&text2)[W], char (&text3)[W]) {
    const bool found = LookupInto(kBlasterStatus1, code, text1, "Unknown");
    LookupInto(kBlasterStatus2, code, text2, "Unknown");
    LookupInto(kBlasterStatus3, code, text3, "Unknown");
    return found;
}

// Channel filter of the 408 trace header extension block 7, also read by the quick readers.
inline constexpr CodeEntry<int> kChannelFilter[] = {
    {1, "0.8FN Minimum Phase"}, {2, "0.8FN Linear phase"}, {3, "SU6R-like"}};
inline constexpr std::string_view kChannelFilterMessage =
    "Channel Filter Code Not Recognised  - should be 1, 2 or 3";

// The conversion factor a 408 recorder leaves at 0 stands for the nominal factor of the
// channel's gain: gain code 2 or any other.
inline constexpr std::string_view kSampleToMvGain2 = "0.00006742";
inline constexpr std::string_view kSampleToMvOther = "0.0002697";

}  // namespace varnel
