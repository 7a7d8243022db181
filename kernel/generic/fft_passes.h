// The vector passes of the transform engine (fft_engine.cpp describes them), written once
// over a vector type S (simd_avx2.h, simd_avx512.h). An instruction set's file includes this
// after its target pragma and instantiates Passes<its vector>.
#pragma once

#include <cstddef>

namespace kelvo {

template <class S>
struct Passes {
    using V = typename S::V;
    static constexpr std::size_t kStep = 2 * S::kComplex;  // floats per vector

    // v times -i (forward) or +i (inverse).
    template <bool Inv>
    static V Rot(V v) {
        return S::Xor(S::Swap(v), Inv ? S::SignEven() : S::SignOdd());
    }

    // v times w (forward) or conj(w) (inverse), w's re and im given duplicated per lane.
    template <bool Inv>
    static V MulSplit(V v, V wr, V wi) {
        V sw = S::Mul(S::Swap(v), wi);
        return Inv ? S::FmSubAdd(v, wr, sw) : S::FmAddSub(v, wr, sw);
    }

    template <bool Inv>
    static V Mul(V v, V w) {
        return MulSplit<Inv>(v, S::DupRe(w), S::DupIm(w));
    }

    // The constant twiddle e^{-2 pi i e/16} (conjugated for the inverse) on v.
    template <bool Inv>
    static V Mul16(V v, float re, float im) {
        return MulSplit<Inv>(v, S::Set1(re), S::Set1(im));
    }

    template <bool Inv>
    static void Butterfly(V a, V b, V c, V d, V& y0, V& y1, V& y2, V& y3) {
        V t0 = S::Add(a, c), t1 = S::Sub(a, c);
        V t2 = S::Add(b, d), t3 = Rot<Inv>(S::Sub(b, d));
        y0 = S::Add(t0, t2);
        y1 = S::Add(t1, t3);
        y2 = S::Sub(t0, t2);
        y3 = S::Sub(t1, t3);
    }

    // The R-point DFT of v[0] ... v[R-1] in place, natural order, R = 2, 4, 8 or 16.
    template <int R, bool Inv>
    static void Dft(V* v) {
        if constexpr (R == 2) {
            V a = v[0];
            v[0] = S::Add(a, v[1]);
            v[1] = S::Sub(a, v[1]);
        } else if constexpr (R == 4) {
            Butterfly<Inv>(v[0], v[1], v[2], v[3], v[0], v[1], v[2], v[3]);
        } else if constexpr (R == 8) {
            const V h = S::Set1(0.70710678118654752f);
            V e0, e1, e2, e3, o0, o1, o2, o3;
            Butterfly<Inv>(v[0], v[2], v[4], v[6], e0, e1, e2, e3);
            Butterfly<Inv>(v[1], v[3], v[5], v[7], o0, o1, o2, o3);
            // o1 (1 -+ i)/sqrt2 = (o1 + rot o1)/sqrt2; o2 rot; o3 (-1 -+ i)/sqrt2.
            o1 = S::Mul(h, S::Add(o1, Rot<Inv>(o1)));
            o2 = Rot<Inv>(o2);
            o3 = S::Mul(h, S::Sub(Rot<Inv>(o3), o3));
            v[0] = S::Add(e0, o0);
            v[1] = S::Add(e1, o1);
            v[2] = S::Add(e2, o2);
            v[3] = S::Add(e3, o3);
            v[4] = S::Sub(e0, o0);
            v[5] = S::Sub(e1, o1);
            v[6] = S::Sub(e2, o2);
            v[7] = S::Sub(e3, o3);
        } else {
            static_assert(R == 16);
            // Four 4-point DFTs over l = j + 4i (i = 0 ... 3), outputs k1 times w^{j k1}
            // (w = e^{-2 pi i/16}), then four 4-point DFTs over j: X[k1 + 4 k2].
            const float c = 0.92387953251128674f, s = 0.38268343236508977f;
            const float h = 0.70710678118654752f;
            V a[16];
            for (int j = 0; j < 4; ++j)
                Butterfly<Inv>(v[j], v[j + 4], v[j + 8], v[j + 12], a[4 * j], a[4 * j + 1],
                               a[4 * j + 2], a[4 * j + 3]);
            a[5] = Mul16<Inv>(a[5], c, -s);     // w^1
            a[6] = Mul16<Inv>(a[6], h, -h);     // w^2
            a[7] = Mul16<Inv>(a[7], s, -c);     // w^3
            a[9] = Mul16<Inv>(a[9], h, -h);     // w^2
            a[10] = Rot<Inv>(a[10]);            // w^4
            a[11] = Mul16<Inv>(a[11], -h, -h);  // w^6
            a[13] = Mul16<Inv>(a[13], s, -c);   // w^3
            a[14] = Mul16<Inv>(a[14], -h, -h);  // w^6
            a[15] = Mul16<Inv>(a[15], -c, s);   // w^9
            for (int k1 = 0; k1 < 4; ++k1)
                Butterfly<Inv>(a[k1], a[4 + k1], a[8 + k1], a[12 + k1], v[k1], v[k1 + 4], v[k1 + 8],
                               v[k1 + 12]);
        }
    }

