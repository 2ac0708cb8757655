#include "export/FloatFormat.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace cw {

static_assert(std::endian::native == std::endian::little, "digit words are stored little-endian");

namespace {

// 10^-33 .. 10^52: the scale factors 10^(6 - k) for every decimal exponent k a float can have,
// with one step of slack each side. Literals, so each is the correctly rounded double.
constexpr int kPowMin = -33;
constexpr double kPow10[] = {
    1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21,
    1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,  1e-8,
    1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,
    1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,  1e18,
    1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,  1e26,  1e27,  1e28,  1e29,  1e30,  1e31,
    1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38,  1e39,  1e40,  1e41,  1e42,  1e43,  1e44,
    1e45,  1e46,  1e47,  1e48,  1e49,  1e50,  1e51,  1e52};

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline void pair(char* at, std::uint32_t v) { std::memcpy(at, kPairs + 2 * v, 2); }

inline void store(char* at, std::uint64_t v) {
    std::memcpy(at, &v, 8);
}  // little-endian byte order

using g7detail::digitBytes;

// The scaled value carries at most a few double roundings (about 1e-9 at 10^7); a fraction
// this close to one half might be a tie or on the wrong side of one.
constexpr double kTieGuard = 1e-6;

}  // namespace

char* writeG7Exact(char* out, float v) {
    if (v == 0.0f) {
        *out = '0';
        return out + 1;
    }
    // to_chars with a precision is specified to give printf's digits, in the C locale.
    const auto res = std::to_chars(out, out + kG7MaxChars, static_cast<double>(v),
                                   std::chars_format::general, 7);
    for (char* p = out; p != res.ptr; ++p)
        if (*p >= 'a' && *p <= 'z') *p = static_cast<char>(*p - 'a' + 'A');
    return res.ptr;
}

char* writeG7(char* out, float v) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
    if (((bits >> 23) & 0xffu) == 0xffu) return writeG7Exact(out, v);  // NaN, infinity
    if ((bits & 0x7fffffffu) == 0) {
        *out = '0';
        return out + 1;
    }
    // Multiples of one half below 10^6 (the corners and centres of blocks on the lattice, unit
    // texture coordinates): at most seven digits, so %.7G prints them exactly as they are.
    const float a = std::fabs(v);
    if (a < 1e6f) {
        const float twice = a * 2.0f;  // exact
        const auto halves = static_cast<std::uint32_t>(twice);
        if (static_cast<float>(halves) == twice) {
            char* p = out;
            *p = '-';
            p += bits >> 31;
            p = writeDecimal(p, halves >> 1);  // below 10^6: one word store, within the scratch
            if (halves & 1u) {
                p[0] = '.';
                p[1] = '5';
                p += 2;
            }
            return p;
        }
    }
    const double d = static_cast<double>(a);
    // floor(b * log10 2) for the binary exponent b; the decimal exponent k is that or one more.
    const int b = static_cast<int>((std::bit_cast<std::uint64_t>(d) >> 52) & 0x7ffu) - 1023;
    int k = (b * 78913) >> 18;
    double scaled = d * kPow10[6 - k - kPowMin];
    if (scaled >= 1e7) {
        ++k;
        scaled = d * kPow10[6 - k - kPowMin];
    }
    auto n = static_cast<std::uint32_t>(scaled);
    const double fraction = scaled - static_cast<double>(n);
    if (std::fabs(fraction - 0.5) < kTieGuard) return writeG7Exact(out, v);
    if (fraction > 0.5) ++n;
    if (n >= 10000000u) {  // 9999999.5 and up round to the next decade: the exponent follows
        n /= 10;
        ++k;
    }
    if (n < 1000000u) return writeG7Exact(out, v);  // cannot happen; stay exact if it does

    // Digits in a register (SWAR), stored with whole-word writes: no byte loop, and no load
    // that straddles small stores.
    const std::uint64_t raw = digitBytes(n * 10u);     // d0..d6 then a 0, one digit a byte
    const int len = 8 - (std::countl_zero(raw) >> 3);  // digits left after trailing zeros go
    const std::uint64_t text = raw + 0x3030303030303030ull;

    char* p = out;
    *p = '-';
    p += bits >> 31;
    if (k < -4 || k > 6) {
        p[0] = static_cast<char>(text & 0xffu);
        p[1] = '.';
        store(p + 2, text >> 8);
        p += len > 1 ? len + 1 : 1;
        p[0] = 'E';
        p[1] = k < 0 ? '-' : '+';
        pair(p + 2, static_cast<std::uint32_t>(k < 0 ? -k : k));  // |k| <= 45: always two digits
        return p + 4;
    }
    if (k >= 0) {
        const int whole = k + 1;
        store(p, text);
        if (len <= whole) return p + whole;
        p[whole] = '.';
        store(p + whole + 1, text >> (8 * whole));
        return p + len + 1;
    }
    store(p, 0x3030303030302e30ull);  // "0.000000"
    p += 1 - k;                       // "0." and -k - 1 zeros
    store(p, text);
    return p + len;
}

}  // namespace cw
