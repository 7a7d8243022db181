// The sample converters on any bytes: NaN, infinities, denormals, all-zero traces, odd
// factors and counts that are zero or negative. The first byte picks the converter, the
// next four are the factor, the rest are the samples.
#include "segd/sample_convert.h"

#include <cmath>
#include <cstring>
#include <string>

#include "check.h"
#include "fields/text_rules.h"
#include "targets.h"
#include "varnel/segd.h"

namespace varnel::fuzz::sample_convert {
namespace {

// Packs the four bytes most significant first and reinterprets the pattern as an IEEE single
// through memcpy, so bytes 3F 80 00 00 give 1.0f; NaN and infinity patterns come back unchanged.
float BigSingle(const std::uint8_t* p) {
    const std::uint32_t bits = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                               (std::uint32_t{p[2]} << 8) | p[3];
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Copies the four bytes as they stand, so they read as a little-endian single only on a
// little-endian host.
float LittleSingle(const std::uint8_t* p) {
    float f;
    std::memcpy(&f, p, sizeof f);
    return f;
}

// NaN never equals itself, so two NaNs are treated as a match here; +0 and -0 also match through
// ==.
bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// The output buffer: exactly n floats, or one sentinel when n < 1 (nothing may be written).
struct Output {
    // At least one float is allocated, so a count of zero or below still has a buffer; that lone
    // slot holds the sentinel, which lets a converter that writes anyway be caught.
    explicit Output(std::int32_t n) : n(n), values(new float[n > 0 ? n : 1]) {
        if (n < 1) values[0] = kSentinel;
    }
    // Only acts for n < 1; for positive counts the per-converter checks judge the values.
    void CheckUntouchedWhenEmpty(const char* what) const {
        if (n < 1) FUZZ_CHECK(Same(values[0], kSentinel), std::string(what) + " wrote for n < 1");
    }
    static constexpr float kSentinel = -12345.5f;
    std::int32_t n;
    std::unique_ptr<float[]> values;
};

using Decode = float (*)(const std::uint8_t*);

// Every output sample equals the decoded source divided by `divisor`.
void CheckDivided(const char* what, const std::uint8_t* src, const Output& out, Decode decode,
                  float divisor) {
    // Sample i is decoded from bytes 4i to 4i+3, and the expected value uses the same float
    // division, so the match must be exact or both NaN; for n below 1 the loop does not run.
    for (std::int32_t i = 0; i < out.n; ++i) {
        const float want = decode(src + 4 * i) / divisor;
        FUZZ_CHECK(Same(out.values[i], want), std::string(what) + " sample " + std::to_string(i));
    }
}

// A normalising converter's samples lie within -1 ... 1 when the source and factor are finite.
void CheckNormalised(const char* what, const std::uint8_t* src, const Output& out, Decode decode) {
    // Any NaN or infinite source sample skips the range check entirely, so only all-finite traces
    // are held to the bound.
    for (std::int32_t i = 0; i < out.n; ++i) {
        if (!std::isfinite(decode(src + 4 * i))) return;
    }
    for (std::int32_t i = 0; i < out.n; ++i)
        FUZZ_CHECK(std::fabs(out.values[i]) <= 1.0f,
                   std::string(what) + " gives " + NumberText(out.values[i]));
}

// Reads a big-endian two's-complement integer and converts it to float, e.g. FF FF FF FE gives -2;
// magnitudes above 2^24 round to the nearest float.
float BigInt32(const std::uint8_t* p) {
    return static_cast<float>(static_cast<std::int32_t>((std::uint32_t{p[0]} << 24) |
                                                        (std::uint32_t{p[1]} << 16) |
                                                        (std::uint32_t{p[2]} << 8) | p[3]));
}

// The same with the bytes reversed, so 02 00 00 00 gives 2.
float LittleInt32(const std::uint8_t* p) {
    return static_cast<float>(static_cast<std::int32_t>((std::uint32_t{p[3]} << 24) |
                                                        (std::uint32_t{p[2]} << 16) |
                                                        (std::uint32_t{p[1]} << 8) | p[0]));
}

// MAXARRAY: the largest finite magnitude, 0 for none.
void CheckPeak(const float* a, std::int32_t n) {
    // Starting at 0 makes an array with no finite sample expect a peak of 0; NaN and infinities
    // never raise it.
    float want = 0;
    for (std::int32_t i = 0; i < n; ++i)
        if (std::isfinite(a[i])) want = std::max(want, std::fabs(a[i]));
    const float peak = MAXARRAY(a, n);
    FUZZ_CHECK(peak == want, "MAXARRAY gives " + NumberText(peak) + ", not " + NumberText(want));
}

}  // namespace

void CheckOne(const std::uint8_t* data, std::size_t size) {
    Input in(data, size);
    // Taking the byte modulo 9 maps every byte value onto one of the nine cases.
    const int op = in.Byte() % 9;
    const float factorIn = in.Float();
    const std::vector<std::uint8_t> rest = in.Rest();
    // Mostly the count the bytes hold; now and then zero or negative.
    std::int32_t n = static_cast<std::int32_t>(rest.size() / 4);
    if (!rest.empty() && rest.size() % 4 == 3) n = -n;
    // The copy is exactly 4·n bytes for positive n and empty otherwise, so a read beyond the count
    // falls outside it.
    const ExactBytes src(rest.data(), rest.size(), std::max<std::size_t>(4 * std::max(n, 0), 0));
    const std::uint8_t* s = src.get();
    Output out(n);
    // The converters get the factor by pointer and may change it, so factorIn keeps the value the
    // checks compare against.
    float factor = factorIn;

    switch (op) {
        case 0: {
            const std::int32_t status =
                ARRAYBIGSINGLETOLITTLEFIXED(s, &n, out.values.get(), &factor);
            FUZZ_CHECK(status == 0, "FIXED status " + std::to_string(status));
            CheckDivided("ARRAYBIGSINGLETOLITTLEFIXED", s, out, BigSingle, factorIn);
            break;
        }
        case 1: {
            const std::int32_t status =
                ARRAYBIGSINGLETOLITTLENORM(s, &n, out.values.get(), &factor);
            FUZZ_CHECK(status == 0 || status == -1, "NORM status " + std::to_string(status));
            // A -1 status must come with the factor set to 0.
            if (status == -1) FUZZ_CHECK(factor == 0, "NORM of a zero trace leaves a factor");
            if (status == 0 && std::isfinite(factorIn))
                CheckNormalised("ARRAYBIGSINGLETOLITTLENORM", s, out, BigSingle);
            break;
        }
        case 2: {
            // The converter starts from the input factor as the running peak and may only raise
            // it; a NaN on either side skips that check.
            float peak = factorIn;
            const std::int32_t status =
                ARRAYBIGSINGLETOLITTLENOTNORM(s, &n, out.values.get(), &peak);
            FUZZ_CHECK(status == 0, "NOTNORM status " + std::to_string(status));
            // A divisor of 1 means the samples must be the plain decoded values, unscaled.
            CheckDivided("ARRAYBIGSINGLETOLITTLENOTNORM", s, out, BigSingle, 1);
            if (!std::isnan(factorIn) && !std::isnan(peak))
                FUZZ_CHECK(peak >= factorIn, "NOTNORM lowers the peak");
            break;
        }
        case 3:
        case 4:
        case 5: {
            using Converter =
                std::int32_t (*)(const std::uint8_t*, const std::int32_t*, float*, float*);
            // Index op - 3 pairs each converter with the decoder of its source format in the next
            // array.
            const Converter convert[] = {ARRAYLITTLESINGLETOLITTLENORM,
                                         ARRAYLITTLELONGINTTOLITTLESINGLENORM,
                                         ARRAYBIGLONGINTTOLITTLESINGLENORM};
            const Decode decode[] = {LittleSingle, LittleInt32, BigInt32};
            const std::int32_t status = convert[op - 3](s, &n, out.values.get(), &factor);
            FUZZ_CHECK(status == 0 || status == -1, "NORM status " + std::to_string(status));
            if (status == 0 && std::isfinite(factorIn))
                CheckNormalised("little or integer NORM", s, out, decode[op - 3]);
            break;
        }
        case 6: {
            const std::int32_t status = arraybigsingletolittle(s, &n, out.values.get());
            FUZZ_CHECK(status == 0, "arraybigsingletolittle status " + std::to_string(status));
            CheckDivided("arraybigsingletolittle", s, out, BigSingle, 1);
            break;
        }
        case 7: {
            // The raw bytes are copied as host-order floats, so any bit pattern, NaN included,
            // reaches MAXARRAY.
            if (n < 1) break;
            std::unique_ptr<float[]> a(new float[static_cast<std::size_t>(n)]);
            std::memcpy(a.get(), s, 4 * static_cast<std::size_t>(n));
            CheckPeak(a.get(), n);
            break;
        }
        case 8: {
            // The two's-complement decoders of the loader.
            const std::size_t n24 = rest.size() / 3;
            const ExactBytes src24(rest.data(), rest.size(), 3 * n24);
            // One extra float keeps the allocation valid when n24 is 0.
            std::unique_ptr<float[]> a(new float[n24 + 1]);
            DecodeBigInt24(src24.get(), n24, a.get());
            for (std::size_t i = 0; i < n24; ++i) {
                const std::uint8_t* p = src24.get() + 3 * i;
                std::int32_t v = (p[0] << 16) | (p[1] << 8) | p[2];
                // Bit 23 set means negative, so 2^24 is subtracted: FF FF FF gives 0xFFFFFF -
                // 0x1000000 = -1.
                if (v & 0x800000) v -= 0x1000000;
                FUZZ_CHECK(a[i] == static_cast<float>(v), "24-bit sample " + std::to_string(i));
            }
            if (n < 1) break;
            std::unique_ptr<float[]> b(new float[static_cast<std::size_t>(n)]);
            DecodeBigInt32(s, static_cast<std::size_t>(n), b.get());
            for (std::int32_t i = 0; i < n; ++i)
                FUZZ_CHECK(b[i] == BigInt32(s + 4 * i), "32-bit sample " + std::to_string(i));
            break;
        }
    }
    // Runs after every case; cases 7 and 8 never touch out, so for them the sentinel always
    // remains.
    out.CheckUntouchedWhenEmpty("a sample converter");
}

}  // namespace varnel::fuzz::sample_convert
