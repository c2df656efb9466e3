#pragma once

#include <xsimd/xsimd.hpp>

// Base-2 logarithm and exponential over a whole vector of floats for the limiter stages' block-wise math. Both
// stay within about two float steps of the exact result and skip the special cases the stages never pass.
namespace simdmath
{
    // log2 of positive, finite, normal values; other inputs give a finite but meaningless result.
    template <class Arch>
    xsimd::batch<float, Arch> log2 (xsimd::batch<float, Arch> x) noexcept
    {
        using Floats = xsimd::batch<float, Arch>;
        using Ints = xsimd::batch<int32_t, Arch>;

        // x = m * 2^e with m in [sqrt(0.5), sqrt(2)): shifting the bits by those of sqrt(0.5) splits them there.
        const Ints sqrtHalfBits (0x3f3504f3);
        const auto shifted = xsimd::bitwise_cast<Ints> (x) - sqrtHalfBits;
        const auto exponent = xsimd::to_float (shifted >> 23);
        const auto t = xsimd::bitwise_cast<Floats> ((shifted & Ints (0x007fffff)) + sqrtHalfBits) - Floats (1.0f);

        // log2(1 + t) = t * q(t), q fitted on that range; evaluated in pairs of terms, which shortens the chain
        // of dependent operations compared with one term after the other
        const auto t2 = t * t;
        const auto t4 = t2 * t2;
        const auto q01 = xsimd::fma (Floats (-0.72135293f), t, Floats (1.4426950f));
        const auto q23 = xsimd::fma (Floats (-0.36022518f), t, Floats (0.48091671f));
        const auto q45 = xsimd::fma (Floats (-0.24927182f), t, Floats (0.28728888f));
        const auto q67 = xsimd::fma (Floats (-0.14275973f), t, Floats (0.23265258f));
        const auto q = xsimd::fma (xsimd::fma (q67, t2, q45), t4, xsimd::fma (q23, t2, q01));
        return xsimd::fma (t, q, exponent);
    }

    // 2^x for x in [-126, 127]; arguments outside are clamped to that range.
    template <class Arch>
    xsimd::batch<float, Arch> exp2 (xsimd::batch<float, Arch> x) noexcept
    {
        using Floats = xsimd::batch<float, Arch>;
        using Ints = xsimd::batch<int32_t, Arch>;

        x = xsimd::min (xsimd::max (x, Floats (-126.0f)), Floats (127.0f));

        // 2^x = 2^n * 2^f with n the nearest integer, |f| <= 0.5
        const auto n = xsimd::nearbyint_as_int (x);
        const auto f = x - xsimd::to_float (n);

        const auto f2 = f * f;
        const auto f4 = f2 * f2;
        const auto p01 = xsimd::fma (Floats (0.69314721f), f, Floats (1.0f));
        const auto p23 = xsimd::fma (Floats (5.5503272e-2f), f, Floats (0.24022651f));
        const auto p45 = xsimd::fma (Floats (1.3400428e-3f), f, Floats (9.6180567e-3f));
        const auto p46 = xsimd::fma (Floats (1.5461445e-4f), f2, p45);
        const auto p = xsimd::fma (p46, f4, xsimd::fma (p23, f2, p01));

        return p * xsimd::bitwise_cast<Floats> ((n + Ints (127)) << 23);
    }
}
