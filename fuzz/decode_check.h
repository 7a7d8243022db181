// The checks every header decoder gets: it reads only its block (an exactly sized heap
// copy), writes only its record (guard bytes), returns one of its documented statuses, is
// the same call after call (no state, nothing read from memory it did not write), and
// follows the record's error-text rule.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "check.h"

namespace varnel::fuzz {

struct DecodeRules {
    std::initializer_list<std::int32_t> statuses;
    // ErrorText is written only with a non-zero status (else it keeps what was passed in).
    bool errorTextOnlyOnFailure = false;
    // Every byte the decoder writes is printable ASCII (no raw-character fields).
    bool printable = false;
};

std::string StatusList(std::initializer_list<std::int32_t> statuses);

// A decoder's status and its two records: one passed in filled with 0x00, one with 0xFF.
template <typename Rec>
struct Decoded {
    std::int32_t status;
    Guarded<Rec> low, high;
    // Whether byte i of the record was written (it is the same in both records).
    bool Written(std::size_t i) const { return low.Bytes()[i] == high.Bytes()[i]; }
};

// Decodes `block` twice, into records filled with 0x00 and with 0xFF, and checks both.
// A byte equal in the two was written; one that holds the two fills was left alone;
// anything else means the decoder's output depends on more than the block.
template <typename Rec, typename Decode>
Decoded<Rec> CheckDecoder(const char* name, Decode decode, const std::uint8_t* block,
                          const DecodeRules& rules) {
    Guarded<Rec> low(0x00), high(0xFF);
    const std::int32_t status = decode(block, low.get());
    const std::int32_t again = decode(block, high.get());
    low.CheckGuards(name);
    high.CheckGuards(name);
    FUZZ_CHECK(status == again, std::string(name) + " gives " + std::to_string(status) + ", then " +
                                    std::to_string(again));
    FUZZ_CHECK(
        std::find(rules.statuses.begin(), rules.statuses.end(), status) != rules.statuses.end(),
        std::string(name) + " status " + std::to_string(status) + " is not one of " +
            StatusList(rules.statuses));

    const std::string_view a = low.Bytes(), b = high.Bytes();
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        const bool written = x == y;
        FUZZ_CHECK(written || (x == 0x00 && y == 0xFF), std::string(name) + " record byte " +
                                                            std::to_string(i) +
                                                            " depends on more than the block");
        FUZZ_CHECK(
            !written || !rules.printable || (x >= 0x20 && x < 0x7F),
            std::string(name) + " wrote byte " + std::to_string(x) + " at " + std::to_string(i));
    }

    if constexpr (requires(Rec r) { r.ErrorText; }) {
        const auto& e0 = low.rec().ErrorText;
        const auto& e1 = high.rec().ErrorText;
        const std::string_view t0(e0, sizeof e0), t1(e1, sizeof e1);
        if (status != 0) {
            FUZZ_CHECK(
                t0 == t1 && t0.find_first_not_of(' ') != std::string_view::npos,
                std::string(name) + " status " + std::to_string(status) + " without a message");
        } else if (rules.errorTextOnlyOnFailure) {
            FUZZ_CHECK(Untouched(e0, 0x00) && Untouched(e1, 0xFF),
                       std::string(name) + " wrote ErrorText with status 0");
        }
    }
    return {status, std::move(low), std::move(high)};
}

}  // namespace varnel::fuzz
