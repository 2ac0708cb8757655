#include "tracer/TurntableRender.h"

#include <algorithm>

#include "tracer/WorkerPriority.h"
#include <cmath>

#include "tracer/PathTracer.h"

namespace cw::tracer {

namespace {

// How far apart (linear light, any channel) two neighbours are to count as an edge.
constexpr float kEdge = 0.03f;

}  // namespace

View TurntableRender::framed(const Scene& scene, const View& view, int side, glm::vec3& pivot) {
    View v = view;
    v.width = side;
    v.height = side;
    // A square that keeps the narrower of the view's spreads.
    v.tanX = v.tanY = std::max(1e-3f, std::min(view.tanX, view.tanY));
    const VoxelVolume& cells = scene.volume;
    glm::vec3 lo(0.0f), hi(1.0f);
    if (!cells.empty()) {
        lo = glm::vec3(cells.lo());
        hi = lo + glm::vec3(cells.size());
    }
    pivot = (lo + hi) * 0.5f;
    // The turn sweeps a cylinder about the vertical line; its bounding sphere holds it whole.
    const glm::vec3 half = (hi - lo) * 0.5f;
    const float radius = std::sqrt(half.x * half.x + half.z * half.z + half.y * half.y) + 0.5f;
    const float sinHalf = v.tanX / std::sqrt(1.0f + v.tanX * v.tanX);
    const float distance = radius / sinHalf * 1.05f;
    v.origin = pivot - v.forward * distance;
    return v;
}

TurntableRender::TurntableRender(std::shared_ptr<const Scene> scene, const View& view,
                                 int frames, int side, int threads)
    : scene_(std::move(scene)),
      frameCount_(std::max(1, frames)),
      side_(std::max(1, side)),
      // A full turn in about three seconds, at least 2/100 s a frame (viewers slow faster ones).
      delay_(std::clamp(static_cast<int>(std::lround(300.0 / std::max(1, frames))), 2, 100)) {
    view_ = framed(*scene_, view, side_, pivot_);
    pictures_.resize(static_cast<std::size_t>(frameCount_));
    if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::min(threads, frameCount_);
    threadCount_ = threads;
    workers_.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
}

TurntableRender::~TurntableRender() {
    cancelled_ = true;
    for (std::thread& t : workers_) t.join();
}

void TurntableRender::wait() const {
    std::unique_lock lock(mutex_);
    finishedChanged_.wait(lock, [this] { return finished_.load(); });
}

void TurntableRender::renderFrame(int k, std::uint64_t& rays) {
    // Turning the camera and the sun one way about the model shows the model turned the other.
    const float degrees = -360.0f * static_cast<float>(k) / static_cast<float>(frameCount_);
    const View v = turnedView(view_, pivot_, degrees);
    const PathTracer tracer(*scene_, turnedLight(scene_->light, degrees));
    const std::size_t n = static_cast<std::size_t>(side_) * side_;
    std::vector<float> linear(n * 3);
    float* out = linear.data();
    for (int y = 0; y < side_ && !cancelled_; ++y)
        for (int x = 0; x < side_; ++x, out += 3) {
            const glm::vec3 c = tracer.quick(v, x + 0.5f, y + 0.5f, rays);
            out[0] = c.r, out[1] = c.g, out[2] = c.b;
        }
    // Edges (a pixel unlike its right or lower neighbour) get four samples instead of one, so
    // the outline of the turning model does not crawl; flat parts keep their single sample.
    std::vector<std::uint8_t> edge(n, 0);
    auto unlike = [&](std::size_t a, std::size_t b) {
        float d = 0.0f;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(linear[a * 3 + c] - linear[b * 3 + c]));
        return d > kEdge;
    };
    for (int y = 0; y < side_; ++y)
        for (int x = 0; x < side_; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * side_ + x;
            if (x + 1 < side_ && unlike(i, i + 1)) edge[i] = edge[i + 1] = 1;
            if (y + 1 < side_ && unlike(i, i + side_)) edge[i] = edge[i + side_] = 1;
        }
    static constexpr float kOffsets[4][2] = {{0.25f, 0.25f}, {0.75f, 0.25f}, {0.25f, 0.75f}, {0.75f, 0.75f}};
    for (int y = 0; y < side_ && !cancelled_; ++y)
        for (int x = 0; x < side_; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * side_ + x;
            if (!edge[i]) continue;
            glm::vec3 sum(0.0f);
            for (const auto& o : kOffsets) sum += tracer.quick(v, x + o[0], y + o[1], rays);
            sum *= 0.25f;
            linear[i * 3] = sum.r, linear[i * 3 + 1] = sum.g, linear[i * 3 + 2] = sum.b;
        }
    auto& picture = pictures_[static_cast<std::size_t>(k)];
    picture.resize(linear.size());
    PathTracer::toDisplay(linear.data(), linear.size() / 3, 1.0f, picture.data());
}

void TurntableRender::work() {
    lowerThisThreadsPriority();
    std::uint64_t rays = 0;
    for (;;) {
        const int k = nextFrame_.fetch_add(1);
        if (k >= frameCount_ || cancelled_) break;
        renderFrame(k, rays);
        if (!cancelled_) ++framesDone_;
    }
    rays_ += rays;
    std::unique_lock lock(mutex_);
    if (++exited_ < threadCount_) return;
    // The last worker out writes the file (the others have left, so it reads every frame).
    lock.unlock();
    if (!cancelled_ && framesDone_ == frameCount_) {
        GifFrames gf;
        gf.width = gf.height = side_;
        gf.delayCentiseconds = delay_;
        gf.rgb = pictures_;
        gif_ = encodeAnimatedGif(gf, &error_);
    }
    lock.lock();
    finished_ = true;
    finishedChanged_.notify_all();
}

}  // namespace cw::tracer
