/*
 * Gathers touch, mouse, wheel and file drop events into the state of one frame. beginFrame()
 * clears what lasts a single frame, so touch and mouse events must be fed after it and before the
 * frame reads them. The mouse button is stored as a touch with its own id. One touch at a time
 * drives the pointer: the one that goes down while none is held, until it lifts.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

void Input::beginFrame() {
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    pressed_ = false;
    released_ = false;
    wheel_ = 0.0f;
    // Files dropped since the last call show for this one frame; later drops wait for the next.
    drops_ = std::move(pendingDrops_);
    pendingDrops_.clear();
    keys_.clear();
}

Touch* Input::find(std::int64_t id) {
    // An id can come back in the frame it lifted; the live one is the later entry.
    for (auto it = touches_.rbegin(); it != touches_.rend(); ++it)
        if (it->id == id && it->phase != TouchPhase::Ended) return &*it;
    return nullptr;
}

bool Input::realTouchDown() const {
    return std::any_of(touches_.begin(), touches_.end(), [this](const Touch& t) {
        return t.phase != TouchPhase::Ended && !(mouseDown_ && t.id == mouseTouchId);
    });
}

void Input::touchDown(std::int64_t id, glm::vec2 pixel) {
    if (find(id)) {
        // A second press of an id that is still down counts as a move, which keeps one live entry
        // per id.
        touchMove(id, pixel);
        return;
    }
    touches_.push_back(Touch{id, pixel, glm::vec2(0.0f), TouchPhase::Began});
    if (id != mouseTouchId || !mouseDown_) hover_ = false;
    if (!held_) {
        held_ = true;
        pressed_ = true;
        pointerTouch_ = id;
        pointer_ = pixel;
    }
}

void Input::touchMove(std::int64_t id, glm::vec2 pixel) {
    Touch* t = find(id);
    if (!t) return;
    if (pixel != t->position) {
        // Moves within a frame add up: from 10 to 14 to 20 gives 10. A touch that moves in its
        // first frame stays Began, so its start isn't lost.
        t->deltaPosition += pixel - t->position;
        t->position = pixel;
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    }
    if (held_ && pointerTouch_ == id) pointer_ = pixel;
}

void Input::touchUp(std::int64_t id, glm::vec2 pixel) {
    Touch* t = find(id);
    if (!t) return;
    touchMove(id, pixel);
    t->phase = TouchPhase::Ended;
    if (held_ && pointerTouch_ == id) {
        held_ = false;
        released_ = true;
    }
}

void Input::mouseButton(bool down, glm::vec2 pixel) {
    if (down) {
        // With a finger down the mouse press is dropped, and as mouseDown_ stays false, its
        // release is dropped too.
        if (mouseDown_ || realTouchDown()) return;
        // Set first, because touchDown() clears hover_ unless it finds mouseDown_ already true.
        mouseDown_ = true;
        touchDown(mouseTouchId, pixel);
    } else if (mouseDown_) {
        mouseDown_ = false;
        touchUp(mouseTouchId, pixel);
        hover_ = true;  // the mouse is still there
    }
}

void Input::mouseMove(glm::vec2 pixel) {
    if (mouseDown_) {
        touchMove(mouseTouchId, pixel);
    } else if (!held_) {
        pointer_ = pixel;
        hover_ = true;
    }
}

void Input::wheel(float steps) { wheel_ += steps; }

void Input::releaseAll() {
    // With this cleared, a button release that arrives later is ignored.
    mouseDown_ = false;
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        Touch& t = touches_[i];
        if (t.phase == TouchPhase::Ended) continue;
        t.phase = TouchPhase::Ended;
        if (held_ && pointerTouch_ == t.id) {
            held_ = false;
            released_ = true;
        }
    }
}

const Touch& Input::touch(int i) const {
    if (i < 0 || i >= touchCount())
        throw std::out_of_range("Input::touch(): " + std::to_string(touchCount()) +
                                " touches, no touch " + std::to_string(i));
    return touches_[static_cast<std::size_t>(i)];
}

void Input::dropFile(std::string path) { pendingDrops_.push_back(std::move(path)); }

}  // namespace engine
