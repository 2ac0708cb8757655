/*
 * Holds the live object trees, templates, subsystems and scene builders, and advances them one
 * frame at a time. A component enters through componentAttached, which runs onAwake and queues it
 * for onStart and, if it has one, for onUpdate. Each step moves the clock first, then runs starts,
 * updates, timed calls and routines between the subsystem phases, and switches scene last. The
 * queues hold handles, not ownership, so work for a destroyed component is dropped when its entry
 * is next looked at. Hooks may add or destroy objects while a pass runs, which is why loops use
 * indices, fixed counts or copies.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {

// Due times are compared with a small allowance so that sums of 1/60 s steps reach
// the time a caller asked for.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

World::World() = default;

World::~World() {
    // Components may reach subsystems in onDestroy: end the objects while those still exist.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    while (!roots_.empty()) destroyNow(*roots_.back());
    templates_.clear();
    subsystems_.clear();
}

// A child of a template becomes a template itself, and its arrival is not reported through
// transformChanged. Under a live parent the report comes after the child is linked, so subsystems
// see it in its place in the tree.
GameObject& World::create(std::string name, GameObject* parent) {
    if (parent && parent->isTemplate()) {
        auto obj = std::make_unique<GameObject>(*this, std::move(name));
        obj->template_ = true;
        obj->parent_ = parent;
        parent->childList().push_back(std::move(obj));
        return *parent->childList().back();
    }
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    // Taken before the move below, which leaves obj empty.
    GameObject& ref = *obj;
    if (parent) {
        obj->parent_ = parent;
        parent->childList().push_back(std::move(obj));
        transformChanged(ref);
    } else {
        roots_.push_back(std::move(obj));
    }
    return ref;
}

// Templates are kept apart from roots_, so find() does not reach them, and they last only until
// the next unloadScene().
GameObject& World::createTemplate(std::string name) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    obj->template_ = true;
    templates_.push_back(std::move(obj));
    return *templates_.back();
}

// Copies parent before children and records each source and copy pair in map, but runs no hooks.
// References inside the copied components still point at the sources until instantiate() remaps
// them. The template mark is not copied, so a template copied to the top level or under a live
// parent gives a live object.
GameObject& World::copyTree(const GameObject& src, GameObject* parent, CloneMap& map) {
    GameObject& copy = create(src.name(), parent);
    copy.tag_ = src.tag_;
    copy.layer_ = src.layer_;
    copy.active_ = src.active_;
    copy.transform_.setLocalPose(src.transform_.localPosition(), src.transform_.localRotation(),
                                 src.transform_.localScale());
    map.add(&src, &copy);
    for (const auto& c : src.components_) {
        std::unique_ptr<Component> cc = c->clone();
        cc->owner_ = &copy;
        // The source may already have started; the copy must still get its own onStart.
        cc->started_ = false;
        map.add(c.get(), cc.get());
        copy.components_.push_back(std::move(cc));
    }
    for (const auto& ch : src.children()) copyTree(*ch, &copy, map);
    return copy;
}

// An object's components wake before those of its children. Sizes are read again on each turn
// because onAwake may add components or children, which would invalidate iterators.
void World::awakeTree(GameObject& obj) {
    for (std::size_t i = 0; i < obj.components_.size(); ++i) componentAttached(*obj.components_[i]);
    for (std::size_t i = 0; i < obj.childCount(); ++i) awakeTree(*obj.children()[i]);
}

GameObject& World::instantiate(const GameObject& tpl, GameObject* parent, Pose pose) {
    if (parent && parent->isTemplate())
        throw std::logic_error("World::instantiate(): parent of a copy of '" + tpl.name() +
                               "' is a template");
    CloneMap map;
    GameObject& copy = copyTree(tpl, parent, map);
    // Here the source's local pose is read as the world pose wanted and converted into the
    // parent's frame. With a parent scale of 2 and a source scale of 3, the local scale becomes
    // 1.5; a parent axis scaled to 0 gives 0 instead of a division by zero.
    if (pose == Pose::AsWorld && parent) {
        const Transform& t = tpl.transform();
        const glm::vec3 worldPos = t.localPosition();
        const glm::quat worldRot = t.localRotation();
        const glm::vec3 ps = parent->transform().lossyScale();
        const glm::vec3 s = t.localScale();
        copy.transform_.setLocalPose(parent->transform().inverseTransformPoint(worldPos),
                                     glm::inverse(parent->transform().rotation()) * worldRot,
                                     {ps.x != 0 ? s.x / ps.x : 0.0f, ps.y != 0 ? s.y / ps.y : 0.0f,
                                      ps.z != 0 ? s.z / ps.z : 0.0f});
    }
    // References inside the tree move to the copies before any hook sees them.
    std::vector<Component*> all;
    copy.getComponentsInChildren(all, true);
    for (Component* c : all) c->remap(map);
    awakeTree(copy);
    return copy;
}

void World::componentAttached(Component& c) {
    // onAwake may destroy its own component; the handle shows that, and a dead one is not queued.
    Ref<Component> ref(&c);
    guard("onAwake", &c.gameObject(), [&] { c.onAwake(); });
    if (!ref) return;
    pendingStart_.push_back(ref);
    if (c.hasUpdate()) updaters_.push_back(ref);
}

// Runs the closing hooks while the whole tree is still allocated: subsystems first, then the
// children, then the object's own components. Memory is freed only afterwards, in destroyNow().
void World::endTree(GameObject& obj) {
    for (auto& s : subsystems_) s->onObjectDestroyed(obj);
    for (std::size_t i = 0; i < obj.childCount(); ++i) endTree(*obj.children()[i]);
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        Component* c = obj.components_[i].get();
        guard("onDestroy", &obj, [&] { c->onDestroy(); });
    }
}

void World::destroyNow(GameObject& obj) {
    // Templates are erased without onDestroy or subsystem notice, as no hooks ran for them.
    if (obj.isTemplate()) {
        auto& list = obj.parent_ ? obj.parent_->childList() : templates_;
        auto it =
            std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &obj; });
        if (it != list.end()) list.erase(it);
        return;
    }
    endTree(obj);
    auto& list = obj.parent_ ? obj.parent_->childList() : roots_;
    // The last child first (undoing many adds takes it each time), then from the front (a
    // batch of erases takes the oldest first): neither walks a large group, and the child list
    // takes either end out without moving the others.
    auto it = !list.empty() && list.back().get() == &obj
                  ? list.end() - 1
                  : std::find_if(list.begin(), list.end(),
                                 [&](const auto& p) { return p.get() == &obj; });
    if (it == list.end()) return;
    // Ownership leaves the list before the object dies, so code run by its destructors no longer
    // finds it among its siblings or the roots.
    std::unique_ptr<GameObject> doomed = std::move(*it);
    list.erase(it);
    doomed.reset();  // handles to the tree go dead here
}

void World::destroy(GameObject& obj) {
    // onDestroy hooks may destroy other objects; a handle guards against double destroy.
    ObjectRef ref(&obj);
    if (!ref) return;
    destroyNow(obj);
}

// unloadScene() tests the persistent mark on roots only, so the object must be a root for the mark
// to count. Its children survive along with it.
void World::makePersistent(GameObject& obj) {
    if (obj.parent()) obj.setParent(nullptr, true);
    obj.persistent_ = true;
}

namespace {
// Depth first, an object before its children. An inactive object hides its whole subtree, so
// testing activeSelf() on the way down is enough.
GameObject* findIn(const GameObject& obj, std::string_view name) {
    if (!obj.activeSelf()) return nullptr;
    if (obj.name() == name) return const_cast<GameObject*>(&obj);
    for (const auto& c : obj.children())
        if (GameObject* f = findIn(*c, name)) return f;
    return nullptr;
}
}  // namespace

GameObject* World::find(std::string_view name) const {
    for (const auto& r : roots_)
        if (GameObject* f = findIn(*r, name)) return f;
    return nullptr;
}

void World::registerScene(std::string name, SceneBuilder builder) {
    scenes_[std::move(name)] = std::move(builder);
}

bool World::hasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

// Only records the request; step() makes the switch at the end of the frame, so the caller's
// objects live through it. A later request in the same frame replaces an earlier one.
void World::loadScene(std::string_view name) {
    if (!hasScene(name))
        throw std::invalid_argument("World::loadScene(): no scene named '" + std::string(name) +
                                    "'");
    pendingScene_ = std::string(name);
}

void World::unloadScene() {
    for (std::size_t i = roots_.size(); i-- > 0;) {
        // An onDestroy hook may remove other roots too. If destroying index 4 of five roots also
        // removes two more, the size falls to 2 and indices 3 and 2 are skipped.
        if (i < roots_.size() && !roots_[i]->persistent_) destroyNow(*roots_[i]);
    }
    templates_.clear();
    for (auto& s : subsystems_) s->onSceneUnloaded();
}

void World::loadSceneNow(std::string_view name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end())
        throw std::invalid_argument("World::loadSceneNow(): no scene named '" + std::string(name) +
                                    "'");
    // Cleared before the hooks and the builder run, so a loadScene() made by them stays pending
    // for the next step.
    pendingScene_.clear();
    unloadScene();
    activeScene_ = it->first;
    SceneBuilder builder = it->second;  // the builder may register scenes
    guard("build scene " + activeScene_, nullptr, [&] { builder(*this); });
}

// A negative delay counts as 0. The sequence number keeps calls with equal due times in the order
// they were made.
void World::invoke(Component& c, std::string_view name, double delay) {
    timed_.push_back({Ref<Component>(&c), std::string(name), time_ + std::max(0.0, delay), ++seq_});
}

void World::cancelInvoke(const Component& c, std::string_view name) {
    std::erase_if(timed_,
                  [&](const TimedCall& t) { return t.target.raw() == &c && t.name == name; });
}

bool World::isInvoking(const Component& c, std::string_view name) const {
    return std::any_of(timed_.begin(), timed_.end(),
                       [&](const TimedCall& t) { return t.target.get() == &c && t.name == name; });
}

void World::startRoutine(Component& c, Routine routine) {
    // release() hands the coroutine frame to the world, which must destroy it from here on.
    RunningRoutine r{Ref<Component>(&c), routine.release(), 0.0, frame_};
    if (!r.handle) return;
    // Runs to its first wait at once, like any other call.
    if (resume(r)) routines_.push_back(r);
}

// Runs the routine to its next wait and returns whether it is still waiting; if not, its frame is
// already destroyed.
bool World::resume(RunningRoutine& r) {
    auto& p = r.handle.promise();
    // Reset so that None after the resume means no wait was requested, which ends the routine.
    p.wait = WaitKind::None;
    Component* owner = r.owner.get();
    guard("routine", owner ? &owner->gameObject() : nullptr, [&] {
        r.handle.resume();
        // The promise stored the exception; rethrowing it here lets guard see it like one thrown
        // by a hook.
        if (p.error) std::rethrow_exception(std::exchange(p.error, nullptr));
    });
    if (r.handle.done() || p.wait == WaitKind::None) {
        r.handle.destroy();
        r.handle = {};
        return false;
    }
    r.startedFrame = frame_;
    if (p.wait == WaitKind::Seconds) r.due = time_ + p.seconds;
    return true;
}

void World::runRoutines(bool endOfFrame) {
    // Routines started during this pass wait for the next one.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
        RunningRoutine& r = routines_[i];
        if (!r.handle) continue;
        // A routine ends with its owner: the frame is destroyed without being resumed.
        if (!r.owner) {
            r.handle.destroy();
            r.handle = {};
            continue;
        }
        const WaitKind w = r.handle.promise().wait;
        bool due = false;
        if (endOfFrame) {
            // No frame check, so a routine that asks for the end of the frame during an update
            // resumes in that same frame.
            due = w == WaitKind::EndOfFrame;
        } else if (w == WaitKind::NextFrame) {
            // A routine started by an update in frame 7 is already in the list when this pass
            // runs; 7 < 7 fails, so it resumes in frame 8.
            due = r.startedFrame < frame_;
        } else if (w == WaitKind::Seconds) {
            due = time_ >= r.due - kTimeEpsilon;
        }
        if (!due) continue;
        // The routine may start others, and the growing vector would leave r dangling. The work is
        // done on a copy and written back by index.
        RunningRoutine copy = r;
        const bool alive = resume(copy);
        routines_[i] = copy;
        if (!alive) routines_[i].handle = {};
    }
    std::erase_if(routines_, [](const RunningRoutine& r) { return !r.handle; });
}

void World::runStarts() {
    std::vector<Ref<Component>> pending;
    // Components attached by an onStart land in the emptied queue and start in the next frame.
    pending.swap(pendingStart_);
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (!c) continue;
        if (!c->gameObject().activeInHierarchy()) {
            pendingStart_.push_back(ref);  // starts once its object is active
            continue;
        }
        if (c->started_) continue;
        c->started_ = true;
        guard("onStart", &c->gameObject(), [&] { c->onStart(); });
    }
}

void World::runUpdates() {
    // Components attached during this pass are beyond n and wait for the next frame. Dead entries
    // are swept only after the loop, so the indices hold.
    const std::size_t n = updaters_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i].get();
        if (!c || !c->started_ || !c->enabled() || !c->gameObject().activeInHierarchy()) continue;
        guard("onUpdate", &c->gameObject(), [&] { c->onUpdate(); });
    }
    std::erase_if(updaters_, [](const Ref<Component>& r) { return !r; });
}

// Searches afresh after each call, because a call may add or cancel others. One added with no
// delay is due at once and runs in this same pass.
void World::runTimedCalls() {
    for (;;) {
        // Earliest due first; equal times in scheduling order.
        auto best = timed_.end();
        for (auto it = timed_.begin(); it != timed_.end(); ++it) {
            if (it->due > time_ + kTimeEpsilon) continue;
            if (best == timed_.end() || it->due < best->due ||
                (it->due == best->due && it->seq < best->seq))
                best = it;
        }
        if (best == timed_.end()) return;
        // Taken out of the list before it runs, so changes the call makes to timed_ cannot touch
        // it.
        TimedCall call = std::move(*best);
        timed_.erase(best);
        Component* c = call.target.get();
        if (!c) continue;
        guard(call.name, &c->gameObject(), [&] {
            if (!c->callByName(call.name))
                throw std::runtime_error("no operation named '" + call.name + "'");
        });
    }
}

void World::keepDrawing() {
    keepDrawing_ = true;
    std::lock_guard lock(wakerMutex_);
    // Called with the mutex held, so setWaker() waits for a call in progress and the old waker is
    // not used after it returns.
    if (waker_) waker_();
}

// The earliest request wins: 5.0 and then 3.0 leaves 3.0. step() clears it.
void World::wakeAt(double time) { wakeAt_ = std::min(wakeAt_, time); }

void World::setWaker(std::function<void()> waker) {
    std::lock_guard lock(wakerMutex_);
    waker_ = std::move(waker);
}

// Returning time_ means a frame is wanted now. At time 10, with a timed call due at 12 and a
// routine waiting until 11.5, the result is 11.5 unless a wakeAt() request or a subsystem is
// earlier.
double World::nextFrameDue() const {
    if (keepDrawing_ || !pendingScene_.empty()) return time_;
    double due = wakeAt_;
    for (const TimedCall& t : timed_)
        if (t.target) due = std::min(due, t.due);
    for (const RunningRoutine& r : routines_) {
        if (!r.handle || !r.owner) continue;
        const WaitKind w = r.handle.promise().wait;
        // Waits for the next frame or the end of a frame have no time of their own, so they ask
        // for a frame at once.
        due = std::min(due, w == WaitKind::Seconds ? r.due : time_);
    }
    for (const auto& s : subsystems_) due = std::min(due, s->nextDue(time_));
    return due;
}

void World::step(double dt) {
    // What asks for frames asks again in each frame it runs.
    keepDrawing_ = false;
    wakeAt_ = Subsystem::kNeverDue;
    dt_ = dt;
    time_ += dt;
    ++frame_;
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->onPhase(Phase::Input);
    runStarts();
    runUpdates();
    runTimedCalls();
    runRoutines(false);
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->onPhase(Phase::Animate);
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->onPhase(Phase::Render);
    runRoutines(true);
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->onPhase(Phase::EndOfFrame);
    std::erase_if(timed_, [](const TimedCall& t) { return !t.target; });
    if (!pendingScene_.empty()) {
        // Moved into a local because loadSceneNow() clears pendingScene_ while still working from
        // the name's scene.
        std::string name = std::exchange(pendingScene_, {});
        loadSceneNow(name);
    }
}

void World::transformChanged(GameObject& obj) {
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->onTransformChanged(obj);
}

// Builds lines such as "error in onUpdate on 'Door': bad index"; the object part is left out when
// obj is null, as for a scene build.
void World::logFailure(std::string_view operation, const GameObject* obj, const char* what) {
    std::string line = "error in ";
    line += operation;
    if (obj) {
        line += " on '";
        line += obj->name();
        line += "'";
    }
    line += ": ";
    line += what;
    log_.write(std::move(line));
}

}  // namespace engine
