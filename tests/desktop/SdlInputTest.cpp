// SDL events through the window's input translation: real fingers are touches with their
// own ids and positions in screen pixels (origin bottom-left), a lifted finger still counts
// in its release frame, touch-made mouse events are dropped, and the mouse emulates the
// two-finger gestures. Events go through SDL's own queue, as the window loop reads them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/desktop/DriverAllocations.h"
#include "platform/desktop/SdlInput.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UI.h"

namespace {

using engine::Input;
using engine::TouchPhase;

// Each test is a run of simulated frames: the static helpers build zeroed SDL events, frame()
// sends them through the queue into translate_, and the checks read the touches, pointer and text
// that come out. The translator and the Input subsystem share world_, so a test never calls
// Input's setters itself. State carries over from one frame to the next within a test, which is
// why the order of frame() calls matters and an empty frame() is a real step in time. The fixture
// uses a 540 x 960 pixel screen shown as 270 x 480 points, so one point is two pixels.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            const engine::DriverAllocations quiet;  // SDL's D-Bus link keeps its buffers
            // A fatal assertion only leaves SetUp, so the subsystems below are not added when SDL
            // fails to start.
            ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        }
        world_.screen() = {540, 960};
        input_ = &world_.addSubsystem<Input>();
        world_.addSubsystem<engine::UI>(world_);
        // A window of half the pixels in points, as on a high-density screen.
        translate_.setWindow({270, 480}, {540, 960});
    }
    // Quitting SDL after each test also discards whatever is still queued, so one test's events
    // cannot reach the next.
    void TearDown() override { SDL_Quit(); }

    // Coordinates are fractions of the window from its top left, as SDL reports fingers, not
    // points or pixels. The device matters only to tests in which two touch devices reuse one
    // finger id.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y,
                            SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Here x and y are window points from the top left. Passing SDL_TOUCH_MOUSEID as which marks
    // the event as one SDL made from a touch.
    static SDL_Event mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event motion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event wheel(int steps) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = steps;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        return e;
    }

    // One frame: the events pass through SDL's queue to the translation.
    void frame(std::vector<SDL_Event> events = {}) {
        // The new input frame has to open before any event is handled, because phases and deltas
        // are judged per frame.
        input_->beginFrame();
        for (SDL_Event& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        // The queue is drained completely, so nothing pushed for this frame spills into the next
        // one.
        for (SDL_Event e; SDL_PollEvent(&e);) translate_.handle(e);
        // This runs even when no event came. In an empty frame it is the fixture's only call to
        // the translator, and the wheel test depends on such frames to spread and lift its
        // emulated fingers.
        translate_.endEvents();
    }

    engine::World world_;
    Input* input_ = nullptr;
    // Declared after world_, which it refers to, so it is built later and destroyed earlier. It is
    // constructed before SetUp adds Input to the world.
    engine::SdlInput translate_{world_};
};

TEST_F(SdlInputTest, OneFingerIsATouchFromLandingToTheFrameAfterItsRelease) {
    frame({finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f)});
    ASSERT_EQ(input_->touchCount(), 1);
    // A copy, because the id has to be compared with the touch seen in the next frame.
    const engine::Touch first = input_->touch(0);
    EXPECT_EQ(first.phase, TouchPhase::Began);
    // x is 0.25 * 540 = 135. y is flipped to a bottom origin: (1 - 0.75) * 960 = 240.
    EXPECT_EQ(first.position, glm::vec2(135.0f, 240.0f));
    EXPECT_NE(first.id, Input::mouseTouchId);
    EXPECT_TRUE(input_->pressedThisFrame());
    EXPECT_EQ(input_->pointerPosition(), glm::vec2(135.0f, 240.0f));

    frame({finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f)});
    ASSERT_EQ(input_->touchCount(), 1);
    EXPECT_EQ(input_->touch(0).phase, TouchPhase::Moved);
    // The finger goes from (135, 240) to (270, 480), so the delta equals the first position by
    // coincidence of the numbers.
    EXPECT_EQ(input_->touch(0).deltaPosition, glm::vec2(135.0f, 240.0f));
    EXPECT_EQ(input_->touch(0).id, first.id);

    frame();
    EXPECT_EQ(input_->touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input_->touch(0).deltaPosition, glm::vec2(0.0f));

    frame({finger(SDL_FINGERUP, 7, 0.5f, 0.5f)});
    ASSERT_EQ(input_->touchCount(), 1) << "a lifted finger still counts in its release frame";
    EXPECT_EQ(input_->touch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input_->releasedThisFrame());
    EXPECT_FALSE(input_->held());

    frame();
    EXPECT_EQ(input_->touchCount(), 0);
}

