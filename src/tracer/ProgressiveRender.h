// A picture that refines while it is looked at: worker threads add samples to every pixel in
// passes, and after each pass the picture so far is published for the frame to show. The
// frame never waits for the workers: latest() hands over the newest picture without blocking.
// Pixel p's sample k depends only on the scene, the seed, p and k, so a seed gives the same
// picture on any number of threads. Cancel stops the workers at their next row; the
// destructor cancels and joins them (a row's time at most).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tracer/PathTracer.h"
#include "tracer/TraceScene.h"

namespace cw::tracer {

struct Picture {
    int width = 0;
    int height = 0;
    int samples = 0;                // samples a pixel in it
    std::vector<std::uint8_t> rgb;  // width * height * 3 bytes, rows top-down
};

class ProgressiveRender {
public:
    // threads 0: every core. samples at least 1.
    ProgressiveRender(std::shared_ptr<const Scene> scene, View view, int samples,
                      std::uint64_t seed, int threads = 0);
    ~ProgressiveRender();
    ProgressiveRender(const ProgressiveRender&) = delete;
    ProgressiveRender& operator=(const ProgressiveRender&) = delete;

    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }
    // The workers have stopped: every sample taken, or cancelled.
    bool finished() const { return finished_; }
    bool completed() const { return finished_ && samplesDone_ == samples_; }
    int samples() const { return samples_; }
    int samplesDone() const { return samplesDone_; }
    std::uint64_t seed() const { return seed_; }
    int width() const { return view_.width; }
    int height() const { return view_.height; }
    // Rays cast so far (primary, bounce and shadow rays).
    std::uint64_t rays() const { return rays_; }
    int threads() const { return threadCount_; }

    // The newest picture (null before the first pass). Never blocks: while a pass is being
    // published it gives null, and the caller keeps what it had.
    std::shared_ptr<const Picture> latest() const;
    // Blocks until finished() (scripts, tests and benchmarks).
    void wait() const;

private:
    void work();
    void passDone();  // the last worker of a pass: publish, then set up the next one

    std::shared_ptr<const Scene> scene_;
    PathTracer tracer_;
    View view_;
    int samples_;
    std::uint64_t seed_;
    std::vector<float> sum_;

    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    std::atomic<int> samplesDone_{0};
    std::atomic<std::uint64_t> rays_{0};

    // The running pass: samples [passFirst_, passFirst_ + passCount_) of every row; rows are
    // taken one at a time; the last worker to finish its rows ends the pass.
    std::mutex passMutex_;
    std::condition_variable passChanged_;
    int pass_ = 0;
    int passFirst_ = 0;
    int passCount_ = 1;
    std::atomic<int> nextRow_{0};
    int working_ = 0;
    bool stop_ = false;

    mutable std::mutex pictureMutex_;
    mutable std::condition_variable finishedChanged_;
    std::shared_ptr<const Picture> picture_;
    int exited_ = 0;
    int threadCount_ = 0;

    std::vector<std::thread> workers_;
};

}  // namespace cw::tracer
