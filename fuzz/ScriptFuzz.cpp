// libFuzzer target for the session-script parser and driver: every input runs as a script on
// the app's world (editor scene, every command of the app), and the outcome is checked:
//   - the run ends (no command runs away with memory or time);
//   - it succeeds, or fails with "fuzz.cws:LINE: what failed" naming a line the input has
//     (LINE 0 only for the script as a whole);
//   - the editor's model still keeps its rules (counters, parallel lists, one group per
//     colour).
// A wrong outcome aborts, so libFuzzer keeps the input as a crash. Some commands are bounded
// for the fuzzer's sake, after the real checks of their arguments: wait and frames run at most
// 60 frames, as do the gestures (their limits of an hour each are checked by the tests), and
// screenshot writes to one scratch file instead of wherever the input says.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

#include "support/RecordOutcome.h"
#include "support/TempDir.h"
#include "app/AppWorld.h"
#include "app/AppCommands.h"
#include "app/ScriptRunner.h"
#include "common/GlobalValues.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/CaptureService.h"

using namespace cw;

namespace {

constexpr int kFrameCap = 60;

// The run's own folder (the data folder and the scratch screenshot), removed at exit.
const engine::test::TempDir& scratchDir() {
    static const engine::test::TempDir dir;
    return dir;
}

engine::World& scriptWorld() {
    // Never destroyed: the engine's own statics may be gone by the time this one would be.
    static engine::World* world = [] {
        AppOptions options;
        options.dataDir = scratchDir().path() / "data";
        std::filesystem::create_directories(options.dataDir);
        return makeAppWorld(options).release();
    }();
    return *world;
}

void boundCommands(ScriptRunner& runner) {
    runner.addCommand("wait", [&runner](const ScriptRunner::Line& l) {
        if (l.args.size() != 1) throw ScriptError("usage: wait SECONDS");
        const double s = ScriptRunner::decimal(l.args[0]);
        if (s < 0 || s > ScriptRunner::kMaxWaitSeconds)
            throw ScriptError("wait takes a time from 0 to 3600 seconds");
        runner.wait(std::min(s, kFrameCap / 60.0));
    });
    runner.addCommand("frames", [&runner](const ScriptRunner::Line& l) {
        if (l.args.size() != 1) throw ScriptError("usage: frames N");
        const int n = ScriptRunner::integer(l.args[0]);
        if (n < 0 || n > ScriptRunner::kMaxFrames)
            throw ScriptError("frames takes a count from 0 to 216000");
        for (int i = 0; i < std::min(n, kFrameCap); ++i) runner.frame();
    });
    // Gestures as the runner has them, their frames capped once the count has been checked.
    auto frames = [](const std::string& text) {
        const int n = ScriptRunner::integer(text);
        if (n < 1 || n > ScriptRunner::kMaxFrames)
            throw ScriptError("a gesture takes 1 to 216000 frames");
        return std::min(n, kFrameCap);
    };
    auto at = [](const ScriptRunner::Line& l, std::size_t i) {
        return glm::vec2(ScriptRunner::number(l.args[i]), ScriptRunner::number(l.args[i + 1]));
    };
    runner.addCommand("drag", [&runner, frames, at](const ScriptRunner::Line& l) {
        if (l.args.size() != 5) throw ScriptError("usage: drag X1 Y1 X2 Y2 FRAMES");
        runner.drag(at(l, 0), at(l, 2), frames(l.args[4]));
    });
    runner.addCommand("drag2", [&runner, frames, at](const ScriptRunner::Line& l) {
        if (l.args.size() != 7) throw ScriptError("usage: drag2 X1 Y1 X2 Y2 DX DY FRAMES");
        runner.drag2(at(l, 0), at(l, 2), at(l, 4), frames(l.args[6]));
    });
    runner.addCommand("pinch", [&runner, frames, at](const ScriptRunner::Line& l) {
        if (l.args.size() != 5) throw ScriptError("usage: pinch CX CY D1 D2 FRAMES");
        runner.pinch(at(l, 0), ScriptRunner::number(l.args[2]), ScriptRunner::number(l.args[3]),
                     frames(l.args[4]));
    });
    runner.addCommand("screenshot", [&runner](const ScriptRunner::Line& l) {
        if (l.args.size() != 1) throw ScriptError("usage: screenshot FILE");
        auto* capture = runner.world().subsystem<engine::ScreenCaptureService>();
        if (!capture) throw ScriptError("no screen to capture");
        capture->capture().captureToFile((scratchDir().path() / "shot.png").string());
    });
}

// "" when `error` names a line of `text` in the FILE:LINE: form.
std::string checkError(const std::string& error, std::string_view text) {
    const std::string prefix = "fuzz.cws:";
    if (error.rfind(prefix, 0) != 0) return "the error does not start with the file: " + error;
    long line = -1;
    const char* begin = error.data() + prefix.size();
    const char* end = error.data() + error.size();
    auto [ptr, ec] = std::from_chars(begin, end, line);
    if (ec != std::errc() || ptr == end || *ptr != ':') return "no line number: " + error;
    long lines = 0;
    for (std::size_t at = 0; at < text.size(); ++lines) {
        const std::size_t nl = text.find('\n', at);
        at = nl == std::string_view::npos ? text.size() : nl + 1;
    }
    if (line < 0 || line > lines || (line == 0 && text.size() <= ScriptRunner::kMaxScriptBytes))
        return "line " + std::to_string(line) + " of " + std::to_string(lines) + ": " + error;
    return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::World& world = scriptWorld();
    GlobalValues::reset();
    world.loadSceneNow("Cubewright");
    world.get<engine::Input>().beginFrame();
    world.step();
    std::ostringstream out;
    ScriptRunner runner(world, out);
    addAppCommands(runner);
    boundCommands(runner);
    std::string wrong;
    if (!runner.runText(text, "fuzz.cws"))
        wrong = checkError(runner.error(), text);
    else if (!runner.error().empty())
        wrong = "a run that succeeded has an error";
    if (wrong.empty()) wrong = checkEditorRules(world);
    if (!wrong.empty()) {
        std::fprintf(stderr, "script outcome: %s\n", wrong.c_str());
        std::abort();
    }
    return 0;
}