    // A radix-4 pass with twiddles at stride s (s a multiple of the vector), reading the
    // rows of x at stride xs >= s.
    template <bool Inv>
    static void MiddleT(const float* x, float* y, const float* tw, std::size_t m, std::size_t s,
                        std::size_t xs) {
        const std::size_t f = 2 * s, fx = 2 * xs;  // floats per stride
        for (std::size_t p = 0; p < m; ++p, tw += 6) {
            const float* xa = x + fx * p;
            const float* xb = xa + fx * m;
            const float* xc = xb + fx * m;
            const float* xd = xc + fx * m;
            float* ya = y + f * 4 * p;
            const V w1r = S::Set1(tw[0]), w1i = S::Set1(tw[1]);
            const V w2r = S::Set1(tw[2]), w2i = S::Set1(tw[3]);
            const V w3r = S::Set1(tw[4]), w3i = S::Set1(tw[5]);
            for (std::size_t q = 0; q < f; q += kStep) {
                V y0, y1, y2, y3;
                Butterfly<Inv>(S::Load(xa + q), S::Load(xb + q), S::Load(xc + q), S::Load(xd + q),
                               y0, y1, y2, y3);
                S::Store(ya + q, y0);
                S::Store(ya + f + q, MulSplit<Inv>(y1, w1r, w1i));
                S::Store(ya + 2 * f + q, MulSplit<Inv>(y2, w2r, w2i));
                S::Store(ya + 3 * f + q, MulSplit<Inv>(y3, w3r, w3i));
            }
        }
    }

    // A radix-R pass with twiddles at stride s (s a multiple of the vector), reading the
    // rows of x at stride xs >= s; per group p the twiddles w^p ... w^{(R-1)p}.
    template <int R, bool Inv>
    static void MiddleRT(const float* x, float* y, const float* tw, std::size_t m, std::size_t s,
                         std::size_t xs) {
        const std::size_t f = 2 * s, fx = 2 * xs;  // floats per stride
        for (std::size_t p = 0; p < m; ++p, tw += 2 * (R - 1)) {
            const float* xp = x + fx * p;
            float* yp = y + f * R * p;
            for (std::size_t q = 0; q < f; q += kStep) {
                V v[R];
                for (int l = 0; l < R; ++l) v[l] = S::Load(xp + fx * m * l + q);
                Dft<R, Inv>(v);
                S::Store(yp + q, v[0]);
                for (int k = 1; k < R; ++k)
                    S::Store(yp + f * k + q,
                             MulSplit<Inv>(v[k], S::Set1(tw[2 * k - 2]), S::Set1(tw[2 * k - 1])));
            }
        }
    }

    static void Middle8(const float* x, float* y, const float* tw, std::size_t m, std::size_t s,
                        std::size_t xs, bool inverse) {
        if (inverse)
            MiddleRT<8, true>(x, y, tw, m, s, xs);
        else
            MiddleRT<8, false>(x, y, tw, m, s, xs);
    }

    static void Middle16(const float* x, float* y, const float* tw, std::size_t m, std::size_t s,
                         std::size_t xs, bool inverse) {
        if (inverse)
            MiddleRT<16, true>(x, y, tw, m, s, xs);
        else
            MiddleRT<16, false>(x, y, tw, m, s, xs);
    }

    // The last pass, radix R at stride s without twiddles: output k of column q goes to
    // y[q % run + ys (q / run) + ys (s / run) k] (run and s multiples of the vector), times
    // scale when Scaled.
    template <int R, bool Inv, bool Scaled>
    static void LastT(const float* x, float* y, std::size_t s, std::size_t run, std::size_t ys,
                      float scale) {
        const std::size_t f = 2 * s, fy = 2 * ys * (s / run);
        const V factor = S::Set1(scale);
        for (std::size_t qh = 0; qh < s; qh += run) {
            const float* xr = x + 2 * qh;
            float* yr = y + 2 * ys * (qh / run);
            for (std::size_t q = 0; q < 2 * run; q += kStep) {
                V v[R];
                for (int l = 0; l < R; ++l) v[l] = S::Load(xr + q + f * l);
                Dft<R, Inv>(v);
                for (int k = 0; k < R; ++k)
                    S::Store(yr + q + fy * k, Scaled ? S::Mul(v[k], factor) : v[k]);
            }
        }
    }

    static void Middle(const float* x, float* y, const float* tw, std::size_t m, std::size_t s,
                       std::size_t xs, bool inverse) {
        if (inverse)
            MiddleT<true>(x, y, tw, m, s, xs);
        else
            MiddleT<false>(x, y, tw, m, s, xs);
    }

    template <int R>
    static void Last(const float* x, float* y, std::size_t s, std::size_t run, std::size_t ys,
                     bool inverse, float scale) {
        if (scale != 1.0f)
            inverse ? LastT<R, true, true>(x, y, s, run, ys, scale)
                    : LastT<R, false, true>(x, y, s, run, ys, scale);
        else
            inverse ? LastT<R, true, false>(x, y, s, run, ys, scale)
                    : LastT<R, false, false>(x, y, s, run, ys, scale);
    }
};

}  // namespace kelvo
