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

// The shortest text that reads back as `value`, exactly as std::to_chars(first, last, value)
// writes it. Whole and half numbers below 10,000 (nearly every coordinate of a voxel model)
// are written without the general algorithm, which costs most of writing a large model's
// text. `last - first` must be at least 32.
std::to_chars_result shortestChars(char* first, char* last, float value);

}  // namespace engine
