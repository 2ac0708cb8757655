// One completed change of the voxel model, as what it changed: an ordered list of small steps,
// each holding the values before and after, so a change costs memory in proportion to what it
// touched, never to the model. The edit history replays it backwards (undo) and forwards
// (redo), the journal stores it, and anything that mirrors the model (a renderer's meshes) is
// told of it through ModelChangeNotices.
//
// Indexes are those at the moment the step ran: `group` is the group's index among the model
// root's children, `index` a block's index among its group's children. Played forwards the
// steps run first to last; played backwards each is inverted and they run last to first, so
// every index is valid when its step runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "common/ModelBlocks.h"
#include "platform/render/Color.h"

namespace engine {
class GameObject;
class Material;
class Texture;
}  // namespace engine

namespace cw {

// A local pose relative to the parent (the blocks view's pose), read from and put back on an
// object.
struct LocalPose : BlockPose {
    static LocalPose of(const engine::GameObject& obj);
    static LocalPose from(const BlockPose& p) { return LocalPose{p}; }
    void applyTo(engine::GameObject& obj) const;
};

// A block as it stands in a group. `material` is the group material it shares (null when read
// back from the journal: the group's own material is then taken).
struct BlockState {
    int group = 0;
    int index = 0;
    LocalPose pose;
    std::string name;
    std::shared_ptr<engine::Material> material;
};

// A colour group without its blocks: its colorList entry, its centerofParent entry, its name
// counter, its material (null from the journal: a fresh group material is made) and pose.
struct GroupState {
    int group = 0;
    engine::Color colour;
    glm::vec3 centre{0.0f};
    std::string name;
    LocalPose pose;
    std::shared_ptr<engine::Material> material;
};

struct ModelStep {
    enum class Kind : unsigned char {
        GroupAdded,       // `groupState` appended or inserted (empty) with its swatch
        GroupRemoved,     // `groupState` taken out (empty by then) with its swatch
        BlockAdded,       // `block` put in
        BlockRemoved,     // `block` taken out
        BlockMoved,       // from `block` to `to` (the same object: paint, merge)
        GroupRecoloured,  // group `groupState.group` from `oldColour` to `groupState.colour`;
                          // its blocks renamed from `oldNames` to `newText`
        CounterSet,       // name counter of group `counterOf` (-1: the model root)
        CentreSet,        // centerofParent[`counterOf`]
        ModelCentre,      // weightedAverage and the published centre
        TextureSet,       // textureIdentifier and every material's main texture
    };
    // A step of one kind, its other fields as defaults; the fields that kind needs are set after.
    ModelStep() = default;
    explicit ModelStep(Kind k) : kind(k) {}

    Kind kind{};
    BlockState block;
    BlockState to;
    GroupState groupState;
    engine::Color oldColour;
    std::vector<std::string> oldNames;
    bool backwards = false;  // GroupRecoloured inverted: block j takes oldNames[j] again
    int counterOf = -1;
    std::string oldText, newText;
    glm::vec3 oldValue{0.0f}, newValue{0.0f};    // centres; ModelCentre: weightedAverage
    glm::vec3 oldCenter{0.0f}, newCenter{0.0f};  // ModelCentre: the published centre
    int oldTexture = 0, newTexture = 0;
    // TextureSet: the main textures before, of every group material in order and then of the
    // block material template (empty from the journal: the numbered texture is loaded).
    std::vector<std::shared_ptr<engine::Texture>> oldTextures;

    // The step that undoes this one.
    ModelStep inverted() const;
    std::size_t bytes() const;  // memory held, roughly
};

enum class Direction { Forward, Backward };

// A whole model put in place of another (an import): too large for steps, so the change holds
// both models and playing it rebuilds the scene from one of them (ModelReplacement.h).
struct ModelReplacement;

struct ModelChange {
    std::vector<ModelStep> steps;
    std::shared_ptr<const ModelReplacement> replacement;  // set: no steps, the whole model
    // Names this change, and its copies, among all changes of the run: set once when it is
    // made (newSerial), so that an undo or a redo of it can say which change it plays (the
    // journal names its entry instead of writing it again). 0: never named.
    std::uint64_t serial = 0;
    static std::uint64_t newSerial();
    std::size_t bytes() const;
    bool empty() const { return steps.empty() && !replacement; }
};

// What a mirror of the model needs of one change, step by step in the order they take effect
// (backwards already inverted): blocks added, removed, moved between groups or cells, groups
// added, removed, recoloured, and the texture. Counters and centres are left out.
struct BlockNotice {
    enum class Kind { Added, Removed, Moved, GroupAdded, GroupRemoved, GroupRecoloured, Texture };
    Kind kind;
    const ModelStep* step;  // the step as it takes effect (inverted when played backwards)
};
void forEachNotice(const ModelChange& change, Direction direction,
                   const std::function<void(const BlockNotice&)>& visit);

// Subscribers are told after each change has taken effect in the scene: an edit (Forward),
// an undo (Backward), a redo (Forward), a step replayed by recovery (Forward). `rebuilt` is
// raised instead, with an empty change, when the whole model was built anew (a project
// opened, recovered work restored). Subscribe from the main thread; unsubscribe before the
// callback's captures die.
class ModelChangeNotices {
public:
    using Callback = std::function<void(const ModelChange&, Direction, bool rebuilt)>;
    int subscribe(Callback callback);
    void unsubscribe(int id);
    void publish(const ModelChange& change, Direction direction, bool rebuilt = false) const;

private:
    std::vector<std::pair<int, Callback>> subscribers_;
    int nextId_ = 1;
};

}  // namespace cw
