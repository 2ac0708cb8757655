// Turns SDL events into the engine's Input for one frame. The left mouse button is the
// primary pointer (the first finger); SDL touch events are touches, each finger under an id
// of its own. SDL numbers fingers per touch device, so a finger is keyed by both: a phone's
// screen and a stylus pad (or two screens) may each report finger 0 at the same time. For mouse users the two-finger gestures are emulated: a right-button drag
// is two fingers moving in parallel, and the wheel over the 3D view is a pinch about the
// pointer spread over a few frames (over the UI the wheel scrolls instead). Positions arrive
// in window points (mouse) or fractions of the window (fingers) and leave as screen pixels,
// origin bottom-left. Typed text and the editing keys go to the selected text input. The system's
// Back key (Android's back button) is systemBack(): a panel closes, or the app leaves.
// Every key press also goes to Input by SDL's key name, for the app's key map.
// Per frame: Input::beginFrame(), handle() for each event, endEvents(), then World::step().
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "platform/core/World.h"

namespace engine {

class Input;

class SdlInput {
public:
    // Engine ids of emulated fingers; real fingers get ids from firstFingerId on.
    static constexpr std::int64_t rightDragIds[2] = {-11, -12};
    static constexpr std::int64_t pinchIds[2] = {-21, -22};
    static constexpr std::int64_t firstFingerId = 1000;
    // Distance of the emulated fingers from the pointer, and pinch pixels per wheel step.
    float fingerSpread = 60.0f;
    float pinchPerStep = 40.0f;

    explicit SdlInput(World& world) : world_(world) {}

    // The window's size in points (SDL's mouse unit) and the screen's in pixels.
    void setWindow(ScreenSize points, ScreenSize pixels);
    // False when the event asks the app to quit.
    bool handle(const SDL_Event& event);
    // After the frame's events: moves or ends the emulated pinch.
    void endEvents();
    bool quitRequested() const { return quit_; }

private:
    glm::vec2 fromPoints(float x, float y) const;
    glm::vec2 fromFraction(float x, float y) const;
    void mouseButton(const SDL_MouseButtonEvent& e);
    void mouseMotion(const SDL_MouseMotionEvent& e);
    void wheel(const SDL_MouseWheelEvent& e);
    void finger(const SDL_TouchFingerEvent& e);
    void key(const SDL_Keysym& k);  // a key press with its modifiers, by SDL's key name
    void text(const char* typed);
    void fieldKey(const SDL_Keysym& k);  // Backspace, Ctrl+A, Enter of the field with the keyboard
    void endEmulation();
    Input* input() const;

    World& world_;
    ScreenSize points_{540, 960};
    ScreenSize pixels_{540, 960};
    glm::vec2 pointer_{0.0f};
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, std::int64_t> fingers_;
    std::int64_t nextFinger_ = firstFingerId;
    bool rightDrag_ = false;
    bool leftDown_ = false;
    // The emulated pinch: its centre, the fingers' current distance, the distance still to
    // travel, and frames since the wheel last turned.
    bool pinching_ = false;
    int pinchFrames_ = 0;
    int pinchIdle_ = 0;
    glm::vec2 pinchCentre_{0.0f};
    float pinchDistance_ = 0.0f;
    float pinchPending_ = 0.0f;
    bool quit_ = false;
};

}  // namespace engine
