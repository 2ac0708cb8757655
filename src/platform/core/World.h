// The engine runtime: owns the objects of the running scene, the templates and the
// persistent objects; runs the frame loop with its time rule; keeps timed calls and
// routines; loads scenes by name; hosts the engine subsystems (physics, input, UI, tweens...)
// that hook into the frame's phases.
//
// Frame order: Input phase (input and UI dispatch) -> updates -> timed calls due ->
// routines, then Animate phase (tweens) -> Render phase -> end-of-frame routines and
// EndOfFrame phase -> a requested scene load.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"

namespace engine {

enum class Phase { Input, Animate, Render, EndOfFrame };

// An engine service with a share of the frame. One instance of each type per world.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void onPhase(Phase) {}
    // Called for a non-root object whose local pose or parent changed (physics refits).
    virtual void onTransformChanged(GameObject&) {}
    // Called once per object about to be destroyed, before its components end.
    virtual void onObjectDestroyed(GameObject&) {}
    // Called when a scene has been unloaded and before the next one is built.
    virtual void onSceneUnloaded() {}
    // The world time by which this subsystem needs the next frame (World::nextFrameDue):
    // `now` or earlier while it has work running, +infinity while it has none.
    virtual double nextDue(double /*now*/) const { return kNeverDue; }

    static constexpr double kNeverDue = std::numeric_limits<double>::infinity();
};

struct ScreenSize {
    int width = 540;
    int height = 960;
    // Pixels along the top and bottom edges that views outside the UI hold (ad banners):
    // canvases lay out between them unless they cover the whole screen (see Canvas).
    float reservedTop = 0.0f;
    float reservedBottom = 0.0f;
    // The display's density in dots per inch; 0 when not known, and then the UI keeps its
    // sizes in reference pixels alone. Known, it sets the least size of controls and text
    // (ScreenSize::dp, Canvas).
    float dpi = 0.0f;
    // Pixels along the top and bottom edges that the system covers (status bar, cut-outs,
    // the gesture bar): the safe-area insets. Canvases lay out inside them.
    float insetTop = 0.0f;
    float insetBottom = 0.0f;

    // Pixels of one density-independent pixel (a 160-dpi pixel); 0 when the dpi is not known.
    float dp() const { return dpi > 0.0f ? dpi / 160.0f : 0.0f; }
};

enum class Pose { KeepLocal, AsWorld };

class World {
public:
    using SceneBuilder = std::function<void(World&)>;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Objects.
    GameObject& create(std::string name, GameObject* parent = nullptr);
    // A template: an object tree kept outside the scene (no hooks run, never found by name).
    GameObject& createTemplate(std::string name);
    // Deep copy of `tpl` as the last child of `parent` (nullptr: a root). KeepLocal keeps the
    // template's local pose under the parent; AsWorld takes it as a world pose.
    GameObject& instantiate(const GameObject& tpl, GameObject* parent, Pose pose = Pose::KeepLocal);
    // Immediate: the object leaves its parent at once and its components end.
    void destroy(GameObject& obj);
    void destroy(const ObjectRef& obj) {
        if (GameObject* o = obj.get()) destroy(*o);
    }
    // Survives scene loads (roots only; a child is moved to the root first).
    void makePersistent(GameObject& obj);
    // First active object with this name, depth first over the roots in creation order.
    GameObject* find(std::string_view name) const;
    const ChildList& roots() const { return roots_; }

