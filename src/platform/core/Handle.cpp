/*
 * Keeps one process-wide table of slots, through which an index and a generation lead to a live
 * object. Freed slots form a chain headed by freeHead, and acquire takes the most recently freed
 * one before it grows the table.
 */
#include "platform/core/Handle.h"

#include "platform/core/GameObject.h"

namespace engine {

std::vector<ObjectSlots::Slot>& ObjectSlots::slots() {
    // Slot 0 is never handed out, so a zero index means "no object".
    static std::vector<Slot> table(1);
    return table;
}

namespace {
std::uint32_t freeHead = 0;
}

std::uint32_t ObjectSlots::acquire(GameObject* obj, std::uint32_t& generation) {
    auto& table = slots();
    std::uint32_t index;
    if (freeHead != 0) {
        index = freeHead;
        freeHead = table[index].nextFree;
    } else {
        index = static_cast<std::uint32_t>(table.size());
        table.emplace_back();
    }
    table[index].object = obj;
    table[index].nextFree = 0;
    // A reused slot hands out its raised generation: after slot 5 goes from 1 to 2, a handle
    // holding (5, 1) finds nothing.
    generation = table[index].generation;
    return index;
}

void ObjectSlots::release(std::uint32_t index) {
    auto& table = slots();
    if (index == 0 || index >= table.size()) return;
    table[index].object = nullptr;
    ++table[index].generation;  // every outstanding handle to it goes dead
    table[index].nextFree = freeHead;
    freeHead = index;
}

Ref<GameObject>::Ref(const GameObject* obj) {
    if (obj) {
        index_ = obj->slot();
        generation_ = obj->generation();
    }
}

}  // namespace engine
