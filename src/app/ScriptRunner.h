// The session-script driver: replays a script of user actions through the real input path
// (screen point -> UI hit test -> tap gate -> ray casts) at exactly 1/60 s a frame.
// Each gesture is a press frame, its move frames, a release frame, then one frame with no
// touch, so consecutive commands never merge. A failing line stops the run:
// run() returns false and error() holds "FILE:LINE: what failed" (LINE 0: the file itself).
#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace cw {

// Thrown by a command whose line cannot be carried out; the runner adds FILE:LINE.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ScriptRunner {
public:
    // args: the words after the command; rest: the text after the command and one blank.
    struct Line {
        std::vector<std::string> args;
        std::string rest;
    };
    using Command = std::function<void(const Line&)>;

    // Limits that keep a script from running the app out of memory or time; beyond them the
    // script stops as at any failing line (FILE:0: for the file as a whole).
    static constexpr std::size_t kMaxScriptBytes = 16u << 20;
    static constexpr std::size_t kMaxLineBytes = 64u << 10;
    static constexpr double kMaxWaitSeconds = 3600.0;
    static constexpr int kMaxFrames = 216000;  // an hour of frames

    ScriptRunner(engine::World& world, std::ostream& out);

    void addCommand(std::string name, Command command);
    // Makes each run load its opening scene before any frame runs: the scene of a first
    // command `scene NAME` (that line then does nothing more), else `fallback`.
    void setOpeningScene(std::string fallback) { openingScene_ = std::move(fallback); }
    bool run(const std::string& path);
    bool runText(std::string_view text, const std::string& label);
    const std::string& error() const { return error_; }

    engine::World& world() { return world_; }
    std::ostream& out() { return out_; }

    // Gestures, usable by added commands.
    void frame();  // one frame with no new input
    void tap(glm::vec2 pixel);
    void drag(glm::vec2 from, glm::vec2 to, int frames);
    void drag2(glm::vec2 a, glm::vec2 b, glm::vec2 delta, int frames);
    void pinch(glm::vec2 centre, float d1, float d2, int frames);
    void wait(double seconds);
    // One finger dragged inside the active list named `name` so that it scrolls by dy
    // reference pixels (positive shows later entries), with no click on an entry.
    void scroll(const std::string& name, float dy);
    // The k-th active control named `name`, checked to be what the hit test finds at its centre.
    engine::GameObject& control(std::string_view nameWithIndex);

    static float number(const std::string& text);
    static double decimal(const std::string& text);  // times: a float would lose the frame count
    static int integer(const std::string& text);

private:
    void execute(const std::string& command, const Line& line);
    void twoFingers(glm::vec2 a0, glm::vec2 b0, glm::vec2 a1, glm::vec2 b1, int frames);

    engine::World& world_;
    std::ostream& out_;
    std::map<std::string, Command, std::less<>> commands_;
    std::string error_;
    std::string openingScene_;
};

}  // namespace cw