TEST_F(SdlInputTest, TwoFingersKeepTheirOwnIdsAndTheFirstDrivesThePointer) {
    frame({finger(SDL_FINGERDOWN, 3, 0.1f, 0.9f), finger(SDL_FINGERDOWN, 4, 0.9f, 0.9f)});
    ASSERT_EQ(input_->touchCount(), 2);
    EXPECT_NE(input_->touch(0).id, input_->touch(1).id);
    EXPECT_EQ(input_->touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input_->touch(1).phase, TouchPhase::Began);

    frame({finger(SDL_FINGERMOTION, 4, 0.8f, 0.8f)});
    EXPECT_EQ(input_->touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input_->touch(1).phase, TouchPhase::Moved);
    // 0.9 to 0.8 of 540 is 486 to 432, and flipped y goes from 96 to 192. Tenths are not exact in
    // binary, hence the tolerance.
    EXPECT_NEAR(input_->touch(1).deltaPosition.x, -54.0f, 1e-3f);
    EXPECT_NEAR(input_->touch(1).deltaPosition.y, 96.0f, 1e-3f);
    // The pointer stays at 0.1 * 540 = 54, on the first finger, though only the second one moved.
    EXPECT_NEAR(input_->pointerPosition().x, 54.0f, 1e-3f);

    // The first lifts; the second stays down and does not take the pointer.
    frame({finger(SDL_FINGERUP, 3, 0.1f, 0.9f)});
    EXPECT_EQ(input_->touchCount(), 2);
    EXPECT_TRUE(input_->releasedThisFrame());
    frame();
    ASSERT_EQ(input_->touchCount(), 1);
    // Finger 4 is still down here, yet held() follows the pointer's finger alone.
    EXPECT_FALSE(input_->held());
    frame({finger(SDL_FINGERUP, 4, 0.8f, 0.8f)});
    frame();
    EXPECT_EQ(input_->touchCount(), 0);
}

TEST_F(SdlInputTest, TwoDevicesReportingTheSameFingerIdAreTwoTouches) {
    frame({finger(SDL_FINGERDOWN, 0, 0.1f, 0.9f, 1), finger(SDL_FINGERDOWN, 0, 0.9f, 0.1f, 2)});
    ASSERT_EQ(input_->touchCount(), 2);
    // Both ids are kept as values, since the index of a touch changes once an earlier one is
    // removed.
    const std::int64_t screen = input_->touch(0).id, pad = input_->touch(1).id;
    EXPECT_NE(screen, pad);

    // Each device's finger moves and lifts alone.
    frame({finger(SDL_FINGERMOTION, 0, 0.5f, 0.1f, 2)});
    EXPECT_EQ(input_->touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input_->touch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(input_->touch(1).position, glm::vec2(270.0f, 864.0f));
    frame({finger(SDL_FINGERUP, 0, 0.1f, 0.9f, 1)});
    frame();
    ASSERT_EQ(input_->touchCount(), 1);
    // The pad's touch has moved from index 1 to index 0, so only its id identifies it.
    EXPECT_EQ(input_->touch(0).id, pad);

    // The first device's finger 0 lands again while the other is still down: a new touch.
    frame({finger(SDL_FINGERDOWN, 0, 0.3f, 0.3f, 1)});
    ASSERT_EQ(input_->touchCount(), 2);
    EXPECT_NE(input_->touch(1).id, pad);
    EXPECT_NE(input_->touch(1).id, screen);
}

TEST_F(SdlInputTest, TouchMadeMouseEventsAreDropped) {
    // Point (135, 240) is the middle of the window, the same spot as the finger. If the mouse
    // event were let through, a second touch would be counted.
    frame({finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f),
           mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 135, 240, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(input_->touchCount(), 1);
    frame({finger(SDL_FINGERUP, 1, 0.5f, 0.5f),
           mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 135, 240, SDL_TOUCH_MOUSEID)});
    frame();
    EXPECT_EQ(input_->touchCount(), 0);
    EXPECT_FALSE(input_->held());
}

TEST_F(SdlInputTest, LeftButtonIsThePointerInScreenPixels) {
    // Point (10, 20) of a 270 x 480 point window is pixels 20..21 x 40..41 from the top.
    frame({mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20)});
    ASSERT_EQ(input_->touchCount(), 1);
    EXPECT_EQ(input_->touch(0).id, Input::mouseTouchId);
    // The point's centre is used: 10.5 * 2 = 21 from the left and 20.5 * 2 = 41 from the top.
    EXPECT_EQ(input_->pointerPosition(), glm::vec2(21.0f, 960.0f - 41.0f));
    frame({motion(20, 20)});
    EXPECT_EQ(input_->touch(0).deltaPosition, glm::vec2(20.0f, 0.0f));
    frame({mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 20)});
    EXPECT_TRUE(input_->releasedThisFrame());
}

