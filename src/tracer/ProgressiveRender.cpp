/*
 * Runs a fixed set of threads through passes over one shared sum of samples. In a pass each worker
 * claims rows from a counter until none are left; the last to finish converts the sum to a
 * picture, publishes it and opens the next pass, while the others wait on passChanged_. passMutex_
 * guards the pass's numbers, pictureMutex_ the published picture and the count of workers that
 * have left.
 */
#include "tracer/ProgressiveRender.h"

#include <algorithm>

#include "tracer/WorkerPriority.h"

namespace cw::tracer {

namespace {

// Passes grow from one sample a pixel to eight: the first pictures come at once, and later
// ones cost the publishing less often.
int passSamples(int pass) { return std::min(8, 1 << std::min(pass / 2, 3)); }

}  // namespace

ProgressiveRender::ProgressiveRender(std::shared_ptr<const Scene> scene, View view, int samples,
                                     std::uint64_t seed, int threads)
    : scene_(std::move(scene)),
      tracer_(*scene_),
      view_(view),
      samples_(std::max(1, samples)),
      seed_(seed),
      sum_(static_cast<std::size_t>(std::max(0, view.width)) *
               static_cast<std::size_t>(std::max(0, view.height)) * 3,
           0.0f) {
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (view_.width <= 0 || view_.height <= 0) {
        // No worker starts for an empty image, so finished_ is set here; otherwise wait() would
        // never return.
        finished_ = true;
        return;
    }
    // The pass's numbers must be in place before the first thread starts, since workers read them
    // at once.
    threadCount_ = threads;
    working_ = threads;
    passCount_ = std::min(samples_, passSamples(0));
    workers_.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
}

ProgressiveRender::~ProgressiveRender() {
    cancelled_ = true;
    for (std::thread& t : workers_) t.join();
}

std::shared_ptr<const Picture> ProgressiveRender::latest() const {
    std::unique_lock lock(pictureMutex_, std::try_to_lock);
    if (!lock.owns_lock()) return nullptr;
    return picture_;
}

void ProgressiveRender::wait() const {
    std::unique_lock lock(pictureMutex_);
    finishedChanged_.wait(lock, [this] { return finished_.load(); });
}

void ProgressiveRender::work() {
    lowerThisThreadsPriority();
    int myPass = 0;
    const int w = view_.width;
    for (;;) {
        int first = 0, count = 0;
        {
            std::unique_lock lock(passMutex_);
            passChanged_.wait(lock, [&] { return stop_ || pass_ == myPass; });
            if (stop_) break;
            first = passFirst_;
            count = passCount_;
        }
        std::uint64_t rays = 0;
        while (!cancelled_) {
            // Each row goes to exactly one worker in a pass, so sum_ is written without a lock.
            const int row = nextRow_.fetch_add(1);
            if (row >= view_.height) break;
            float* out = sum_.data() + static_cast<std::size_t>(row) * w * 3;
            for (int x = 0; x < w; ++x, out += 3)
                for (int k = first; k < first + count; ++k) {
                    const glm::vec3 c =
                        tracer_.sample(view_, x, row, seed_, static_cast<std::uint32_t>(k), rays);
                    out[0] += c.r;
                    out[1] += c.g;
                    out[2] += c.b;
                }
        }
        rays_ += rays;
        ++myPass;
        std::unique_lock lock(passMutex_);
        // passDone() runs with passMutex_ held and all workers through with their rows, so it may
        // read sum_ and reset the pass.
        if (--working_ == 0) {
            passDone();
            passChanged_.notify_all();
        }
    }
    std::lock_guard lock(pictureMutex_);
    // finished_ changes under the mutex that wait() checks it with, so the wake-up cannot be
    // missed.
    if (++exited_ == threadCount_) {
        finished_ = true;
        finishedChanged_.notify_all();
    }
}

void ProgressiveRender::passDone() {
    // A cancelled pass may lack rows, so its sum is not published.
    if (!cancelled_) {
        const int done = passFirst_ + passCount_;
        auto picture = std::make_shared<Picture>();
        picture->width = view_.width;
        picture->height = view_.height;
        picture->samples = done;
        picture->rgb.resize(sum_.size());
        PathTracer::toDisplay(sum_.data(), sum_.size() / 3, 1.0f / static_cast<float>(done),
                              picture->rgb.data());
        {
            // The conversion is already done; only the pointer changes under the lock, which keeps
            // latest() from often finding it taken.
            std::lock_guard lock(pictureMutex_);
            picture_ = std::move(picture);
        }
        samplesDone_ = done;
    }
    if (cancelled_ || samplesDone_ >= samples_) {
        stop_ = true;
        return;
    }
    ++pass_;
    passFirst_ = samplesDone_;
    // The last pass is cut to what remains: 7 samples run as 1, 1, 2, 2, 1.
    passCount_ = std::min(samples_ - samplesDone_, passSamples(pass_));
    nextRow_ = 0;
    working_ = threadCount_;
}

}  // namespace cw::tracer
