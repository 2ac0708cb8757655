// The number format of the OBJ and MTL files: the digits that C's printf("%.7G") gives for a
// 32-bit float widened to double. At most 7 significant digits, rounded half to even on the
// exact value; trailing zeros and a trailing point dropped; exponent form "d.ddddddE+XX" when
// the decimal exponent after rounding is below -4 or above 6 (0.0001, 1E-05, 9999999.5 -> 1E+07).
// Differences from printf: "." whatever the locale, and zero of either sign is "0" (never
// "-0"). NaN and infinities are written as %G writes them ("NAN", "-INF").
#pragma once

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace cw {

// Room either function needs at `out`: the text is at most 13 characters ("-1.175494E-38"),
// but the bytes after it, up to this many, may be overwritten with scratch.
inline constexpr std::size_t kG7MaxChars = 16;

// Writes v at out and returns the end of the text. No allocation, no locale. Exact for every
// input: near a rounding tie it defers to writeG7Exact.
char* writeG7(char* out, float v);

// The same text through the standard library's exact conversion; the slow reference path.
char* writeG7Exact(char* out, float v);

namespace g7detail {

// The eight decimal digits of v < 10^8, most significant in the lowest byte (text order on a
// little-endian machine), each as 0..9: split into 4 + 4, then 2 + 2, then 1 + 1 digits per
// lane of one register.
inline std::uint64_t digitBytes(std::uint32_t v) {
    const std::uint64_t x = (v / 10000u) | (static_cast<std::uint64_t>(v % 10000u) << 32);
    const std::uint64_t hundreds = ((x * 10486u) >> 20) & 0x0000007f0000007full;
    const std::uint64_t y = hundreds | ((x - hundreds * 100u) << 16);
    const std::uint64_t tens = ((y * 103u) >> 10) & 0x000f000f000f000full;
    return tens | ((y - tens * 10u) << 8);
}

}  // namespace g7detail

// The decimal text of v < 10^8 in one word, first character in the lowest byte, and its
// length in *length: callers store the word wherever the digits go, without reloading them.
inline std::uint64_t decimalWord(std::uint32_t v, int* length) {
    static_assert(std::endian::native == std::endian::little,
                  "digit words are stored little-endian");
    const std::uint64_t raw = g7detail::digitBytes(v);
    const int lead = raw ? std::countr_zero(raw) >> 3 : 7;  // leading zero digits
    *length = 8 - lead;
    return (raw + 0x3030303030303030ull) >> (8 * lead);
}

// Writes v in decimal at out and returns the end; up to 20 characters, and the bytes after the
// text, up to out + 24, may be overwritten with scratch. One word store below 10^8.
inline char* writeDecimal(char* out, std::uint64_t v) {
    if (v >= 100000000u) return std::to_chars(out, out + 20, v).ptr;
    int n = 0;
    const std::uint64_t text = decimalWord(static_cast<std::uint32_t>(v), &n);
    std::memcpy(out, &text, 8);
    return out + n;
}

}  // namespace cw
