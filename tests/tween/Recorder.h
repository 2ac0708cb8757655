// A component that records the tween callbacks it receives by name.
#pragma once

#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/core/World.h"

struct Recorder : engine::Cloneable<Recorder> {
    int done = 0;
    std::vector<float> values;
    std::function<void()> onDone;  // runs inside the completion callback

    void finished() {
        ++done;
        if (onDone) onDone();
    }
    void value(float v) { values.push_back(v); }
    void boom() { throw std::runtime_error("exploded on purpose"); }

    const engine::MethodTableBase* methods() const override {
        static const engine::MethodTable<Recorder> t{
            {"done", &Recorder::finished}, {"value", &Recorder::value}, {"boom", &Recorder::boom}};
        return &t;
    }
};

inline void steps(engine::World& w, int frames) {
    for (int i = 0; i < frames; ++i) w.step(1.0 / 60);
}
