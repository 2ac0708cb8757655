/*
 * Keeps scene objects in a tree where an object's owner is a list: its parent's children or,
 * without a parent, its world's templates or roots. Reparenting and reordering move the owning
 * pointer between or within these lists, so the object's address and handle stay the same. Names
 * and tags are shared through process-wide tables, while construction takes a handle slot that
 * destruction gives back. Attached components are reported to the world only for live objects, and
 * messages by name visit them in the order they were attached.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "platform/core/World.h"

namespace engine {

namespace {

// Tags are few and repeat on many objects: store an index into one shared table.
std::vector<std::string>& tagTable() {
    // Index 0 must stay "Untagged", since a new object's tag_ starts at 0.
    static std::vector<std::string> table{"Untagged"};
    return table;
}

}  // namespace

// Thousands of blocks share a few colour names, so an object keeps a pointer into one table
// instead of its own string. The table is never freed: objects of worlds that end after the
// program's statics still read their names.
const std::string* GameObject::internName(std::string name) {
    static auto* table = new std::unordered_set<std::string>();
    // Elements of an unordered_set keep their address when it rehashes, so pointers handed out
    // earlier stay valid as names are added.
    return &*table->insert(std::move(name)).first;
}

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(internName(std::move(name))), transform_(*this) {
    slot_ = ObjectSlots::acquire(this, generation_);
}

const ChildList& GameObject::children() const {
    // Childless objects share this one empty list, so reading children never allocates; only
    // childList() creates a list.
    static const ChildList none;
    return children_ ? *children_ : none;
}

ChildList& GameObject::childList() {
    if (!children_) children_ = std::make_unique<ChildList>();
    return *children_;
}

GameObject::~GameObject() {
    // Children and components go first, so their handles die before this one.
    children_.reset();
    components_.clear();
    ObjectSlots::release(slot_);
}

const std::string& GameObject::tag() const { return tagTable()[tag_]; }

void GameObject::setTag(std::string_view tag) {
    auto& table = tagTable();
    auto it = std::find(table.begin(), table.end(), tag);
    if (it == table.end()) {
        // tag_ has 16 bits: at most 65535 entries are stored, so the highest index is 65534.
        if (table.size() >= 0xffff)
            throw std::length_error("GameObject::setTag(): too many distinct tags");
        table.emplace_back(tag);
        it = table.end() - 1;
    }
    tag_ = static_cast<std::uint16_t>(it - table.begin());
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range("GameObject::setLayer(): layer " + std::to_string(layer) + " of '" +
                                *name_ + "' is outside 0..31");
    layer_ = static_cast<std::uint8_t>(layer);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

GameObject& GameObject::child(std::size_t i) const {
    if (i >= childCount())
        throw std::out_of_range("GameObject::child(): '" + *name_ + "' has " +
                                std::to_string(childCount()) + " children, no child " +
                                std::to_string(i));
    return *(*children_)[i];
}

int GameObject::siblingIndex() const {
    const auto& list =
        parent_ ? parent_->children() : (template_ ? world_->templates_ : world_->roots_);
    // The last child first: objects are mostly appended, and large groups must not make the
    // newest one cost a walk.
    if (!list.empty() && list.back().get() == this) return static_cast<int>(list.size()) - 1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    // An object not found in its list gets -1, which setSiblingIndex() takes as nothing to move.
    return -1;
}

void GameObject::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->childList() : (template_ ? world_->templates_ : world_->roots_);
    const int from = siblingIndex();
    if (from < 0) return;
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    auto self = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    // `to` is the final index, counted after the removal. In A B C D, moving A to 2 leaves B C D
    // and then gives B C A D; the highest `to` inserts at the end.
    list.insert(list.begin() + to, std::move(self));
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // Walks up from the new parent; meeting this object would mean a cycle that owns itself, cut
    // off from the world. Both checks run before anything changes, so a throw leaves the tree as
    // it was.
    for (const GameObject* p = parent; p; p = p->parent_)
        if (p == this)
            throw std::logic_error("GameObject::setParent(): '" + *name_ +
                                   "' cannot become its own descendant");
    if (parent && parent->template_ != template_)
        throw std::logic_error("GameObject::setParent(): '" + *name_ +
                               "' and its new parent must both be templates or both live");

    glm::vec3 worldPos{}, worldScale{};
    glm::quat worldRot{};
    if (keepWorldPose) {
        // Read while the old parent still applies, because the same local pose gives another world
        // pose once parent_ changes.
        worldPos = transform_.position();
        worldRot = transform_.rotation();
        worldScale = transform_.lossyScale();
    }

    auto& from = parent_ ? parent_->childList() : (template_ ? world_->templates_ : world_->roots_);
    auto it = !from.empty() && from.back().get() == this
                  ? from.end() - 1
                  : std::find_if(from.begin(), from.end(),
                                 [this](const auto& p) { return p.get() == this; });
    // `self` is the only owner between the two lists. They are never the same list, since an
    // unchanged parent returned at the top.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    auto& to = parent ? parent->childList() : (template_ ? world_->templates_ : world_->roots_);
    to.push_back(std::move(self));
    parent_ = parent;
    // Only a root stays persistent, and moving the object back to the roots later does not restore
    // the flag.
    if (parent) persistent_ = false;

    if (keepWorldPose) {
        glm::vec3 localScale = worldScale;
        if (parent) {
            const glm::vec3 ps = parent->transform_.lossyScale();
            // World scale 6 under a parent scale of 2 becomes local 3. An axis the parent scales
            // to 0 cannot be divided out, so it becomes 0 instead of infinity or NaN.
            localScale = {ps.x != 0 ? worldScale.x / ps.x : 0.0f,
                          ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                          ps.z != 0 ? worldScale.z / ps.z : 0.0f};
        }
        const glm::vec3 localPos =
            parent ? parent->transform_.inverseTransformPoint(worldPos) : worldPos;
        const glm::quat localRot =
            parent ? glm::inverse(parent->transform_.rotation()) * worldRot : worldRot;
        transform_.setLocalPose(localPos, localRot, localScale);
    } else {
        transform_.changed();
    }
    // A new root is not reported by changed(); physics still has to move it to a new tree.
    if (!parent) world_->transformChanged(*this);
}

GameObject* GameObject::top() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

GameObject* GameObject::findChild(std::string_view name) const {
    // Among children with the same name, the first in sibling order is returned.
    for (const auto& c : children())
        if (*c->name_ == name) return c.get();
    return nullptr;
}

Component& GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    // The owner is set and the component stored before the world hears of it, so gameObject()
    // already works there.
    if (!template_) world_->componentAttached(ref);
    return ref;
}

int GameObject::sendMessage(std::string_view name) {
    int n = 0;
    // A handle, not a pointer: it turns false once a handler destroys this object, and the loop
    // then stops before touching components_.
    ObjectRef self(this);
    // Index loop: a handler may add components or destroy this object.
    for (std::size_t i = 0; self && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->hasMethod(name)) {
            // Counted before the call, so a handler that destroys the object is still included.
            ++n;
            world_->guard(name, this, [&] { c->callByName(name); });
        }
    }
    return n;
}

int GameObject::sendMessage(std::string_view name, float value) {
    int n = 0;
    ObjectRef self(this);
    // The size is read again on each pass, so a component added by a handler is visited in the
    // same send.
    for (std::size_t i = 0; self && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->hasMethod(name)) {
            ++n;
            world_->guard(name, this, [&] { c->callByName(name, value); });
        }
    }
    return n;
}

}  // namespace engine
