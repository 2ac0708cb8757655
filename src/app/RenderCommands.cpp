/*
 * Adds the script commands that start a still picture or a turntable, wait for it and print its
 * progress as one JSON line. Each command looks up the scene's ModelRender anew when it runs, so a
 * scene change between two lines leaves no stale reference. Arguments are checked before the
 * lookup, so a bad line reports its usage or range error even when the editor scene is absent.
 */
#include "app/RenderCommands.h"

#include <nlohmann/json.hpp>

#include "app/ScriptRunner.h"
#include "editor/ModelRender.h"
#include "platform/core/World.h"

namespace cw {

namespace {

// Searches the root objects in order and takes the first ModelRender found. With none it throws,
// so callers can use the reference without a check.
ModelRender& modelRender(engine::World& world) {
    for (const auto& root : world.roots())
        if (auto* mr = root->getComponentInChildren<ModelRender>(true)) return *mr;
    throw ScriptError("the editor scene is not loaded");
}

const char* stateName(ModelRender::State s) {
    switch (s) {
    case ModelRender::State::Idle: return "idle";
    case ModelRender::State::Working: return "working";
    case ModelRender::State::Done: return "done";
    case ModelRender::State::Cancelled: return "cancelled";
    case ModelRender::State::Failed: return "failed";
    }
    // Reached only by a value outside the cases above; the switch has no default, so a compiler
    // can warn when a new State lacks a name.
    return "idle";
}

int positive(const std::string& text, const char* what) {
    const int n = ScriptRunner::integer(text);
    if (n < 1) throw ScriptError(std::string(what) + " must be at least 1: " + text);
    return n;
}

}  // namespace

void addRenderCommands(ScriptRunner& runner) {
    engine::World& world = runner.world();
    runner.addCommand("render", [&runner, &world](const ScriptRunner::Line& l) {
        if (l.args.empty() || l.args.size() > 2) throw ScriptError("usage: render SAMPLES [SEED]");
        const int samples = positive(l.args[0], "SAMPLES");
        const int seed = l.args.size() == 2 ? ScriptRunner::integer(l.args[1]) : 1;
        // Only a given seed can be negative, as the default is 1, so l.args[1] exists whenever
        // this message is built.
        if (seed < 0) throw ScriptError("SEED must not be negative: " + l.args[1]);
        modelRender(world).startRender(samples, static_cast<std::uint64_t>(seed));
        runner.frame();
    });
    runner.addCommand("turntable", [&runner, &world](const ScriptRunner::Line& l) {
        if (l.args.size() != 1) throw ScriptError("usage: turntable FRAMES");
        const int frames = positive(l.args[0], "FRAMES");
        if (frames > 720) throw ScriptError("FRAMES must be at most 720: " + l.args[0]);
        modelRender(world).startTurntable(frames);
        runner.frame();
    });
    runner.addCommand("wait-render", [&runner, &world](const ScriptRunner::Line&) {
        modelRender(world).wait();
        runner.frame();
    });
    runner.addCommand("print render", [&runner, &world](const ScriptRunner::Line&) {
        const ModelRender& mr = modelRender(world);
        nlohmann::ordered_json j{
            {"kind", mr.kind() == ModelRender::Kind::Render ? "render" : "turntable"},
            {"state", stateName(mr.state())},
            {"done", mr.done()},
            {"total", mr.total()},
            {"width", mr.width()},
            {"height", mr.height()}};
        // The seed key appears only for a render; a reader of a turntable's line must not expect
        // it.
        if (mr.kind() == ModelRender::Kind::Render) j["seed"] = mr.seed();
        runner.out() << j.dump() << '\n';
    });
}

}  // namespace cw
