// The number format of the OBJ and MTL files: the digits that C's printf("%.7G") gives for a
// 32-bit float widened to double. At most 7 significant digits, rounded half to even on the
// exact value; trailing zeros and a trailing point dropped; exponent form "d.ddddddE+XX" when
// the decimal exponent after rounding is below -4 or above 6 (0.0001, 1E-05, 9999999.5 -> 1E+07).
// Differences from printf: "." whatever the locale, and zero of either sign is "0" (never
// "-0"). NaN and infinities are written as %G writes them ("NAN", "-INF").
#pragma once

#include <cstddef>

// Room either function needs at `out`: the text is at most 13 characters ("-1.175494E-38"),
// but the bytes after it, up to this many, may be overwritten with scratch.
inline constexpr std::size_t kG7MaxChars = 16;

// Writes v at out and returns the end of the text. No allocation, no locale. Exact for every
// input: near a rounding tie it defers to writeG7Exact.
char* writeG7(char* out, float v);

// The same text through the standard library's exact conversion; the slow reference path.
char* writeG7Exact(char* out, float v);