    // Subsystems.
    template <class T, class... Args>
    T& addSubsystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        subsystems_.push_back(std::move(s));
        byType_[std::type_index(typeid(T))] = &ref;
        return ref;
    }
    template <class T>
    T* subsystem() const {
        auto it = byType_.find(std::type_index(typeid(T)));
        return it == byType_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    T& get() const {
        T* s = subsystem<T>();
        if (!s) throw std::logic_error(std::string("subsystem missing: ") + typeid(T).name());
        return *s;
    }

    // Scenes.
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    // Takes effect at the end of the running frame (after the running handler returns).
    void loadScene(std::string_view name);
    // Unloads the current scene and builds `name` at once (start-up and tests).
    void loadSceneNow(std::string_view name);
    const std::string& activeSceneName() const { return activeScene_; }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }

    // Frame loop. Scripts and tests step exactly 1/60 s.
    void step(double dt = 1.0 / 60.0);

    // Drawing only when something changes: the window's loop sleeps, drawing no frame, while
    // nothing is pending (scripts and tests step regardless). Timed calls, routines, tweens,
    // held input and the subsystems' own work (Subsystem::nextDue) count by themselves.
    // Anything else whose work in progress shows (a progress bar, a render, an animation of
    // its own) calls keepDrawing() in each frame it runs; from another thread it also wakes a
    // sleeping loop, so a worker calls it once its result is ready. wakeAt(t) asks for a frame
    // at world time t (for this frame's step only, like keepDrawing).
    void keepDrawing();
    void wakeAt(double time);
    // Called with the loop's waker (thread-safe: it must end a wait for events); empty: none.
    void setWaker(std::function<void()> waker);
    // After a step: the world time by which the next frame is due, time() when one is needed
    // at once, +infinity when nothing is pending.
    double nextFrameDue() const;
    double time() const { return time_; }
    double deltaTime() const { return dt_; }
    std::uint64_t frameCount() const { return frame_; }

    // Timed calls and routines (used through Component).
    void invoke(Component& c, std::string_view name, double delay);
    void cancelInvoke(const Component& c, std::string_view name);
    bool isInvoking(const Component& c, std::string_view name) const;
    void startRoutine(Component& c, Routine routine);
    std::size_t routineCount() const { return routines_.size(); }

    // Handler boundary: runs fn; an exception is logged as one line naming the operation and
    // the object, and the frame goes on. Returns false when fn threw.
    template <class F>
    bool guard(std::string_view operation, const GameObject* obj, F&& fn) {
        try {
            fn();
            return true;
        } catch (const std::exception& e) {
            logFailure(operation, obj, e.what());
        } catch (...) {
            logFailure(operation, obj, "unknown error");
        }
        return false;
    }

    // Leaving the app (the Back key on the first screen): the frame loop ends after the
    // running frame, as when the window is closed.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    Log& log() { return log_; }
    Random& random() { return random_; }
    ScreenSize& screen() { return screen_; }
    const ScreenSize& screen() const { return screen_; }

    // Engine-internal: called by Transform and GameObject.
    void transformChanged(GameObject& obj);
    void componentAttached(Component& c);

private:
    friend class GameObject;
    struct TimedCall {
        Ref<Component> target;
        std::string name;
        double due;
        std::uint64_t seq;
    };
    struct RunningRoutine {
        Ref<Component> owner;
        Routine::Handle handle;
        double due = 0.0;
        std::uint64_t startedFrame = 0;
    };

    void logFailure(std::string_view operation, const GameObject* obj, const char* what);
    void awakeTree(GameObject& obj);
    void runStarts();
    void runUpdates();
    void runTimedCalls();
    void runRoutines(bool endOfFrame);
    bool resume(RunningRoutine& r);  // false when the routine finished
    void unloadScene();
    void destroyNow(GameObject& obj);
    void endTree(GameObject& obj);
    GameObject& copyTree(const GameObject& src, GameObject* parent, CloneMap& map);

    ChildList roots_;
    ChildList templates_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::map<std::type_index, Subsystem*> byType_;
    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;

    std::vector<Ref<Component>> updaters_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<TimedCall> timed_;
    std::vector<RunningRoutine> routines_;
    std::uint64_t seq_ = 0;

    double time_ = 0.0;
    double dt_ = 0.0;
    std::uint64_t frame_ = 0;
    std::atomic<bool> keepDrawing_{false};
    double wakeAt_ = Subsystem::kNeverDue;
    std::function<void()> waker_;
    mutable std::mutex wakerMutex_;
    bool quitRequested_ = false;
    Log log_;
    Random random_;
    ScreenSize screen_;
};

}  // namespace engine
