/*
 * Translates SDL events into calls on the engine's Input and UI, with positions in screen pixels
 * and y running up. Real fingers and the left button are passed on as they are, while a
 * right-button drag and wheel steps are played as two emulated fingers. handle() takes one event
 * at a time and only adds wheel travel to pinchPending_; endEvents(), meant to run once a frame
 * after the events, pays it out as finger moves. leftDown_, rightDrag_ and pinching_ keep these
 * gestures from starting over one another, and endEmulation() lifts the emulated fingers.
 */
#include "platform/desktop/SdlInput.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UI.h"

namespace engine {

namespace {

constexpr int kPinchIdleFrames = 8;    // frames without a wheel step before the pinch lifts
constexpr float kPinchStepFrames = 4;  // a wheel step's travel is spread over this many frames
constexpr float kMinPinchDistance = 20.0f;

}  // namespace

Input* SdlInput::input() const { return world_.subsystem<Input>(); }

void SdlInput::setWindow(ScreenSize points, ScreenSize pixels) {
    points_ = points;
    pixels_ = pixels;
}

// With a window of 400 x 300 points and 800 x 600 pixels, point (10, 20) becomes (10.5 * 2, 600 -
// 20.5 * 2) = (21, 559). A side of 0 points uses scale 1 and so avoids dividing by zero.
glm::vec2 SdlInput::fromPoints(float x, float y) const {
    const float sx = points_.width > 0
                         ? static_cast<float>(pixels_.width) / static_cast<float>(points_.width)
                         : 1.0f;
    const float sy = points_.height > 0
                         ? static_cast<float>(pixels_.height) / static_cast<float>(points_.height)
                         : 1.0f;
    // The middle of the point's pixels; SDL's y runs down, the screen's up.
    return {(x + 0.5f) * sx, static_cast<float>(pixels_.height) - (y + 0.5f) * sy};
}

// SDL gives finger positions as fractions of the window with y down, so y = 0.25 in a height of
// 600 becomes 450.
glm::vec2 SdlInput::fromFraction(float x, float y) const {
    return {x * static_cast<float>(pixels_.width), (1.0f - y) * static_cast<float>(pixels_.height)};
}

bool SdlInput::handle(const SDL_Event& event) {
    // Modifiers are refreshed ahead of the switch, so Input already has them when the press itself
    // is passed on below.
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP ||
        event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)
        if (Input* in = input()) {
            const SDL_Keymod mod = SDL_GetModState();
            in->setHeldModifiers({(mod & KMOD_CTRL) != 0, (mod & KMOD_SHIFT) != 0,
                                  (mod & KMOD_ALT) != 0});
        }
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL is told not to turn touches into mouse events; should one come, skip it.
            if (event.button.which != SDL_TOUCH_MOUSEID) mouseButton(event.button);
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) mouseMotion(event.motion);
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) wheel(event.wheel);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(event.tfinger);
            break;
        case SDL_DROPFILE:
            if (event.drop.file) {
                if (Input* in = input()) in->dropFile(event.drop.file);
                // SDL leaves the dropped path to the receiver to free, which is done even when
                // there is no Input to take it.
                SDL_free(event.drop.file);
            }
            break;
        case SDL_TEXTINPUT:
            text(event.text.text);
            break;
        case SDL_KEYDOWN:
            // A held Backspace repeats; the field's other keys act once a press.
            if (event.key.keysym.sym == SDLK_BACKSPACE || !event.key.repeat)
                fieldKey(event.key.keysym);
            // Android's Back button or gesture (SDL's AC Back key).
            if (event.key.keysym.sym == SDLK_AC_BACK && event.key.repeat == 0) systemBack(world_);
            // The text field gets the key before Input does, and a repeat never reaches Input as a
            // key press.
            if (!event.key.repeat) key(event.key.keysym);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                if (Input* in = input()) in->mouseLeave();
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // A button released outside the window would never come back.
                endEmulation();
                leftDown_ = false;
                // With the entries gone, a finger held across the loss of focus is unknown to
                // finger(), so its later moves and release are ignored until it lands again.
                fingers_.clear();
                if (Input* in = input()) {
                    in->releaseAll();
                    in->setHeldModifiers({});  // their releases go to another window
                }
            }
            break;
        default:
            break;
    }
    return true;
}

