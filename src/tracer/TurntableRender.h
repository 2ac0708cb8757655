// An animation of the model turning one full circle about the vertical line through its
// middle, under a sun that stays where the camera has it: `frames` pictures in the tracer's
// quick shading (no noise, so frames differ only by the turn and the file stays small),
// rendered on worker threads (one frame each at a time), then written as a looping GIF.
// Frame k shows the model turned by 360 * k / frames degrees, so the last frame leads into
// the first as any frame into the next. Cancel and the destructor as ProgressiveRender's.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tracer/GifWriter.h"
#include "tracer/TraceScene.h"

namespace cw::tracer {

class TurntableRender {
public:
    // The view is framed to the model: it keeps `view`'s direction and looks at the middle of
    // the model's cells from as far as it needs to hold them whole as they turn. A side of
    // width x height pixels (square by default). threads 0: every core.
    TurntableRender(std::shared_ptr<const Scene> scene, const View& view, int frames, int side,
                    int threads = 0);
    ~TurntableRender();
    TurntableRender(const TurntableRender&) = delete;
    TurntableRender& operator=(const TurntableRender&) = delete;

    void cancel() { cancelled_ = true; }
    bool finished() const { return finished_; }
    // Every frame rendered and the file written.
    bool completed() const { return finished_ && !gif_.empty(); }
    int frames() const { return frameCount_; }
    int framesDone() const { return framesDone_; }
    int side() const { return side_; }
    int delayCentiseconds() const { return delay_; }
    std::uint64_t rays() const { return rays_; }
    void wait() const;

    // After completed(): the frames and the file. Before, empty.
    const std::vector<std::vector<std::uint8_t>>& pictures() const { return pictures_; }
    const std::vector<std::uint8_t>& gif() const { return gif_; }
    const std::string& error() const { return error_; }

    // The framed view of the first frame (public for tests).
    static View framed(const Scene& scene, const View& view, int side, glm::vec3& pivot);

private:
    void work();
    void renderFrame(int k, std::uint64_t& rays);

    std::shared_ptr<const Scene> scene_;
    View view_;
    glm::vec3 pivot_{0.0f};
    int frameCount_;
    int side_;
    int delay_;
    std::vector<std::vector<std::uint8_t>> pictures_;
    std::vector<std::uint8_t> gif_;
    std::string error_;

    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int> nextFrame_{0};
    std::atomic<int> framesDone_{0};
    std::atomic<std::uint64_t> rays_{0};
    mutable std::mutex mutex_;
    mutable std::condition_variable finishedChanged_;
    int exited_ = 0;
    int threadCount_ = 0;
    std::vector<std::thread> workers_;
};

}  // namespace cw::tracer
