// Straightforward double-precision references that the kernel's results are checked against.
#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace kelvo_test {

using Cd = std::complex<double>;

// Direct DFT: bin k of sum x[n] e^{sign 2 pi i n k / N}, with the roots precomputed.
class DirectDft {
  public:
    explicit DirectDft(std::size_t n) : roots_(n) {
        for (std::size_t j = 0; j < n; ++j)
            roots_[j] =
                std::polar(1.0, 2.0 * M_PI * static_cast<double>(j) / static_cast<double>(n));
    }
    Cd Bin(const std::vector<Cd>& x, std::size_t k, int sign) const {
        const std::size_t n = roots_.size();
        Cd sum = 0;
        std::size_t j = 0;
        for (std::size_t i = 0; i < n; ++i) {
            Cd w = roots_[j];
            sum += x[i] * (sign < 0 ? std::conj(w) : w);
            j += k;
            if (j >= n) j -= n;
        }
        return sum;
    }

  private:
    std::vector<Cd> roots_;
};

// The bins checked for a length: all of them for small lengths, otherwise a spread that
// covers both ends, the middle and scattered bins in between.
inline std::vector<std::size_t> BinsToCheck(std::size_t n) {
    std::vector<std::size_t> bins;
    if (n <= 4096) {
        for (std::size_t k = 0; k < n; ++k) bins.push_back(k);
        return bins;
    }
    for (std::size_t k = 0; k < 48; ++k) {
        bins.push_back(k);
        bins.push_back(n - 1 - k);
        bins.push_back(n / 2 - 24 + k);
        bins.push_back(n / 4 - 24 + k);
    }
    for (std::size_t k = 0; k < 128; ++k) bins.push_back((k * 2654435761u) % n);
    return bins;
}

}  // namespace kelvo_test
