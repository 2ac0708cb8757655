// Colour groups as a unit: the groups under the model root with their name counters, the lists
// that run parallel to them (colours and centres), the model centre, the group materials, and
// the change records of all of these (made while a change is recorded, and played back).
//
// It keeps none of the model itself: it works on the members its owner keeps (VoxelManager's
// `character`, `parent`, `colorMaterial`, `colorList`, `centerofParent`, `weightedAverage`),
// named in a GroupModel for the length of one use, and on a GroupBook of what lasts between
// uses. It needs a world and those objects, nothing of the editor scene: the swatch row that
// runs parallel to the groups follows through the SwatchRow hooks, and the current group is
// the owner's business.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "editor/ModelChange.h"
#include "platform/core/Handle.h"
#include "platform/render/Color.h"

namespace engine {
class GameObject;
class Material;
class World;
}  // namespace engine

namespace cw {

class BlockStore;

// The swatch row, as the groups keep it in step: a swatch in colour c at index i, the swatch at
// i taken out, the swatch at i recoloured. Hooks left empty do nothing.
struct SwatchRow {
    std::function<void(const engine::Color&, std::size_t)> insert;
    std::function<void(std::size_t)> remove;
    std::function<void(std::size_t, const engine::Color&)> recolour;
};

struct GroupModel {
    engine::World* world = nullptr;
    engine::GameObject* root = nullptr;                  // its children are the groups
    BlockStore* store = nullptr;                         // their blocks, group by group
    const engine::GameObject* groupTemplate = nullptr;   // copied for each new group
    const engine::Material* materialTemplate = nullptr;  // copied for each group material
    std::vector<engine::Color>* colours = nullptr;       // by group index
    std::vector<glm::vec3>* centres = nullptr;           // by group index, world positions
    glm::vec3* modelCentre = nullptr;                    // published as GlobalValues::center
    SwatchRow swatches;
};

// What the groups keep from one use to the next.
struct GroupBook {
    int materialSerial = 0;  // "Group_" + serial: no two materials of one editor share a name
    // Materials of groups made by a replayed step before their first block arrives.
    std::vector<std::pair<engine::ObjectRef, std::shared_ptr<engine::Material>>> pendingMaterials;
    // An edit pass's tally: the groups it touched, in the order first touched, and how far
    // their counters (and the root's) are to move.
    struct Tally {
        std::vector<engine::ObjectRef> groups;
        std::vector<int> counts;
        std::unordered_map<const engine::GameObject*, std::size_t> slot;
        int root = 0;
        bool any = false;
    } tally;
};

// A step's index as a list position; throws on a negative one (a change that does not fit).
std::size_t changeIndex(int index);

class ColourGroups {
public:
    // `record`: where the steps of the operations go while a change is recorded, or null.
    ColourGroups(GroupModel model, GroupBook& book, ModelChange* record = nullptr);

    // Name counters: a signed decimal integer as the object's name. Reading throws when the
    // name is not one; setCounter records the change.
    static int readCounter(const engine::GameObject& obj);
    static void writeCounter(engine::GameObject& obj, int value);
    void setCounter(engine::GameObject& obj, int value);

    struct Created {
        engine::GameObject& group;
        std::shared_ptr<engine::Material> material;  // the group material, for its blocks
    };
    // A group of colour c at the end of the groups, the lists and the swatch row, named "0".
    Created create(const engine::Color& c);
    // Group g out of the groups, the lists and the swatch row, with any block still in it.
    void remove(engine::GameObject& g);
    // g and its blocks take colour c in place (its material, list entry, swatch, names).
    void recolour(engine::GameObject& g, const engine::Color& c);
    int indexOf(const engine::GameObject& g) const;
    GroupState stateOf(engine::GameObject& g) const;

    // The mean world position of g's blocks into its centre entry (g holds a block), from the
    // store's running sum, and the model centre from the counters and stored centres: never
    // a walk over the blocks.
    void groupCentre(engine::GameObject& g);
    void modelCentre();

    // A copy of the material template in colour c, named by the next serial.
    std::shared_ptr<engine::Material> newMaterial(const engine::Color& c);
    // The material of group g (index `index`): its first block's, or the one it was made with.
    std::shared_ptr<engine::Material> materialOf(engine::GameObject& g, int index);

    // An edit pass: touch notes that `group` (or the root) is to count `count` more; finish
    // writes the counters of the live touched groups, the root's, their centres and the model
    // centre once, in that order, and empties the tally.
    void touch(engine::GameObject& group, int count);
    void finishTally();

    // Plays a step of the groups' own kinds (a group added, removed or recoloured, a counter,
    // a centre, the model centre); false, and nothing done, for any other kind.
    bool apply(const ModelStep& s);

private:
    void record(ModelStep step) {
        if (record_) record_->steps.push_back(std::move(step));
    }

    GroupModel m_;
    GroupBook& book_;
    ModelChange* record_;
};

}  // namespace cw
