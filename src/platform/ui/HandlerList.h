// Calls by name wired to a UI event: each entry names a component and one of its
// operations. Handlers run in the order they were added, each inside the world's handler
// boundary: a destroyed target or an unknown name logs one line and the others still run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class HandlerList {
public:
    struct Entry {
        Ref<Component> target;
        std::string name;
    };

    void add(Component& target, std::string_view name) {
        entries_.push_back({Ref<Component>(&target), std::string(name)});
    }
    void clear() { entries_.clear(); }
    const std::vector<Entry>& entries() const { return entries_; }
    // Moves targets inside a copied template tree to their copies.
    void remap(const CloneMap& map);
    // `source` names the event's object in log lines; it may be destroyed by a handler.
    void call(GameObject& source) const;

private:
    std::vector<Entry> entries_;
};

}  // namespace engine
