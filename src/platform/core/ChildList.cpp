/*
 * Stores and removes owned children in one vector, shifting whichever side of a removed slot is
 * shorter. The destructor is defined here because destroying the owners needs the complete
 * GameObject type.
 */
#include "platform/core/ChildList.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace engine {

ChildList::ChildList() = default;
ChildList::~ChildList() = default;

void ChildList::push_back(value_type item) { items_.push_back(std::move(item)); }

ChildList::iterator ChildList::insert(const_iterator at, value_type item) {
    return items_.insert(at, std::move(item));
}

ChildList::iterator ChildList::erase(const_iterator at) {
    const auto index = static_cast<std::size_t>(at - items_.cbegin());
    if (index - front_ >= items_.size() - index) return items_.erase(at);
    // Nearer the front: the slots before it move back by one and the live part starts later.
    const auto first = items_.begin() + static_cast<std::ptrdiff_t>(front_);
    const auto slot = items_.begin() + static_cast<std::ptrdiff_t>(index);
    // With no live child before it, the shift below moves nothing, so the child must be taken out
    // here or it would live on in a slot counted as empty.
    value_type gone = std::move(*slot);
    std::move_backward(first, slot, slot + 1);
    ++front_;
    const auto next = static_cast<std::ptrdiff_t>(index + 1);
    // Taking 64 children off the front reclaims at the 33rd: front_ is 33, 31 remain, and next
    // becomes 33 - 33 = 0.
    if (front_ >= 32 && front_ > size()) {
        items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(front_));
        const auto moved = static_cast<std::ptrdiff_t>(front_);
        front_ = 0;
        return items_.begin() + (next - moved);
    }
    return items_.begin() + next;
}

void ChildList::clear() {
    items_.clear();
    front_ = 0;
}

}  // namespace engine
