// A scene object: name, tag, layer (0..31), active flag, parent, ordered children,
// a transform and components. Objects are created and destroyed through World; the parent
// owns its children and the world owns the roots. Destroy is immediate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ChildList.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace engine {

class Component;
class World;

class GameObject {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& world() const { return *world_; }
    ObjectRef ref() const { return ObjectRef(this); }
    std::uint32_t slot() const { return slot_; }
    std::uint32_t generation() const { return generation_; }

    const std::string& name() const { return *name_; }
    void setName(std::string name) { name_ = internName(std::move(name)); }
    const std::string& tag() const;
    void setTag(std::string_view tag);
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active) { active_ = active; }
    bool isTemplate() const { return template_; }
    bool isPersistent() const { return persistent_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Hierarchy. Sibling order is meaningful: child(i) is the i-th child.
    GameObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_ ? children_->size() : 0; }
    GameObject& child(std::size_t i) const;  // throws std::out_of_range naming the object
    const ChildList& children() const;
    int siblingIndex() const;
    void setSiblingIndex(int index);  // clamped to the valid range
    // Moves this object under `parent` (nullptr: a root of its world) as the last child.
    // keepWorldPose keeps the world position, rotation and scale; otherwise the local pose stays.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    GameObject* top();  // the top-level ancestor (itself for a root)
    GameObject* findChild(std::string_view name) const;  // direct children only

    // Components.
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the operation `name` on every component of this object that has it;
    // returns how many had it.
    int sendMessage(std::string_view name);
    int sendMessage(std::string_view name, float value);

private:
    friend class World;
    friend class Transform;
    Component& attach(std::unique_ptr<Component> c);

    World* world_;
    static const std::string* internName(std::string name);
    const std::string* name_;
    GameObject* parent_ = nullptr;
    // Made with the first child: most objects are blocks, which have none.
    std::unique_ptr<ChildList> children_;
    ChildList& childList();
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    std::uint16_t tag_ = 0;
    std::uint8_t layer_ = 0;
    bool active_ = true;
    bool template_ = false;
    bool persistent_ = false;
};

}  // namespace engine

#include "platform/core/Component.h"

namespace engine {

template <class T, class... Args>
T& GameObject::addComponent(Args&&... args) {
    return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (const auto& ch : children())
        if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& ch : children()) ch->getComponentsInChildren(out, includeInactive);
}

}  // namespace engine
