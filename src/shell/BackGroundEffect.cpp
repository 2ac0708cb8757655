#include "shell/BackGroundEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cw {

namespace {

constexpr float kChangeSeconds = 5.0f;

// Closer than 1e-5 (squared distance under 1e-10 over the four channels) counts as equal.
bool differs(const engine::Color& p, const engine::Color& q) {
    const float dr = p.r - q.r, dg = p.g - q.g, db = p.b - q.b, da = p.a - q.a;
    return dr * dr + dg * dg + db * db + da * da >= 1e-10f;
}

}  // namespace

void BackGroundEffect::onStart() {
    gradationUI = gameObject().getComponent<engine::Gradient>();
    startRoutine(ColorChanger());
}

engine::Routine BackGroundEffect::ColorChanger() {
    engine::Random& random = world().random();
    // Floats come from [lo, hi): just above 1 makes 1 itself one of the draws.
    const float top = std::nextafter(1.0f, 2.0f);
    for (;;) {
        // The engine's integer range includes its upper end: 0..2 is "below 3".
        const int vertex = random.range(0, 2);
        const engine::Color fromColor = gradationUI->corners[static_cast<std::size_t>(vertex)];
        const float r = random.range(0.0f, top);
        const float g = random.range(0.0f, top);
        const float b = random.range(0.0f, top);
        const engine::Color toColor{r, g, b, 1.0f};
        float lerpTime = 0.0f;
        while (differs(gradationUI->corners[static_cast<std::size_t>(vertex)], toColor)) {
            const float t = std::clamp(lerpTime / kChangeSeconds, 0.0f, 1.0f);
            gradationUI->corners[static_cast<std::size_t>(vertex)] = {
                fromColor.r + (toColor.r - fromColor.r) * t,
                fromColor.g + (toColor.g - fromColor.g) * t,
                fromColor.b + (toColor.b - fromColor.b) * t,
                fromColor.a + (toColor.a - fromColor.a) * t};
            lerpTime += static_cast<float>(world().deltaTime());
            gradationUI->refresh();
            co_await engine::nextFrame();
        }
        co_await engine::nextFrame();
    }
}

}  // namespace cw
