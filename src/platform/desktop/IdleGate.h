// When the window's loop may sleep: after a frame with no event in it and nothing pending in
// the world (World::nextFrameDue later than now), a few more frames settle what the last
// event set going (a release is seen in the frame after it, a handler's change is drawn);
// then the loop sleeps, drawing nothing, until the next event or the world's due time.
#pragma once

namespace engine {

class IdleGate {
public:
    // Frames drawn after the last one that had input or pending work.
    static constexpr int kSettleFrames = 3;

    // After each frame: whether events came in it, and the world's next due time then.
    void frameDone(bool hadEvents, double due, double time);
    // Whether the loop sleeps before its next frame.
    bool idle() const { return settle_ == 0; }
    // How long it may sleep (seconds; +infinity: until an event), for a world at `time`.
    double waitSeconds(double time) const;
    // The step of the frame after a sleep of `elapsed` seconds: the real time that passed, and
    // at least up to the due time it woke for, so the timed thing due then runs in it; past
    // that, no more than `maxStep` (a suspended machine is not replayed as time).
    double stepAfterSleep(double elapsed, double time, double maxStep) const;

private:
    int settle_ = kSettleFrames;
    double due_ = 0.0;
};

}  // namespace engine
