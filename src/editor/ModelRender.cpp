/*
 * Builds a tracer scene and view from the voxel model, hands them to a background job and takes
 * the job's pictures on from onUpdate. Both kinds of work pass through startWork, which stops what
 * runs and resets the progress, then create their job and call begin; an exception on the way goes
 * to fail instead. From there state_ steers each frame: Working polls the job, and Done keeps a
 * turntable playing. The snapshot texture's revision, noted in begin, tells later frames whether a
 * newer snapshot has replaced the one the work started from.
 */
#include "editor/ModelRender.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "capture/LocalTime.h"
#include "capture/Sharing.h"
#include "capture/ToastOne.h"
#include "editor/PictureFit.h"
#include "editor/VoxelManager.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/services/GallerySaver.h"
#include "platform/store/Storage.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "tracer/ProgressiveRender.h"
#include "tracer/TraceScene.h"
#include "tracer/TurntableRender.h"

namespace cw {

using engine::GameObject;

namespace {

constexpr const char* kAlbum = "Cubewright";
constexpr float kToastSeconds = 1.5f;

// The sun in the world, high on the left and a little behind the camera of the default
// view, so the shadows fall to the right and away from the viewer, where that view sees them.
const glm::vec3 kToSun = glm::normalize(glm::vec3(-0.55f, 0.8f, -0.4f));
// The model root's frame to the tracer's lattice frame: a cell's centre (x + 0.5, y, z + 0.5)
// becomes (x + 0.5, y + 0.5, z + 0.5), and the grid's plane (y = -0.5) the ground y = 0.
const glm::vec3 kToLattice{0.0f, 0.5f, 0.0f};

// The group's material wins over the editor's colour list; a group with neither is traced opaque
// white.
engine::Color groupColour(const VoxelManager& vm, const ModelBlocks& blocks, std::size_t index) {
    if (const engine::Material* m = blocks.material(index)) return m->color();
    return index < vm.colorList.size() ? vm.colorList[index] : engine::Color{1, 1, 1, 1};
}

// The factors act from right to left: scale first, then rotation, then translation.
glm::mat4 matrixOf(const BlockPose& p) {
    return glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(p.rotation) *
           glm::scale(glm::mat4(1.0f), p.scale);
}

}  // namespace

// The scene holds values read here and no pointer into the model, so edits made while the workers
// run do not reach the picture. Without a model root it has no cells and the light keeps its world
// directions.
std::shared_ptr<tracer::Scene> ModelRender::sceneOf(const VoxelManager& vm, bool outline) {
    auto scene = std::make_shared<tracer::Scene>();
    std::vector<tracer::VoxelVolume::Cell> cells;
    const GameObject* root = vm.character.get();
    glm::mat3 toLattice(1.0f);
    if (root) {
        const glm::mat4 toRoot = root->transform().worldToLocal();
        toLattice = glm::mat3(toRoot);
        const auto model = vm.blocks();
        for (std::size_t index = 0; index < model.groupCount(); ++index) {
            // Surface numbers are 16 bits wide and count from 1, so the 65535th group is the last
            // that fits; the groups after it are left out of the picture.
            if (scene->surfaces.size() >= 65535) break;
            const engine::Color c = groupColour(vm, model, index);
            scene->surfaces.push_back({{c.r, c.g, c.b}, c.a});
            // Read after the push_back, so the first group gets number 1, not 0.
            const auto surface = static_cast<std::uint16_t>(scene->surfaces.size());
            // Block positions in the model root's frame: the group's pose over the block's.
            const glm::mat4 group = matrixOf(model.groupPose(index));
            model.forEach(index, [&](const BlockItem& b) {
                // Only the block's position counts here, not its own turn or scale. A block at
                // (2.5, 0, -0.5) in an unmoved group becomes (2.5, 0.5, -0.5) and lands in cell
                // (2, 0, -1); floor is needed because a plain cast would take -0.5 to 0.
                const glm::vec3 p =
                    glm::vec3(group * glm::vec4(b.pose.position, 1.0f)) + kToLattice;
                cells.push_back({glm::ivec3(glm::floor(p)), surface});
            });
        }
    }
    scene->volume = tracer::VoxelVolume(cells);
    // The tracer works in the model root's frame, so the world's up and sun are turned into it;
    // otherwise the shadows would turn along with the model. The 3x3 matrix leaves out the root's
    // position, and normalising takes out its scale.
    scene->light.up = glm::normalize(toLattice * glm::vec3(0.0f, 1.0f, 0.0f));
    scene->light.toSun = glm::normalize(toLattice * kToSun);
    const engine::Texture* tex = vm.colorMaterial ? vm.colorMaterial->mainTexture().get() : nullptr;
    // Without a readable texture, or with the outline off, the scene's texture is left as
    // constructed. Texels go in row by row: in a texture 16 wide, pixel (3, 2) has index 2 * 16 +
    // 3 = 35.
    if (outline && tex && tex->readable() && tex->width() > 0 && tex->height() > 0) {
        scene->texture.width = tex->width();
        scene->texture.height = tex->height();
        scene->texture.texels.reserve(static_cast<std::size_t>(tex->width()) * tex->height());
        for (int y = 0; y < tex->height(); ++y)
            for (int x = 0; x < tex->width(); ++x) {
                const engine::Color c = tex->getPixel(x, y);
                scene->texture.texels.emplace_back(c.r, c.g, c.b);
            }
    }
    return scene;
}

// Width and height are set before the checks, so with no camera or model root, or with an empty
// size, the caller gets a view that carries the size alone.
tracer::View ModelRender::viewOf(const VoxelManager& vm, int width, int height) {
    tracer::View v;
    v.width = width;
    v.height = height;
    engine::World& w = vm.world();
    const engine::Camera* cam = engine::Camera::main(w);
    const GameObject* root = vm.character.get();
    if (!cam || !root || width <= 0 || height <= 0) return v;
    const engine::ScreenSize screen{width, height};
    const engine::Transform& t = cam->transform();
    const glm::vec3 fwd = t.forward(), right = t.right(), up = t.up();
    // The camera's own rays through the middle of the right and top edges give its spread.
    const glm::vec3 top = cam->screenPointToRay({width * 0.5f, static_cast<float>(height)}, screen).direction;
    const glm::vec3 side = cam->screenPointToRay({static_cast<float>(width), height * 0.5f}, screen).direction;
    // The tangent of half the view's height angle, and below of half its width angle. A top ray
    // with 0.5 along up and 0.866 along forward gives 0.577, which is 30 degrees. Being a ratio,
    // it does not depend on the ray's length.
    v.tanY = glm::dot(top, up) / glm::dot(top, fwd);
    v.tanX = glm::dot(side, right) / glm::dot(side, fwd);
    const glm::mat4 toRoot = root->transform().worldToLocal();
    const glm::mat3 dir(toRoot);
    // A position needs the whole matrix and the half-cell lift that sceneOf gives the blocks; the
    // directions below take the 3x3 part alone.
    v.origin = glm::vec3(toRoot * glm::vec4(t.position(), 1.0f)) + kToLattice;
    v.forward = glm::normalize(dir * fwd);
    v.right = glm::normalize(dir * right);
    v.up = glm::normalize(dir * up);
    return v;
}

void ModelRender::render() { startRender(kSamples, 1); }

// On unless the preference holds 0: a missing storage or a preference never written both count as
// on.
bool ModelRender::outline() const {
    const auto* storage = world().subsystem<engine::Storage>();
    return !storage || storage->prefs().getInt(kOutlineKey, 1) != 0;
}

// Writes the opposite of the current setting, then uses onStart to refresh the caption. A running
// job keeps the scene it was given, so the switch shows from the next start.
void ModelRender::renderOutline() {
    world().get<engine::Storage>().prefs().setInt(kOutlineKey, outline() ? 0 : 1);
    onStart();
}

void ModelRender::onStart() {
    if (engine::Text* t = outlineCaption.get()) t->setText(outline() ? "Outline: on" : "Outline: off");
}

void ModelRender::turntable() { startTurntable(kTurntableFrames); }

// Must run before the job is made: the callers pass total_ on to it, raised to 1 if less was asked
// for, and fail picks its words by kind_. Clearing frames_ also ends the playing of an earlier
// turntable.
void ModelRender::startWork(Kind kind, int total) {
    stopWork();
    kind_ = kind;
    total_ = std::max(1, total);
    done_ = 0;
    shownSamples_ = 0;
    failure_.clear();
    frames_.clear();
    gif_.clear();
    frameShown_ = -1;
}

// The screen size is read once, and the job, preview_ and the final snapshot all use width_ and
// height_, so a window resized midway does not mix sizes.
void ModelRender::startRender(int samples, std::uint64_t seed) {
    VoxelManager& vm = *manager;
    startWork(Kind::Render, samples);
    const engine::ScreenSize screen = world().screen();
    seed_ = seed;
    width_ = screen.width;
    height_ = screen.height;
    try {
        job_ = std::make_shared<tracer::ProgressiveRender>(sceneOf(vm, outline()),
                                                           viewOf(vm, width_, height_), total_, seed);
    } catch (const std::exception& e) {
        // The exception came before the assignment, so job_ is still null and begin is never
        // reached.
        return fail(e.what());
    }
    if (!preview_ || preview_->width() != width_ || preview_->height() != height_)
        preview_ = std::make_shared<engine::Texture>(width_, height_, engine::PixelFormat::RGB8);
    begin();
    say("Rendering 0 / " + std::to_string(total_));
}

void ModelRender::startTurntable(int frames) {
    VoxelManager& vm = *manager;
    startWork(Kind::Turntable, frames);
    const engine::ScreenSize screen = world().screen();
    // The pictures are square: a 1080 by 1920 screen gives a side of 540, a 400 by 800 one gives
    // 400. The outer max keeps it at least 1.
    const int side = std::max(1, std::min({kTurntableSide, screen.width, screen.height}));
    seed_ = 0;
    width_ = height_ = side;
    try {
        turning_ = std::make_shared<tracer::TurntableRender>(
            sceneOf(vm, outline()), viewOf(vm, screen.width, screen.height), total_, side);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    begin();
    say("Turntable 0 / " + std::to_string(total_) + " frames");
}

// Called once the job exists, since onUpdate polls it as soon as state_ is Working. Revision 0
// stands in when there is no snapshot texture.
void ModelRender::begin() {
    VoxelManager& vm = *manager;
    state_ = State::Working;
    snapshotRevision_ = vm.texture ? vm.texture->revision() : 0;
    vm.screenshotPanel->setActive(true);
    setWorking(true);
}

// Puts the snapshot back on the panel, as a render may already have shown part of its picture
// there.
void ModelRender::fail(const std::string& why) {
    state_ = State::Failed;
    failure_ = why;
    setWorking(false);
    world().log().write("ModelRender on '" + gameObject().name() + "': " + failure_);
    say(kind_ == Kind::Render ? "Could not render the model" : "Could not make the turntable");
    showSnapshot();
}

void ModelRender::showSnapshot() {
    VoxelManager& vm = *manager;
    if (vm.eye && vm.texture) {
        vm.eye->sprite = vm.texture;
        fitToFrame(*vm.eye, *vm.texture);
    }
}

// Acts on running work alone, so a late call cannot turn a finished or failed result into a
// cancelled one.
void ModelRender::cancelRender() {
    if (state_ != State::Working) return;
    stopWork();
    state_ = State::Cancelled;
    setWorking(false);
    showSnapshot();  // the panel shows the snapshot again, untouched
    say(kind_ == Kind::Render ? "Render cancelled" : "Turntable cancelled");
}

// The job is moved to a retiring list, not released, because letting go of it joins its workers
// and would hold up the frame. The move leaves job_ and turning_ null, ready for the next start.
void ModelRender::stopWork() {
    if (job_) {
        job_->cancel();
        retiring_.push_back(std::move(job_));
    }
    if (turning_) {
        turning_->cancel();
        retiringTurns_.push_back(std::move(turning_));
    }
}

// A new snapshot changes the texture's revision, which ends the animation and hands Save and Share
// back to the still picture.
bool ModelRender::showsAnimation() const {
    const VoxelManager* vm = manager.get();
    return state_ == State::Done && kind_ == Kind::Turntable && !frames_.empty() && vm &&
           (!vm->texture || vm->texture->revision() == snapshotRevision_);
}

void ModelRender::onUpdate() {
    // Cancelled work is let go once its workers have left (joining then costs nothing).
    std::erase_if(retiring_, [](const auto& j) { return j->finished(); });
    std::erase_if(retiringTurns_, [](const auto& j) { return j->finished(); });
    VoxelManager& vm = *manager;
    if (state_ == State::Done && kind_ == Kind::Turntable) {
        if (showsAnimation()) {
            playAnimation();
            // The turntable plays for as long as its panel shows.
            if (vm.screenshotPanel && vm.screenshotPanel->activeInHierarchy()) world().keepDrawing();
        }
        return;
    }
    if (state_ != State::Working) return;
    world().keepDrawing();  // the picture fills in while the workers sample
    // A new snapshot taken meanwhile wins: the picture of the old view would cover it.
    if (vm.texture && vm.texture->revision() != snapshotRevision_) return cancelRender();
    // While Working, one of job_ and turning_ is set: startWork empties both and each start fills
    // its own.
    if (job_) {
        showPicture();
        if (job_->finished()) finishRender();
    } else if (turning_) {
        if (turning_->framesDone() != done_) {
            done_ = turning_->framesDone();
            say("Turntable " + std::to_string(done_) + " / " + std::to_string(total_) + " frames");
        }
        if (turning_->finished()) finishTurntable();
    }
}

// The sample count serves as the picture's version: the same count as last time means there is
// nothing new to upload. Before the first pass there is no picture at all.
void ModelRender::showPicture() {
    auto picture = job_->latest();
    if (!picture || picture->samples == shownSamples_) return;
    shownSamples_ = picture->samples;
    done_ = picture->samples;
    preview_->setPixels(0, 0, picture->width, picture->height, picture->rgb);
    VoxelManager& vm = *manager;
    if (vm.eye) {
        vm.eye->sprite = preview_;
        fitToFrame(*vm.eye, *preview_);
    }
    say("Rendering " + std::to_string(done_) + " / " + std::to_string(total_));
}

void ModelRender::finishRender() {
    // Repeated after onUpdate's own call, because the last pass may have been published between
    // that call and the check for finished.
    showPicture();
    if (!job_->completed()) {
        job_.reset();
        return fail("the render stopped before its last sample");
    }
    // job_ and the Working state stay as they are, so the next onUpdate comes back here.
    if (shownSamples_ != total_) return;  // the last picture is taken on next frame
    VoxelManager& vm = *manager;
    // The render takes the snapshot's place: Save and Share act on it from here on.
    if (!vm.texture || vm.texture->width() != width_ || vm.texture->height() != height_)
        vm.texture = std::make_shared<engine::Texture>(width_, height_, engine::PixelFormat::RGB8);
    // The pixels are copied, not the texture shared, so a later render that draws into preview_
    // leaves this picture alone.
    vm.texture->setPixels(0, 0, width_, height_, preview_->pixels());
    showSnapshot();
    job_.reset();
    state_ = State::Done;
    setWorking(false);
    say("Rendered, " + std::to_string(total_) + " samples a pixel");
}

void ModelRender::finishTurntable() {
    // Moving the job out leaves turning_ null on both the failing and the successful way out,
    // while t keeps it alive until its results are copied.
    std::shared_ptr<tracer::TurntableRender> t = std::move(turning_);
    if (!t->completed()) return fail(t->error().empty() ? "the turntable stopped" : t->error());
    done_ = t->framesDone();
    frames_ = t->pictures();
    gif_ = t->gif();
    // Hundredths of a second to seconds: a delay of 5 becomes 0.05.
    frameSeconds_ = t->delayCentiseconds() / 100.0;
    VoxelManager& vm = *manager;
    snapshotRevision_ = vm.texture ? vm.texture->revision() : 0;
    state_ = State::Done;
    setWorking(false);
    if (!preview_ || preview_->width() != width_ || preview_->height() != height_)
        preview_ = std::make_shared<engine::Texture>(width_, height_, engine::PixelFormat::RGB8);
    playStart_ = world().time();
    // No frame has index -1, so playAnimation is sure to upload its first picture.
    frameShown_ = -1;
    playAnimation();
    say("Turntable, " + std::to_string(done_) + " frames");
    saveAnimation();
}

void ModelRender::playAnimation() {
    // The frame follows from the time elapsed, not from a count of calls, so a slow display skips
    // pictures and keeps the speed. With 48 frames of 0.05 s, 2.62 s gives 52, and 52 % 48 shows
    // frame 4. frames_ must not be empty, as its size is the divisor.
    const int k = static_cast<int>(std::floor((world().time() - playStart_) / frameSeconds_)) %
                  static_cast<int>(frames_.size());
    if (k == frameShown_) return;
    frameShown_ = k;
    preview_->setPixels(0, 0, width_, height_, frames_[static_cast<std::size_t>(k)]);
    VoxelManager& vm = *manager;
    // Needed when the panel still shows something else; later frames change the pixels of the same
    // texture, so the fit holds.
    if (vm.eye && vm.eye->sprite != preview_) {
        vm.eye->sprite = preview_;
        fitToFrame(*vm.eye, *preview_);
    }
}

// Called by finishTurntable as soon as the work is done; gif_ is empty until then, and the call
// does nothing.
void ModelRender::saveAnimation() {
    if (gif_.empty()) return;
    const engine::GallerySaveResult result = world().get<engine::Gallery>().saveFileToGallery(
        gif_, width_, height_, kAlbum, "Voxel_" + capture_time::galleryStamp() + ".gif");
    if (result.permission != engine::GalleryPermission::Granted) return;  // a refusal says nothing
    if (!result.stored) {
        world().log().write("ModelRender.saveAnimation: " + result.error);
        ToastOne::current->Show("Could not save the image", kToastSeconds);
        return;
    }
    ToastOne::current->Show("Saved to Gallery ", kToastSeconds);
}

void ModelRender::shareAnimation() {
    if (gif_.empty() || !Sharing::sharing) return;
    Sharing::sharing->ShareFileWithText(gif_, kTurntableShareName);
}

void ModelRender::wait() {
    if (state_ != State::Working) return;
    if (job_) job_->wait();
    // Waiting only lets the workers end; the result is taken on by calling onUpdate by hand. That
    // can take more than one call, as finishRender may put it off, and the bound keeps the loop
    // from running forever.
    if (turning_) turning_->wait();
    // The last pass is published before the workers leave, so it can be taken on now.
    for (int i = 0; i < 1000 && state_ == State::Working; ++i) onUpdate();
}

void ModelRender::onDestroy() {
    // Has to come first: it moves running work into the lists, so that clearing them waits for
    // those workers too.
    stopWork();
    retiring_.clear();  // joins: each worker is at most a row from its end
    retiringTurns_.clear();
}

void ModelRender::say(const std::string& text) {
    if (engine::Text* t = progress.get()) {
        t->setText(text);
        t->gameObject().setActive(true);
    }
    if (GameObject* band = progressBand.get()) band->setActive(true);
}

void ModelRender::setWorking(bool working) {
    if (GameObject* s = startControls.get()) s->setActive(!working);
    if (GameObject* c = cancelControl.get()) c->setActive(working);
}

}  // namespace cw
