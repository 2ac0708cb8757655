// Reads of the model's blocks for tests and benchmarks, all through the editor's read-only
// blocks view (VoxelManager::blocks()), so that they hold however the editor keeps its
// blocks. The colour groups are still objects under the model root (their names the
// counters); a block is named here by its group's index and its own index in that group.
// Header only, so the benchmarks read the model the same way without the test harness.
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "common/ModelBlocks.h"
#include "editor/VoxelManager.h"
#include "formats/VoxelModel.h"
#include "platform/core/GameObject.h"

namespace cw::test {

// A block's place in the model: its group's index and its index within the group.
struct BlockAt {
    std::size_t group = 0;
    std::size_t index = 0;
    friend bool operator==(const BlockAt&, const BlockAt&) = default;
};

// One block as the tests compare it.
struct BlockRead {
    BlockAt at;
    BlockPose pose;    // relative to its group
    glm::vec3 cell;    // its position in the model root's frame
    glm::vec3 world;   // its position in the world
    std::string name;  // its colour name as a rule
};

// The matrix of a pose, composed as a transform composes its own (translate, rotate, scale).
inline glm::mat4 poseMatrix(const BlockPose& p) {
    glm::mat4 m = glm::mat4_cast(p.rotation);
    m[0] *= p.scale.x;
    m[1] *= p.scale.y;
    m[2] *= p.scale.z;
    m[3] = glm::vec4(p.position, 1.0f);
    return m;
}

inline std::size_t groupCount(const VoxelManager& vm) { return vm.blocks().groupCount(); }
inline std::size_t blockCount(const VoxelManager& vm, std::size_t group) {
    return vm.blocks().blockCount(group);
}
inline std::size_t totalBlocks(const VoxelManager& vm) { return vm.blocks().totalBlocks(); }

inline BlockPose blockPose(const VoxelManager& vm, std::size_t group, std::size_t index) {
    return vm.blocks().block(group, index).pose;
}
// Relative to its group (what a block object's local position was).
inline glm::vec3 localPosition(const VoxelManager& vm, std::size_t group, std::size_t index) {
    return blockPose(vm, group, index).position;
}
// In the model root's frame: the group's pose applied to the block's position.
inline glm::vec3 cellOf(const VoxelManager& vm, std::size_t group, std::size_t index) {
    const ModelBlocks& blocks = vm.blocks();
    return glm::vec3(poseMatrix(blocks.groupPose(group)) *
                     glm::vec4(blocks.block(group, index).pose.position, 1.0f));
}
// A point given in the block's own frame, in the world: the model root's transform, then the
// group's pose, then the block's.
inline glm::vec3 worldPoint(const VoxelManager& vm, std::size_t group, std::size_t index,
                            glm::vec3 point) {
    const ModelBlocks& blocks = vm.blocks();
    return glm::vec3(vm.character->transform().localToWorld() *
                     poseMatrix(blocks.groupPose(group)) *
                     poseMatrix(blocks.block(group, index).pose) * glm::vec4(point, 1.0f));
}
inline glm::vec3 worldPosition(const VoxelManager& vm, std::size_t group, std::size_t index) {
    return worldPoint(vm, group, index, glm::vec3(0.0f));
}
inline glm::quat worldRotation(const VoxelManager& vm, std::size_t group, std::size_t index) {
    const ModelBlocks& blocks = vm.blocks();
    return vm.character->transform().rotation() * blocks.groupPose(group).rotation *
           blocks.block(group, index).pose.rotation;
}
inline std::string blockName(const VoxelManager& vm, std::size_t group, std::size_t index) {
    return std::string(vm.blocks().block(group, index).name);
}
// A block's material is its group's; null when the group has none.
inline const engine::Material* blockMaterial(const VoxelManager& vm, std::size_t group) {
    return vm.blocks().material(group);
}
inline const engine::Material* blockMaterial(const VoxelManager& vm, std::size_t group,
                                             std::size_t index) {
    if (index >= blockCount(vm, group)) return nullptr;
    return blockMaterial(vm, group);
}

// Every block of the model, groups in order and each group's blocks in order.
inline std::vector<BlockRead> allBlocks(const VoxelManager& vm) {
    const ModelBlocks& blocks = vm.blocks();
    const glm::mat4 root = vm.character->transform().localToWorld();
    std::vector<BlockRead> out;
    out.reserve(blocks.totalBlocks());
    for (std::size_t g = 0; g < blocks.groupCount(); ++g) {
        const glm::mat4 group = poseMatrix(blocks.groupPose(g));
        std::size_t i = 0;
        blocks.forEach(g, [&](const BlockItem& b) {
            const glm::vec3 cell(group * glm::vec4(b.pose.position, 1.0f));
            out.push_back({{g, i++},
                           b.pose,
                           cell,
                           glm::vec3(root * glm::vec4(cell, 1.0f)),
                           std::string(b.name)});
        });
    }
    return out;
}
// The blocks of one group, in order.
inline std::vector<BlockRead> groupBlocks(const VoxelManager& vm, std::size_t group) {
    std::vector<BlockRead> out;
    for (BlockRead& b : allBlocks(vm))
        if (b.at.group == group) out.push_back(std::move(b));
    return out;
}
// Every block's cell (model root's frame), in the model's order.
inline std::vector<glm::vec3> cells(const VoxelManager& vm) {
    std::vector<glm::vec3> out;
    for (const BlockRead& b : allBlocks(vm)) out.push_back(b.cell);
    return out;
}

// The first block (in the model's order) whose cell is `cell`, rounded as the file formats
// round a block's position, so drift still lands on its cell; none when the cell is free.
inline std::optional<BlockAt> blockAt(const VoxelManager& vm, glm::vec3 cell) {
    const glm::ivec3 want = cellOfBlock(cell);
    for (const BlockRead& b : allBlocks(vm))
        if (cellOfBlock(b.cell) == want) return b.at;
    return std::nullopt;
}
inline bool taken(const VoxelManager& vm, glm::vec3 cell) { return blockAt(vm, cell).has_value(); }
// The name of the block in `cell`; empty when the cell is free.
inline std::string nameAt(const VoxelManager& vm, glm::vec3 cell) {
    const auto at = blockAt(vm, cell);
    return at ? blockName(vm, at->group, at->index) : std::string();
}

}  // namespace cw::test
