#include "fields/natural_order.h"

#include <cstddef>

namespace varnel {

namespace {

bool Digit(char c) { return c >= '0' && c <= '9'; }

// -1, 0 or 1 as a is before, equal to or after b in natural order.
int NaturalCompare(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (Digit(a[i]) && Digit(b[j])) {
            const std::size_t zi = i, zj = j;
            while (i < a.size() && a[i] == '0') ++i;
            while (j < b.size() && b[j] == '0') ++j;
            const std::size_t si = i, sj = j;
            while (i < a.size() && Digit(a[i])) ++i;
            while (j < b.size() && Digit(b[j])) ++j;
            // Without leading zeros, the longer run of digits is the larger number.
            if (i - si != j - sj) return i - si < j - sj ? -1 : 1;
            const int c = a.substr(si, i - si).compare(b.substr(sj, j - sj));
            if (c != 0) return c < 0 ? -1 : 1;
            if (si - zi != sj - zj) return si - zi < sj - zj ? -1 : 1;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
        ++i, ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
    const int c = NaturalCompare(a, b);
    return c != 0 ? c < 0 : a < b;
}

}  // namespace varnel
