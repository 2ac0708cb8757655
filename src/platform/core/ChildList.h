// The ordered children of an object, and a world's roots: a vector of owners whose live part
// may start after a run of emptied slots. Taking children off the front, as a batch that works
// through a group in order does (erase, paint, merge), then costs nothing per child instead of
// moving every later one, and a child taken out nearer the front moves the ones before it
// (like a deque): a batch through a large group is linear, not quadratic. The emptied slots are
// reclaimed once they outnumber the live ones.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class GameObject;

class ChildList {
public:
    using value_type = std::unique_ptr<GameObject>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    ChildList();
    ~ChildList();
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    iterator begin() { return items_.begin() + static_cast<std::ptrdiff_t>(front_); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin() + static_cast<std::ptrdiff_t>(front_); }
    const_iterator end() const { return items_.end(); }
    std::size_t size() const { return items_.size() - front_; }
    bool empty() const { return size() == 0; }
    value_type& operator[](std::size_t i) { return items_[front_ + i]; }
    const value_type& operator[](std::size_t i) const { return items_[front_ + i]; }
    value_type& back() { return items_.back(); }
    const value_type& back() const { return items_.back(); }

    void push_back(value_type item);
    iterator insert(const_iterator at, value_type item);
    // Removes the slot at `at`; the iterator returned points at the element after it.
    iterator erase(const_iterator at);
    void clear();

private:
    std::vector<value_type> items_;
    std::size_t front_ = 0;  // slots before the first live one, all empty
};

}  // namespace engine
