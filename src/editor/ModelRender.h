// Pictures of the model for the snapshot panel: "Render", a path-traced still of the current
// view at the snapshot's size, refining on the panel while worker threads add samples, which
// takes the snapshot's place when done (so the panel's Save and Share act on it); and
// "Turntable", an animated GIF of the model turning a full circle, saved to the gallery when
// done and shared from the panel while it shows. One piece of work at a time; starting one
// cancels the other. The frame never waits for the workers (except wait(), for scripts).
// The preference "renderOutline" = 0 (the panel's outline switch) renders the blocks without
// the block texture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace engine {
class Texture;
class Text;
}  // namespace engine

namespace cw {

namespace tracer {
class ProgressiveRender;
class TurntableRender;
struct Scene;
struct View;
}  // namespace tracer

class VoxelManager;

class ModelRender : public engine::Cloneable<ModelRender> {
public:
    static constexpr int kSamples = 64;  // a pixel, for the panel's Render
    static constexpr const char* kOutlineKey = "renderOutline";
    static constexpr int kTurntableFrames = 48;  // for the panel's Turntable
    static constexpr int kTurntableSide = 540;   // pixels, at most the screen's shorter side
    static constexpr const char* kTurntableShareName = "turntable.gif";

    enum class State { Idle, Working, Done, Cancelled, Failed };
    enum class Kind { Render, Turntable };

    engine::Ref<VoxelManager> manager;    // scene
    engine::Ref<engine::Text> progress;   // scene: the panel's line that tells how far it got
    engine::ObjectRef progressBand;       // scene: the band behind it, shown with the first word
    engine::ObjectRef startControls;      // scene: Render and Turntable, hidden while working
    engine::ObjectRef cancelControl;      // scene: Cancel, shown while working
    engine::Ref<engine::Text> outlineCaption;  // scene: the outline switch's caption

    void onUpdate() override;
    bool hasUpdate() const override { return true; }
    void onDestroy() override;

    // The panel's controls (through VoxelManager's operations of the same names).
    void render();
    void turntable();
    void cancelRender();
    // Turns the block texture's outline in the next render or turntable on or off (the
    // preference kOutlineKey), and says which on the switch.
    void renderOutline();
    bool outline() const;
    void onStart() override;

    // A render of `samples` a pixel with `seed`; shows the snapshot panel.
    void startRender(int samples, std::uint64_t seed);
    // A turntable of `frames` pictures; shows the snapshot panel. When done it is saved to the
    // gallery (its permission asked as Save asks it) and the panel plays it.
    void startTurntable(int frames);
    // Blocks until the running work has finished, then takes its result on at once.
    void wait();

    // While the panel plays a finished turntable, its Save and Share act on the animation.
    bool showsAnimation() const;
    void saveAnimation();
    void shareAnimation();
    const std::vector<std::uint8_t>& animation() const { return gif_; }

    State state() const { return state_; }
    Kind kind() const { return kind_; }
    int done() const { return done_; }    // samples taken (render)
    int total() const { return total_; }  // samples asked for
    std::uint64_t seed() const { return seed_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& failure() const { return failure_; }
    // True while the work is running: the frame loop has something to draw.
    bool busy() const { return state_ == State::Working || showsAnimation(); }

    // The scene and view that a render of the editor's current view traces (public for tests).
    static std::shared_ptr<tracer::Scene> sceneOf(const VoxelManager& vm, bool outline);
    static tracer::View viewOf(const VoxelManager& vm, int width, int height);

private:
    void finishRender();
    void finishTurntable();
    void playAnimation();
    void startWork(Kind kind, int total);
    void begin();
    void fail(const std::string& why);
    void showSnapshot();
    void showPicture();
    void stopWork();
    void say(const std::string& text);
    void setWorking(bool working);

    std::shared_ptr<tracer::ProgressiveRender> job_;
    // Cancelled work whose workers are still finishing their rows: joined once they have.
    std::vector<std::shared_ptr<tracer::ProgressiveRender>> retiring_;
    std::shared_ptr<tracer::TurntableRender> turning_;
    std::vector<std::shared_ptr<tracer::TurntableRender>> retiringTurns_;
    // The finished turntable: its frames, its file, and how it plays on the panel.
    std::vector<std::vector<std::uint8_t>> frames_;
    std::vector<std::uint8_t> gif_;
    double frameSeconds_ = 0.05;
    double playStart_ = 0.0;
    int frameShown_ = -1;
    std::shared_ptr<engine::Texture> preview_;
    int shownSamples_ = 0;
    std::uint64_t snapshotRevision_ = 0;
    State state_ = State::Idle;
    Kind kind_ = Kind::Render;
    int done_ = 0;
    int total_ = 0;
    std::uint64_t seed_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string failure_;
};

}  // namespace cw