void SdlInput::mouseButton(const SDL_MouseButtonEvent& e) {
    Input* in = input();
    if (!in) return;
    const glm::vec2 p = fromPoints(static_cast<float>(e.x), static_cast<float>(e.y));
    // Kept even when the press is then ignored: wheel() and endEmulation() work from the last
    // known position.
    pointer_ = p;
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    if (e.button == SDL_BUTTON_LEFT) {
        if (down && (rightDrag_ || pinching_)) return;  // one gesture at a time
        leftDown_ = down;
        in->mouseButton(down, p);
    } else if (e.button == SDL_BUTTON_RIGHT) {
        // The pointer is the midpoint, with a finger fingerSpread to each side of it. The distance
        // between them never changes during the drag, so it moves without zooming.
        const glm::vec2 half(fingerSpread, 0.0f);
        if (down && !rightDrag_ && !leftDown_ && !pinching_) {
            rightDrag_ = true;
            in->touchDown(rightDragIds[0], p - half);
            in->touchDown(rightDragIds[1], p + half);
        } else if (!down && rightDrag_) {
            rightDrag_ = false;
            in->touchUp(rightDragIds[0], p - half);
            in->touchUp(rightDragIds[1], p + half);
        }
    }
}

void SdlInput::mouseMotion(const SDL_MouseMotionEvent& e) {
    Input* in = input();
    if (!in) return;
    const glm::vec2 p = fromPoints(static_cast<float>(e.x), static_cast<float>(e.y));
    pointer_ = p;
    if (rightDrag_) {
        const glm::vec2 half(fingerSpread, 0.0f);
        in->touchMove(rightDragIds[0], p - half);
        in->touchMove(rightDragIds[1], p + half);
    } else {
        in->mouseMove(p);
    }
}

