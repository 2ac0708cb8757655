/*
 * Turns script text into calls of named commands and drives the app's world one fixed frame at a
 * time. A run splits the text into lines, loads the opening scene at the first command, and looks
 * each command up in a map that the constructor fills and other code extends through addCommand.
 * Handlers report trouble by throwing; the line loop catches that, stores the message with label
 * and line number, and stops. Gestures feed touches to the world's Input and step the world
 * themselves, so time passes only as far as the commands ask. Commands must be added before the
 * run that uses them.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/CaptureService.h"
#include "platform/store/Storage.h"
#include "platform/ui/RectSolver.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UI.h"
#include "platform/ui/VerticalList.h"
#include "platform/core/FloatText.h"

namespace cw {

namespace {

// The step of each frame in seconds: a fixed length, so a run does not depend on how fast the
// machine draws.
constexpr double kFrame = 1.0 / 60.0;
// Script fingers use ids of their own so they never look like the mouse.
constexpr std::int64_t kFingerA = 101;
constexpr std::int64_t kFingerB = 102;

// Splits at any run of white space, so the words lose the original spacing; commands that need the
// exact text use Line::rest instead.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

void need(const ScriptRunner::Line& line, std::size_t count, const char* usage) {
    if (line.args.size() != count) throw ScriptError(std::string("usage: ") + usage);
}

}  // namespace

// The number must fill the whole text and be finite: "1.5x" fails because parsing ends before the
// x, and an empty text fails with an error code. Infinity and NaN are refused so that they never
// reach a screen position.
float ScriptRunner::number(const std::string& text) {
    float v = 0.0f;
    auto [end, ec] = engine::floatFromChars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        throw ScriptError("not a number: '" + text + "'");
    return v;
}

double ScriptRunner::decimal(const std::string& text) {
    double v = 0.0;
    auto [end, ec] = engine::floatFromChars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        throw ScriptError("not a number: '" + text + "'");
    return v;
}

// Takes a whole decimal integer with an optional minus sign. std::from_chars accepts neither a
// leading plus nor blanks, and a value too large for int gives an error instead of wrapping round.
int ScriptRunner::integer(const std::string& text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size())
        throw ScriptError("not an integer: '" + text + "'");
    return v;
}

// Registers the built-in commands. Their handlers capture `this`, so they drive this very object:
// a copy of the runner would carry commands that still act on the first one. The helper `vec` is
// captured by value because the handlers outlive the constructor; it reads two neighbouring words
// as a point, so each handler checks the word count with need() before it calls it.
ScriptRunner::ScriptRunner(engine::World& world, std::ostream& out) : world_(world), out_(out) {
    auto vec = [](const Line& l, std::size_t i) {
        return glm::vec2(number(l.args[i]), number(l.args[i + 1]));
    };
    addCommand("tap", [=, this](const Line& l) {
        need(l, 2, "tap X Y");
        tap(vec(l, 0));
    });
    addCommand("drag", [=, this](const Line& l) {
        need(l, 5, "drag X1 Y1 X2 Y2 FRAMES");
        drag(vec(l, 0), vec(l, 2), integer(l.args[4]));
    });
    addCommand("drag2", [=, this](const Line& l) {
        need(l, 7, "drag2 X1 Y1 X2 Y2 DX DY FRAMES");
        drag2(vec(l, 0), vec(l, 2), vec(l, 4), integer(l.args[6]));
    });
    addCommand("pinch", [=, this](const Line& l) {
        need(l, 5, "pinch CX CY D1 D2 FRAMES");
        pinch(vec(l, 0), number(l.args[2]), number(l.args[3]), integer(l.args[4]));
    });
    addCommand("scroll", [this](const Line& l) {
        need(l, 2, "scroll NAME DY");
        scroll(l.args[0], number(l.args[1]));
    });
    addCommand("click", [this](const Line& l) {
        need(l, 1, "click NAME or click NAME#K");
        // control() has already made sure that the hit test finds the control at its centre, the
        // same point that is tapped here.
        engine::GameObject& c = control(l.args[0]);
        tap(world_.get<engine::UI>().screenRect(c).center());
    });
    addCommand("type", [this](const Line& l) {
        if (l.args.empty()) throw ScriptError("usage: type NAME TEXT");
        // The text is cut from `rest`, not joined from the words, so its inner blanks survive. For
        // "type title My  model", rest is "title My  model" and the text starts after the five
        // letters of the name and one blank. With the name alone the text is empty, which clears
        // the field.
        const std::string& name = l.args[0];
        const std::string text =
            l.rest.size() > name.size() ? l.rest.substr(name.size() + 1) : std::string();
        engine::GameObject& c = control(name);
        auto* input = c.getComponent<engine::TextInput>();
        if (!input) throw ScriptError("'" + name + "' is not a text input");
        // Sets the text directly and runs no frame; a script that needs one to pass adds `frames
        // 1`.
        input->setText(text);
    });
    addCommand("wait", [this](const Line& l) {
        need(l, 1, "wait SECONDS");
        // Read as a double, and checked here as well as in wait(), which other code may call
        // directly.
        const double s = decimal(l.args[0]);
        if (s < 0 || s > kMaxWaitSeconds)
            throw ScriptError("wait takes a time from 0 to 3600 seconds");
        wait(s);
    });
    addCommand("frames", [this](const Line& l) {
        need(l, 1, "frames N");
        const int n = integer(l.args[0]);
        if (n < 0 || n > kMaxFrames) throw ScriptError("frames takes a count from 0 to 216000");
        for (int i = 0; i < n; ++i) frame();
    });
    addCommand("scene", [this](const Line& l) {
        need(l, 1, "scene NAME");
        // Checked first, so a mistyped name fails at its own line with a clear message.
        if (!world_.hasScene(l.args[0])) throw ScriptError("no scene named '" + l.args[0] + "'");
        world_.loadScene(l.args[0]);
        frame();
    });
    // Moves the first argument into the command name: "print prefs KEY" runs the command "print
    // prefs" with the single argument KEY. The line loop takes just one word as the command, so
    // names with a blank in them are reached only through here and through `set`. An unregistered
    // name ends as "unknown command 'print ...'".
    addCommand("print", [this](const Line& l) {
        if (l.args.empty()) throw ScriptError("usage: print WHAT");
        execute("print " + l.args[0],
                Line{{l.args.begin() + 1, l.args.end()},
                     l.rest.size() > l.args[0].size() ? l.rest.substr(l.args[0].size() + 1) : ""});
    });
    // `set WHAT ...` reaches the command "set WHAT", so each subsystem adds its own settings.
    addCommand("set", [this](const Line& l) {
        if (l.args.empty()) throw ScriptError("usage: set WHAT VALUE");
        execute("set " + l.args[0],
                Line{{l.args.begin() + 1, l.args.end()},
                     l.rest.size() > l.args[0].size() ? l.rest.substr(l.args[0].size() + 1) : ""});
    });
    addCommand("print log", [this](const Line&) {
        for (const std::string& s : world_.log().takeNew()) out_ << s << '\n';
    });
    addCommand("print prefs", [this](const Line& l) {
        need(l, 1, "print prefs KEY");
        engine::PrefStore& prefs = world_.get<engine::Storage>().prefs();
        const std::string& key = l.args[0];
        // The stored kind decides which getter is used, so an integer setting prints as a number
        // and the rest goes through the string getter.
        if (prefs.kind(key) == engine::PrefStore::Kind::Int)
            out_ << prefs.getInt(key) << '\n';
        else
            out_ << prefs.getString(key) << '\n';  // empty for a missing key
    });
    addCommand("screenshot", [this](const Line& l) {
        need(l, 1, "screenshot FILE");
        // Asked for as a pointer because a world may have no capture service, for example when
        // nothing is drawn.
        auto* capture = world_.subsystem<engine::ScreenCaptureService>();
        if (!capture) throw ScriptError("no screen to capture");
        if (!capture->capture().captureToFile(l.args[0]))
            throw ScriptError("could not write '" + l.args[0] + "'");
    });
}

// A name already present is replaced, so code that runs after the constructor can override a
// built-in command.
void ScriptRunner::addCommand(std::string name, Command command) {
    commands_[std::move(name)] = std::move(command);
}

// Matches the full name exactly, with no prefixes or abbreviations. What the handler throws passes
// on to runText, which adds the place.
void ScriptRunner::execute(const std::string& command, const Line& line) {
    auto it = commands_.find(command);
    if (it == commands_.end()) throw ScriptError("unknown command '" + command + "'");
    it->second(line);
}

bool ScriptRunner::run(const std::string& path) {
    // Checked before reading: a folder reads as nothing, /dev/zero or a FIFO never ends.
    std::error_code ec;
    // status() follows symbolic links, so a link to a regular file is accepted.
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error_ = path + ":0: cannot read the script";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error_ = path + ":0: the script is not a regular file";
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxScriptBytes) {
        error_ = path + ":0: the script is larger than 16 MB";
        return false;
    }
    // Binary mode keeps the bytes as they are, so the count read matches the file size taken
    // above. If the file has shrunk since then, the read comes up short and the run fails.
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // A file that grows while it is read is taken as it was when its size was read.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        error_ = path + ":0: cannot read the script";
        return false;
    }
    return runText(text, path);
}

// Runs the text line by line and stops at the first failure, so the effects of earlier lines
// remain. A successful run leaves error_ untouched; error() therefore has meaning only after a
// false result.
bool ScriptRunner::runText(std::string_view text, const std::string& label) {
    if (text.size() > kMaxScriptBytes) {
        error_ = label + ":0: the script is larger than 16 MB";
        return false;
    }
    int number = 0;
    bool opening = !openingScene_.empty();
    for (std::size_t at = 0; at < text.size();) {
        // The last line may lack a newline: find() then gives npos, which min() turns into the
        // text's end. `at` becomes one past the size and the loop ends.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string raw(text.substr(at, end - at));
        at = end + 1;
        ++number;
        if (raw.size() > kMaxLineBytes) {
            error_ = label + ":" + std::to_string(number) + ": the line is longer than 64 KB";
            return false;
        }
        // Lets scripts with Windows line ends run: the carriage return would otherwise become part
        // of `rest`.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::size_t first = raw.find_first_not_of(" \t");
        // Blank lines and comments are skipped but were already counted, so error messages keep
        // the line numbers an editor shows.
        if (first == std::string::npos || raw[first] == '#') continue;
        const std::string body = raw.substr(first);
        Line line;
        line.args = words(body);
        const std::string command = line.args.front();
        line.args.erase(line.args.begin());
        // Skips the command and the one character after it: "scroll list 40" gives "list 40". A
        // command that stands alone leaves rest empty, and the size test keeps substr() from
        // starting past the end.
        line.rest = body.size() > command.size() ? body.substr(command.size() + 1) : "";
        try {
            // Done at the first real command and not before the loop, because that command decides
            // which scene opens. The flag is cleared first, so this happens once per run.
            if (opening) {
                opening = false;
                // A first `scene X` opens on X, so the default scene never starts in this run.
                if (command == "scene") {
                    need(line, 1, "scene NAME");
                    if (!world_.hasScene(line.args[0]))
                        throw ScriptError("no scene named '" + line.args[0] + "'");
                    world_.loadSceneNow(line.args[0]);
                    continue;
                }
                world_.loadSceneNow(openingScene_);
            }
            // Errors from libraries are caught too, not just ScriptError, as long as they derive
            // from std::exception.
            execute(command, line);
        } catch (const std::exception& e) {
            error_ = label + ":" + std::to_string(number) + ": " + e.what();
            return false;
        }
        // Flushed after each command, so the output so far can be read even if a later one hangs
        // or crashes.
        out_.flush();
    }
    // A script of nothing but comments still opens the app.
    if (opening) world_.loadSceneNow(openingScene_);
    return true;
}

void ScriptRunner::frame() {
    world_.get<engine::Input>().beginFrame();
    world_.step(kFrame);
}

// Takes three frames, 0.05 s in all: press, release, and one with no touch. Each keeps the order
// used throughout: beginFrame(), then the touch events, then step(), so that the step sees the
// events of its own frame.
void ScriptRunner::tap(glm::vec2 p) {
    auto& input = world_.get<engine::Input>();
    input.beginFrame();
    input.touchDown(kFingerA, p);
    world_.step(kFrame);
    input.beginFrame();
    input.touchUp(kFingerA, p);
    world_.step(kFrame);
    frame();
}

// A drag of N move frames steps the world N + 3 times, counting press, release and the frame
// after.
void ScriptRunner::drag(glm::vec2 from, glm::vec2 to, int frames) {
    if (frames < 1 || frames > kMaxFrames) throw ScriptError("a drag takes 1 to 216000 frames");
    auto& input = world_.get<engine::Input>();
    input.beginFrame();
    input.touchDown(kFingerA, from);
    world_.step(kFrame);
    // Starts at 1 because the press already stands at `from`. From x 0 to x 100 in 4 frames, the
    // finger moves to 25, 50, 75 and 100.
    for (int i = 1; i <= frames; ++i) {
        input.beginFrame();
        input.touchMove(kFingerA,
                        from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        world_.step(kFrame);
    }
    input.beginFrame();
    input.touchUp(kFingerA, to);
    world_.step(kFrame);
    frame();
}

// Both fingers go down, move and come up within the same frames, so the app never sees one of them
// alone. Each follows its own straight line with the shared fraction t.
void ScriptRunner::twoFingers(glm::vec2 a0, glm::vec2 b0, glm::vec2 a1, glm::vec2 b1, int frames) {
    if (frames < 1 || frames > kMaxFrames)
        throw ScriptError("a two-finger gesture takes 1 to 216000 frames");
    auto& input = world_.get<engine::Input>();
    input.beginFrame();
    input.touchDown(kFingerA, a0);
    input.touchDown(kFingerB, b0);
    world_.step(kFrame);
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        input.beginFrame();
        input.touchMove(kFingerA, a0 + (a1 - a0) * t);
        input.touchMove(kFingerB, b0 + (b1 - b0) * t);
        world_.step(kFrame);
    }
    input.beginFrame();
    input.touchUp(kFingerA, a1);
    input.touchUp(kFingerB, b1);
    world_.step(kFrame);
    frame();
}

// The same delta for both fingers keeps their distance constant, so the gesture is a pure
// two-finger pan.
void ScriptRunner::drag2(glm::vec2 a, glm::vec2 b, glm::vec2 delta, int frames) {
    twoFingers(a, b, a + delta, b + delta, frames);
}

// d1 and d2 are the distances between the fingers, which lie on a horizontal line round c. With c
// at x 270, d1 100 and d2 200, they start at x 220 and 320 and end at 170 and 370.
void ScriptRunner::pinch(glm::vec2 c, float d1, float d2, int frames) {
    const glm::vec2 h1(d1 * 0.5f, 0.0f), h2(d2 * 0.5f, 0.0f);
    twoFingers(c - h1, c + h1, c - h2, c + h2, frames);
}

void ScriptRunner::scroll(const std::string& name, float dy) {
    engine::GameObject* obj = world_.find(name);
    if (!obj || !obj->getComponent<engine::VerticalList>())
        throw ScriptError("no active list '" + name + "'");
    auto& ui = world_.get<engine::UI>();
    const engine::Rect rect = ui.screenRect(*obj);
    const glm::vec2 from = rect.center();
    // Tested before any touch is sent, so a failing scroll leaves no finger down.
    if (rect.empty() || !ui.pointerOverUI(from))
        throw ScriptError("list '" + name + "' is covered, flat or off screen");
    const float perPixel = engine::RectSolver::solve(*obj, world_.screen()).mapScale.y;
    if (perPixel == 0.0f) throw ScriptError("list '" + name + "' is flat");
    // First sideways past the drag threshold, which scrolls nothing but makes the press a
    // drag (no click on the entry under it), then up by DY: every pixel of it scrolls.
    const glm::vec2 start = from + glm::vec2(ui.dragThreshold + 1.0f, 0.0f);
    // Only y differs from `start`, and dy is turned from reference into screen pixels: dy 200 at a
    // scale of 0.5 moves the finger up 100 pixels, 10 in each of the ten frames.
    const glm::vec2 to = start + glm::vec2(0.0f, dy * perPixel);
    constexpr int kScrollFrames = 10;
    auto& input = world_.get<engine::Input>();
    input.beginFrame();
    input.touchDown(kFingerA, from);
    world_.step(kFrame);
    input.beginFrame();
    input.touchMove(kFingerA, start);
    world_.step(kFrame);
    for (int i = 1; i <= kScrollFrames; ++i) {
        input.beginFrame();
        input.touchMove(kFingerA, start + (to - start) * (static_cast<float>(i) / kScrollFrames));
        world_.step(kFrame);
    }
    input.beginFrame();
    input.touchUp(kFingerA, to);
    world_.step(kFrame);
    frame();
}

// The frame count is rounded up: wait 0.01 is 0.6 of a frame and runs one, wait 1 runs 60, and
// wait 0 runs none. The small amount subtracted before ceil() keeps a quotient that rounding
// pushed just above a whole number from costing an extra frame.
void ScriptRunner::wait(double seconds) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(seconds >= 0.0 && seconds <= kMaxWaitSeconds))
        throw ScriptError("wait takes a time from 0 to 3600 seconds");
    // Whole frames until at least `seconds` have passed.
    const auto n = static_cast<long>(std::ceil(seconds / kFrame - 1e-6));
    for (long i = 0; i < n; ++i) frame();
}

// Splits "row#2" into the name "row" and index 2; without a # the index is 0, so "row" and "row#0"
// mean the same control. A # with no integer after it throws. The returned control is hittable at
// its centre now, but a later frame may cover or remove it, so use it at once.
engine::GameObject& ScriptRunner::control(std::string_view nameWithIndex) {
    std::string name(nameWithIndex);
    int k = 0;
    if (const auto hash = name.find('#'); hash != std::string::npos) {
        k = integer(name.substr(hash + 1));
        name.resize(hash);
    }
    auto& ui = world_.get<engine::UI>();
    engine::GameObject* c = ui.findControl(name, k);
    if (!c) throw ScriptError("no active control '" + std::string(nameWithIndex) + "'");
    const glm::vec2 centre = ui.screenRect(*c).center();
    if (!ui.isHittableAt(*c, centre))
        throw ScriptError("control '" + std::string(nameWithIndex) +
                          "' is covered, flat or off screen");
    return *c;
}

}  // namespace cw
