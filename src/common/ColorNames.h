// Colour helpers shared by the editor, the project record and the exporter.
// A colour name is six upper-case hex digits RRGGBB (alpha left out). Picked and loaded
// colours are rounded to tenths per channel so near-identical picks share one colour group.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Color.h"

namespace cw {

// Each channel: times 255 in 32-bit float, nearest integer with halves to even, clamped to
// 0..255 (a NaN channel reads 00), two hex digits.
std::string colorName(const engine::Color& c);

// x widened to double, times 10, nearest integer with halves to even, divided by 10,
// narrowed back to float.
float round1(float x);
// r, g and b rounded to tenths; alpha kept as it is.
engine::Color round1(const engine::Color& c);

// Exact equality of all four channels (a NaN channel equals a NaN channel).
bool sameColor(const engine::Color& a, const engine::Color& b);
// Index of the first equal entry, or -1.
int indexOfColor(const std::vector<engine::Color>& list, const engine::Color& c);

// "#RRGGBB" (hex digits of either case) as channel = byte / 255 with alpha 1; nothing on
// any other text.
std::optional<engine::Color> parseHtmlColor(std::string_view text);

}  // namespace cw
