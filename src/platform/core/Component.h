// Base of every behaviour attached to a GameObject.
// Hooks: onAwake (when added to a live object or instantiated), onStart (before the first
// update, once the object is active), onUpdate (every frame; only components whose
// hasUpdate() is true are visited), onDestroy (when the object is destroyed).
// Operations reached by name (timed calls, messages, tween and click callbacks) are listed
// by each class in a MethodTable returned from methods().
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Component;
class Routine;

// Maps originals to copies while a template tree is instantiated, so that references that
// point inside the copied tree can be moved to the copies.
class CloneMap {
public:
    void add(const GameObject* from, GameObject* to) { objects_[from] = to; }
    void add(const Component* from, Component* to) { components_[from] = to; }
    GameObject* map(GameObject* original) const;
    ObjectRef map(const ObjectRef& original) const { return ObjectRef(map(original.get())); }
    template <class T>
    Ref<T> map(const Ref<T>& original) const {
        auto it = components_.find(original.get());
        return it == components_.end() ? original : Ref<T>(static_cast<T*>(it->second));
    }

private:
    std::unordered_map<const GameObject*, GameObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

// Untyped view of a method table, used by the by-name call mechanism.
class MethodTableBase {
public:
    virtual ~MethodTableBase() = default;
    virtual bool call(Component& self, std::string_view name) const = 0;
    virtual bool call(Component& self, std::string_view name, float value) const = 0;
    virtual bool has(std::string_view name) const = 0;
};

// The operations of class T that are reachable by name: `void T::op()` or `void T::op(float)`.
template <class T>
class MethodTable final : public MethodTableBase {
public:
    struct Entry {
        Entry(std::string_view n, void (T::*f)()) : name(n), plain(f) {}
        Entry(std::string_view n, void (T::*f)(float)) : name(n), withValue(f) {}
        std::string_view name;
        void (T::*plain)() = nullptr;
        void (T::*withValue)(float) = nullptr;
    };
    MethodTable(std::initializer_list<Entry> entries) : entries_(entries) {}
    explicit MethodTable(std::vector<Entry> entries) : entries_(std::move(entries)) {}

    bool call(Component& self, std::string_view name) const override {
        for (const Entry& e : entries_)
            if (e.name == name && e.plain) {
                (static_cast<T&>(self).*e.plain)();
                return true;
            }
        return false;
    }
    bool call(Component& self, std::string_view name, float value) const override {
        for (const Entry& e : entries_)
            if (e.name == name && e.withValue) {
                (static_cast<T&>(self).*e.withValue)(value);
                return true;
            }
        return false;
    }
    bool has(std::string_view name) const override {
        for (const Entry& e : entries_)
            if (e.name == name) return true;
        return false;
    }

private:
    std::vector<Entry> entries_;
};

class Component {
public:
    Component() = default;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;
    ObjectRef objectRef() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

    virtual void onAwake() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onDestroy() {}
    virtual bool hasUpdate() const { return false; }

    // Deep copy for instantiate; the owner is set by the caller.
    virtual std::unique_ptr<Component> clone() const = 0;
    // Moves references into the copied tree after every component of it was copied.
    virtual void remap(const CloneMap&) {}

    virtual const MethodTableBase* methods() const { return nullptr; }
    bool hasMethod(std::string_view name) const;
    // Calls the named operation; false when this component has no such operation.
    bool callByName(std::string_view name);
    bool callByName(std::string_view name, float value);

    // Timed calls by name: run `name` after `delaySeconds`; cancelling removes every pending
    // call of that name on this component. They end with the component.
    void invoke(std::string_view name, double delaySeconds);
    void cancelInvoke(std::string_view name);
    bool isInvoking(std::string_view name) const;

    // Starts a frame-stepped routine owned by this component; it runs up to its first wait now.
    void startRoutine(Routine routine);

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
};

// Gives a component class its clone().
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

template <class T>
Ref<T>::Ref(T* component) {
    if (component) {
        owner_ = ObjectRef(&static_cast<const Component*>(component)->gameObject());
        ptr_ = component;
    }
}

}  // namespace engine
