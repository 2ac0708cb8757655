// A read-only view of the model's blocks: the colour groups in their order, each with its
// blocks in their order (the order the record, the counters and the exports rely on), with
// each block's pose relative to its group and its name. Readers of the whole model (the
// record, the exports, the journal's snapshot, the renders) go through it, so they do not
// depend on how the editor keeps its blocks.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class Material;
}  // namespace engine

namespace cw {

// A pose relative to the parent: a block's under its group, a group's under the model root.
struct BlockPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// One block as a reader sees it; `name` lives as long as the block does.
struct BlockItem {
    BlockPose pose;         // relative to its group
    std::string_view name;  // its colour name as a rule
};

class ModelBlocks {
public:
    virtual ~ModelBlocks() = default;
    virtual std::size_t groupCount() const = 0;
    virtual std::size_t blockCount(std::size_t group) const = 0;
    // The group material its blocks share; null when it has none.
    virtual const engine::Material* material(std::size_t group) const = 0;
    virtual BlockPose groupPose(std::size_t group) const = 0;
    virtual BlockItem block(std::size_t group, std::size_t index) const = 0;
    // Each block of `group` in order: the way to read many.
    virtual void forEach(std::size_t group,
                         const std::function<void(const BlockItem&)>& visit) const = 0;
    // Only the positions (relative to the group), for readers that need no more (the
    // record: a million blocks).
    virtual void forEachPosition(std::size_t group,
                                 const std::function<void(const glm::vec3&)>& visit) const = 0;

    std::size_t totalBlocks() const;
    // The name of the group's first block (what the record stores as its colour); empty for
    // a group without blocks.
    std::string_view colourName(std::size_t group) const;
};

}  // namespace cw
