// Checked handles to objects and components.
// A handle to a destroyed object compares equal to none, and dereferencing it throws
// DestroyedError, which the frame loop's handler boundary logs. Handles are 8 or 16 bytes
// and never keep an object alive: ownership stays with the object tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct DestroyedError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Process-wide slot table: index -> live object, with a generation that changes on destroy.
class ObjectSlots {
public:
    static std::uint32_t acquire(GameObject* obj, std::uint32_t& generation);
    static void release(std::uint32_t index);
    static GameObject* lookup(std::uint32_t index, std::uint32_t generation) {
        if (index >= slots().size()) return nullptr;
        const Slot& s = slots()[index];
        return s.generation == generation ? s.object : nullptr;
    }

private:
    struct Slot {
        GameObject* object = nullptr;
        std::uint32_t generation = 1;
        std::uint32_t nextFree = 0;
    };
    static std::vector<Slot>& slots();
};

template <class T>
class Ref;

// Handle to a scene object.
template <>
class Ref<GameObject> {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const GameObject* obj);  // NOLINT: implicit from a live object is the common case

    GameObject* get() const { return index_ ? ObjectSlots::lookup(index_, generation_) : nullptr; }
    GameObject& operator*() const { return checked(); }
    GameObject* operator->() const { return &checked(); }
    explicit operator bool() const { return get() != nullptr; }

    // A handle to a destroyed object equals none and equals any other dead handle.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    GameObject& checked() const {
        if (GameObject* o = get()) return *o;
        throw DestroyedError(index_ ? "use of a destroyed object"
                                    : "use of an empty object handle");
    }
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

using ObjectRef = Ref<GameObject>;

// Handle to a component: valid exactly while its object lives (components end with it).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* component);  // defined in Component.h, where T's owner is known
    Ref(T& component) : Ref(&component) {}
    template <class U>
    Ref(const Ref<U>& other) : owner_(other.ownerRef()), ptr_(other.raw()) {}

    T* get() const { return owner_.get() ? ptr_ : nullptr; }
    T& operator*() const { return checked(); }
    T* operator->() const { return &checked(); }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

    const ObjectRef& ownerRef() const { return owner_; }
    T* raw() const { return ptr_; }

private:
    T& checked() const {
        if (T* p = get()) return *p;
        throw DestroyedError(ptr_ ? "use of a component of a destroyed object"
                                  : "use of an empty component handle");
    }
    ObjectRef owner_;
    T* ptr_ = nullptr;
};

}  // namespace engine
