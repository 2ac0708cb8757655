// Touches and the pointer for one frame, fed by the window or the script driver.
// Per frame the feeder calls beginFrame(), then the events of that frame (touchDown/Move/Up,
// mouseButton/mouseMove, wheel), then World::step(); everything else reads the state.
// Pixels have the origin at the bottom-left. The pointer is the first finger: a finger that
// lands while the pointer is free drives it until it lifts. With no real touch down, the
// left mouse button acts as a finger with id mouseTouchId. Lifted touches stay listed with
// phase Ended for their release frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"

namespace engine {

class Input : public Subsystem {
public:
    static constexpr std::int64_t mouseTouchId = 0;

    // Starts a frame: drops touches that ended last frame, makes the others Stationary with
    // zero movement, clears the pointer's press/release flags and the wheel.
    void beginFrame();

    // A down for an id that is already down counts as a move; a move or up for an id that is
    // not down is ignored.
    void touchDown(std::int64_t id, glm::vec2 pixel);
    void touchMove(std::int64_t id, glm::vec2 pixel);
    void touchUp(std::int64_t id, glm::vec2 pixel);
    // Left button. Ignored while a real touch is down, so a finger and the mouse never fight.
    void mouseButton(bool down, glm::vec2 pixel);
    // With the button up this only moves the pointer (hover, for the wheel).
    void mouseMove(glm::vec2 pixel);
    // The mouse left the window: no hover until it moves again.
    void mouseLeave() { hover_ = false; }
    // Wheel steps this frame, positive away from the user; several calls add up.
    void wheel(float steps);
    // A key went down this frame (a held key's repeats are not presses).
    void keyPress(KeyChord key) { keys_.push_back(std::move(key)); }
    // While blocked (a modal layer above every screen holds the keyboard, e.g. a full-screen
    // ad), keysPressed() is empty and text typed goes nowhere; the Back key is not a key here.
    void setKeysBlocked(bool blocked) { keysBlocked_ = blocked; }
    bool keysBlocked() const { return keysBlocked_; }
    // The modifier keys held down now (a desk's Shift or Ctrl held while dragging), as the
    // window last saw them; they stay until the feeder sets them again.
    struct Modifiers {
        bool ctrl = false;
        bool shift = false;
        bool alt = false;
    };
    void setHeldModifiers(Modifiers m) { modifiers_ = m; }
    Modifiers heldModifiers() const { return modifiers_; }
    // Lifts every finger at its current position (the window lost focus).
    void releaseAll();
    // A file handed to the app (dropped onto the window, named on the command line); it is
    // seen in droppedFiles() for the whole of the next frame.
    void dropFile(std::string path);
    const std::vector<std::string>& droppedFiles() const { return drops_; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // In order of arrival; throws std::out_of_range for a bad index.
    const Touch& touch(int i) const;
    const std::vector<Touch>& touches() const { return touches_; }

    glm::vec2 pointerPosition() const { return pointer_; }
    bool held() const { return held_; }
    // A finger or button held down: the frames go on while it is (a hold is a gesture too).
    double nextDue(double now) const override { return held_ ? now : kNeverDue; }
    bool pressedThisFrame() const { return pressed_; }
    bool releasedThisFrame() const { return released_; }
    float wheelDelta() const { return wheel_; }
    // The mouse rests or moves over the screen with no button and no finger down: the pointer
    // shows where a press would land. A finger ends it until the mouse moves again, so touch
    // input never hovers.
    // The keys pressed this frame, in order.
    const std::vector<KeyChord>& keysPressed() const { return keysBlocked_ ? noKeys_ : keys_; }
    bool hovering() const { return hover_ && !held_; }

private:
    Touch* find(std::int64_t id);  // the touch with this id that is still down, or null
    bool realTouchDown() const;

    std::vector<Touch> touches_;
    std::vector<std::string> drops_;
    std::vector<std::string> pendingDrops_;
    std::vector<KeyChord> keys_;
    std::vector<KeyChord> noKeys_;
    bool keysBlocked_ = false;
    Modifiers modifiers_;
    glm::vec2 pointer_{0.0f};
    std::int64_t pointerTouch_ = 0;
    bool held_ = false;
    bool pressed_ = false;
    bool released_ = false;
    bool mouseDown_ = false;
    bool hover_ = false;
    float wheel_ = 0.0f;
};

}  // namespace engine
