// The least sizes of the UI on a screen whose density is known (ScreenSize::dpi): a finger's
// touch target and the smallest text an eye reads at arm's length, in density-independent
// pixels. Where the density is not known both are 0 and the layout is the reference one.
#pragma once

#include "platform/core/World.h"

namespace engine {

constexpr float kLeastControlDp = 48.0f;
constexpr float kLeastTextDp = 12.0f;

inline float leastControlPixels(const ScreenSize& screen) { return kLeastControlDp * screen.dp(); }
inline float leastTextPixels(const ScreenSize& screen) { return kLeastTextDp * screen.dp(); }

}  // namespace engine
