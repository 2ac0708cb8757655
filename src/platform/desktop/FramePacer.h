// Paces the window's frames without spinning: at most one frame per `minFrame` seconds (60 a
// second). Where the swap waits for the display's refresh (vsync), a frame already takes a
// refresh and nothing is added; where it does not (Xvfb, a driver without swap control), the
// rest of the frame is slept away in one wait. Times are seconds on a monotonic clock.
#pragma once

namespace engine {

class FramePacer {
public:
    static constexpr double kMinFrame = 1.0 / 60.0;
    // A stall (a dragged window, a breakpoint, the app in the background) is not replayed as
    // time: the step after it is at most this long.
    static constexpr double kMaxStep = 0.25;

    explicit FramePacer(double start) : last_(start) {}

    // After the frame was presented: how long to sleep before the next one (0 when the
    // display's refresh already took the time).
    double restOfFrame(double now) const;
    // The next frame starts at `now`: the time step it advances the world by.
    double startFrame(double now);

private:
    double last_;
};

}  // namespace engine