void SdlInput::wheel(const SDL_MouseWheelEvent& e) {
    Input* in = input();
    if (!in) return;
    // preciseY carries the fractions of a step that smooth wheels report; the whole steps in y
    // serve when it is 0. Flipped scrolling is then turned back, so one sign means one direction.
    float steps = e.preciseY != 0.0f ? e.preciseY : static_cast<float>(e.y);
    if (e.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
    if (steps == 0.0f) return;
    const UI* ui = world_.subsystem<UI>();
    // Over the UI or during a button gesture the steps go out as a plain wheel. A pinch already
    // under way gets none of them and lifts once idle.
    if ((ui && ui->pointerOverUI(pointer_)) || leftDown_ || rightDrag_) {
        in->wheel(steps);
        return;
    }
    if (!pinching_) {
        // The fingers land this frame; the camera only records them in a pinch's first frame.
        pinching_ = true;
        pinchFrames_ = 0;
        // The centre stays fixed for the whole pinch, so moving the mouse meanwhile does not drag
        // the fingers along.
        pinchCentre_ = pointer_;
        pinchDistance_ = 4.0f * fingerSpread;
        pinchPending_ = 0.0f;
        const glm::vec2 half(pinchDistance_ * 0.5f, 0.0f);
        in->touchDown(pinchIds[0], pinchCentre_ - half);
        in->touchDown(pinchIds[1], pinchCentre_ + half);
    }
    // Away from the user (positive) zooms in: the fingers spread.
    pinchPending_ += steps * pinchPerStep;
    pinchIdle_ = 0;
}

void SdlInput::endEvents() {
    Input* in = input();
    if (!in || !pinching_) return;
    if (++pinchFrames_ == 1) return;  // the landing frame
    if (pinchPending_ != 0.0f) {
        const float chunk = pinchPerStep / kPinchStepFrames;
        // One wheel step is paid out over four frames and three steps over twelve. A step the
        // other way cancels travel not yet paid.
        const float move = std::clamp(pinchPending_, -chunk, chunk);
        pinchPending_ -= move;
        // The travel is spent even when the distance is held at the minimum, so further steps
        // inwards do not pile up and delay the next spread.
        pinchDistance_ = std::max(kMinPinchDistance, pinchDistance_ + move);
        const glm::vec2 half(pinchDistance_ * 0.5f, 0.0f);
        in->touchMove(pinchIds[0], pinchCentre_ - half);
        in->touchMove(pinchIds[1], pinchCentre_ + half);
        return;
    }
    // Counts only frames with no travel left, and wheel() sets it back to 0, so steps with short
    // pauses between them stay one pinch.
    if (++pinchIdle_ >= kPinchIdleFrames) endEmulation();
}

void SdlInput::endEmulation() {
    Input* in = input();
    if (rightDrag_ && in) {
        const glm::vec2 half(fingerSpread, 0.0f);
        in->touchUp(rightDragIds[0], pointer_ - half);
        in->touchUp(rightDragIds[1], pointer_ + half);
    }
    // Cleared whether or not an Input was there to hear the release, so that no gesture stays open
    // and blocks the next one.
    rightDrag_ = false;
    if (pinching_ && in) {
        const glm::vec2 half(pinchDistance_ * 0.5f, 0.0f);
        in->touchUp(pinchIds[0], pinchCentre_ - half);
        in->touchUp(pinchIds[1], pinchCentre_ + half);
    }
    pinching_ = false;
    pinchPending_ = 0.0f;
}

void SdlInput::finger(const SDL_TouchFingerEvent& e) {
    Input* in = input();
    if (!in) return;
    const glm::vec2 p = fromFraction(e.x, e.y);
    const std::pair key{e.touchId, e.fingerId};
    auto it = fingers_.find(key);
    if (e.type == SDL_FINGERDOWN) {
        // Each landing takes a new number from nextFinger_, and the release drops the entry. A
        // second down for a finger still listed keeps its number.
        if (it == fingers_.end()) it = fingers_.emplace(key, nextFinger_++).first;
        in->touchDown(it->second, p);
    } else if (it != fingers_.end()) {
        if (e.type == SDL_FINGERMOTION) {
            in->touchMove(it->second, p);
        } else {
            in->touchUp(it->second, p);
            fingers_.erase(it);
        }
    }
}

namespace {

// SDL returns an empty name for a key it cannot name; that gives no chord, and key() and
// fieldKey() then do nothing. The modifiers are those stored with the event, not the state at the
// time of handling.
std::optional<KeyChord> chordOf(const SDL_Keysym& k) {
    const char* name = SDL_GetKeyName(k.sym);
    if (!name || !*name) return std::nullopt;
    KeyChord chord;
    chord.name = name;
    chord.ctrl = (k.mod & KMOD_CTRL) != 0;
    chord.shift = (k.mod & KMOD_SHIFT) != 0;
    chord.alt = (k.mod & KMOD_ALT) != 0;
    return chord;
}

}  // namespace

void SdlInput::key(const SDL_Keysym& k) {
    Input* in = input();
    auto chord = chordOf(k);
    if (in && chord) in->keyPress(std::move(*chord));
}

// Typed characters arrive here as text, after keyboard layout and input method have been applied,
// so key names are not turned into letters.
void SdlInput::text(const char* typed) {
    if (UI* ui = world_.subsystem<UI>()) ui->typeText(typed);
}

void SdlInput::fieldKey(const SDL_Keysym& k) {
    UI* ui = world_.subsystem<UI>();
    auto chord = chordOf(k);
    if (ui && chord) ui->fieldKey(*chord);
}

}  // namespace engine
