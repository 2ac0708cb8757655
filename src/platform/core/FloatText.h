// Floating-point numbers from text, the same on every target: std::from_chars's results (its
// grammar: no leading "+" or blank, "inf" and "nan" taken; rounding to nearest; a number out of
// the type's range is result_out_of_range and leaves `value` as it was), computed by
// fast_float, since the libc++ of the Android NDKs has no floating-point from_chars.
// Integers keep std::from_chars, which every target has.
#pragma once

#include <charconv>

namespace engine {

std::from_chars_result floatFromChars(const char* first, const char* last, float& value,
                                      std::chars_format format = std::chars_format::general);
std::from_chars_result floatFromChars(const char* first, const char* last, double& value,
                                      std::chars_format format = std::chars_format::general);

}  // namespace engine
