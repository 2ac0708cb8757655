/*
 * Works out the reverse of a model step, the memory a change holds, and who hears of it.
 * Subscribers get the change itself from publish and walk it with forEachNotice, which relies on
 * ModelStep::inverted for the backward direction, so they handle an undo with the same code as an
 * edit. Nothing here touches the scene apart from LocalPose::applyTo.
 */
#include "editor/ModelChange.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "editor/ModelReplacement.h"
#include "platform/core/GameObject.h"

namespace cw {

LocalPose LocalPose::of(const engine::GameObject& obj) {
    const auto& t = obj.transform();
    return {t.localPosition(), t.localRotation(), t.localScale()};
}

void LocalPose::applyTo(engine::GameObject& obj) const {
    obj.transform().setLocalPose(position, rotation, scale);
}

ModelStep ModelStep::inverted() const {
    // Starts from a full copy and exchanges only the before and after values, so inverting twice
    // gives the first step back.
    ModelStep s = *this;
    switch (kind) {
        case Kind::GroupAdded:
            s.kind = Kind::GroupRemoved;
            break;
        case Kind::GroupRemoved:
            s.kind = Kind::GroupAdded;
            break;
        case Kind::BlockAdded:
            s.kind = Kind::BlockRemoved;
            break;
        case Kind::BlockRemoved:
            s.kind = Kind::BlockAdded;
            break;
        case Kind::BlockMoved:
            // A move from group 0, index 3 to group 2, index 5 becomes one from group 2, index 5
            // to group 0, index 3.
            std::swap(s.block, s.to);
            break;
        case Kind::GroupRecoloured:
            // Back to the old colour; the names come back one by one from oldNames.
            std::swap(s.oldColour, s.groupState.colour);
            // Flipped rather than set, so that a redo of an undo reads newText again. The names
            // cannot be swapped like the colours: many old names stand against one new one.
            s.backwards = !backwards;
            break;
        case Kind::CounterSet:
            std::swap(s.oldText, s.newText);
            break;
        case Kind::CentreSet:
        case Kind::ModelCentre:
            std::swap(s.oldValue, s.newValue);
            std::swap(s.oldCenter, s.newCenter);
            break;
        case Kind::TextureSet:
            std::swap(s.oldTexture, s.newTexture);
            break;
    }
    return s;
}

namespace {

// Text with a capacity up to 15 is taken to lie inside the string object, which sizeof has counted
// already; a capacity of 31 adds 31.
std::size_t textBytes(const std::string& s) { return s.capacity() > 15 ? s.capacity() : 0; }

}  // namespace

std::size_t ModelStep::bytes() const {
    // Materials and textures count as pointers only, since the step shares them.
    std::size_t n = sizeof(ModelStep) + textBytes(block.name) + textBytes(to.name) +
                    textBytes(groupState.name) + textBytes(oldText) + textBytes(newText) +
                    oldTextures.capacity() * sizeof(oldTextures[0]);
    for (const auto& name : oldNames) n += sizeof(name) + textBytes(name);
    return n;
}

std::uint64_t ModelChange::newSerial() {
    static std::atomic<std::uint64_t> last{0};
    // Incremented before it is returned: the first serial is 1 and 0 stays free for "never named".
    // Being atomic, it gives threads different numbers.
    return ++last;
}

std::size_t ModelChange::bytes() const {
    std::size_t n = sizeof(ModelChange);
    for (const auto& s : steps) n += s.bytes();
    if (replacement) n += replacement->bytes();
    return n;
}

void forEachNotice(const ModelChange& change, Direction direction,
                   const std::function<void(const BlockNotice&)>& visit) {
    auto one = [&](const ModelStep& s) {
        using K = ModelStep::Kind;
        using N = BlockNotice::Kind;
        switch (s.kind) {
            case K::GroupAdded:
                return visit({N::GroupAdded, &s});
            case K::GroupRemoved:
                return visit({N::GroupRemoved, &s});
            case K::BlockAdded:
                return visit({N::Added, &s});
            case K::BlockRemoved:
                return visit({N::Removed, &s});
            case K::BlockMoved:
                return visit({N::Moved, &s});
            case K::GroupRecoloured:
                return visit({N::GroupRecoloured, &s});
            case K::TextureSet:
                return visit({N::Texture, &s});
            case K::CounterSet:
            case K::CentreSet:
            case K::ModelCentre:
                return;
        }
    };
    if (direction == Direction::Forward) {
        for (const auto& s : change.steps) one(s);
        return;
    }
    for (auto it = change.steps.rbegin(); it != change.steps.rend(); ++it) {
        // This inverted step lives for one visit only, so a visitor must copy what it needs and
        // not keep the notice's pointer.
        const ModelStep inv = it->inverted();
        one(inv);
    }
}

int ModelChangeNotices::subscribe(Callback callback) {
    // Ids count up from 1 and are not handed out again, so an old id cannot remove a later
    // subscriber.
    subscribers_.emplace_back(nextId_, std::move(callback));
    return nextId_++;
}

void ModelChangeNotices::unsubscribe(int id) {
    std::erase_if(subscribers_, [id](const auto& s) { return s.first == id; });
}

void ModelChangeNotices::publish(const ModelChange& change, Direction direction,
                                 bool rebuilt) const {
    // A copy: a subscriber may unsubscribe itself from inside its callback.
    const auto subscribers = subscribers_;
    for (const auto& [id, callback] : subscribers) callback(change, direction, rebuilt);
}

}  // namespace cw
