// The benchmarks' headless drawing: one EGL offscreen surface per program, made at first use
// and shared by every world it draws (each world gets its own FrameRenderer on it). Where no
// EGL context can be had it says so once on stderr and the benchmarks that draw are skipped.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/desktop/EglOffscreen.h"
#include "platform/desktop/FrameRenderer.h"

namespace cw::bench {

inline std::shared_ptr<engine::GlSurface> offscreenSurface(const char* program) {
    static std::shared_ptr<engine::GlSurface> surface = [program] {
        std::string error;
        std::shared_ptr<engine::GlSurface> made = engine::EglOffscreen::create(error);
        if (!made) std::fprintf(stderr, "%s: no EGL context: %s\n", program, error.c_str());
        return made;
    }();
    return surface;
}

// The frame renderer on the shared surface, added as the world's last subsystem; null when
// there is no surface.
inline engine::FrameRenderer* attachOffscreen(engine::World& world, const char* program) {
    auto surface = offscreenSurface(program);
    if (!surface) return nullptr;
    return &world.addSubsystem<engine::FrameRenderer>(world, surface);
}

}  // namespace cw::bench