TEST_F(SdlInputTest, RightDragIsTwoFingersMovingTogether) {
    frame({mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 135, 240)});
    ASSERT_EQ(input_->touchCount(), 2);
    frame({motion(145, 230)});
    ASSERT_EQ(input_->touchCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(input_->touch(i).phase, TouchPhase::Moved);
        // Ten points right and ten up make 20 pixels each; y is positive because the screen's
        // origin is at the bottom.
        EXPECT_EQ(input_->touch(i).deltaPosition, glm::vec2(20.0f, 20.0f));
    }
    EXPECT_FLOAT_EQ(input_->touch(1).position.x - input_->touch(0).position.x,
                    2.0f * translate_.fingerSpread);
    frame({mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 145, 230)});
    EXPECT_EQ(input_->touch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(input_->touchCount(), 0);
}

TEST_F(SdlInputTest, WheelOverTheViewIsAPinchThatLandsFirstThenSpreads) {
    // The wheel helper sets no position, so this motion first places the pointer over the middle
    // of the view.
    frame({motion(135, 240)});
    frame({wheel(1)});
    ASSERT_EQ(input_->touchCount(), 2) << "the fingers land in the wheel's frame";
    EXPECT_EQ(input_->touch(0).phase, TouchPhase::Began);
    const float start = input_->touch(1).position.x - input_->touch(0).position.x;
    float spread = start;
    int frames = 0;
    // The count is tested first, so touch(0) is read only while both fingers exist. The limit of
    // 60 keeps a pinch that never ends from hanging the test.
    while (input_->touchCount() == 2 && input_->touch(0).phase != TouchPhase::Ended &&
           frames < 60) {
        frame();
        ++frames;
        if (input_->touch(0).phase == TouchPhase::Moved) {
            const float now = input_->touch(1).position.x - input_->touch(0).position.x;
            // The gap must grow in every moving frame; the total is checked after the loop.
            EXPECT_GT(now, spread);
            spread = now;
        }
    }
    EXPECT_FLOAT_EQ(spread - start, translate_.pinchPerStep);
    EXPECT_LT(frames, 60) << "the emulated fingers never lift";
    frame();
    EXPECT_EQ(input_->touchCount(), 0);
    EXPECT_EQ(input_->wheelDelta(), 0.0f);
}

TEST_F(SdlInputTest, TypingGoesToTheSelectedTextInputOnly) {
    engine::GameObject& canvas = world_.create("canvas");
    canvas.addComponent<engine::Canvas>();
    engine::GameObject& field = world_.create("inputField", &canvas);
    auto& input = field.addComponent<engine::TextInput>();
    auto typed = [](const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event's text is a fixed-size array, so the copy is bounded and always terminated.
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        return e;
    };
    SDL_Event backspace{};
    backspace.type = SDL_KEYDOWN;
    backspace.key.keysym.sym = SDLK_BACKSPACE;

    frame({typed("lost")});
    EXPECT_EQ(input.text(), "") << "nothing is selected";
    world_.get<engine::UI>().select(field);
    // The three events are handled in queue order: "Tow", then "ér", then one character removed.
    // In the literal, r is not a hex digit and so ends the \xA9 escape; a letter from a to f would
    // be taken into it.
    frame({typed("Tow"), typed("\xC3\xA9r"), backspace});
    EXPECT_EQ(input.text(), "Tow\xC3\xA9");
    // é is the two bytes C3 A9. Removing just one would leave a broken sequence instead of "Tow".
    frame({backspace});
    EXPECT_EQ(input.text(), "Tow") << "backspace takes a whole UTF-8 character";
}

}  // namespace
