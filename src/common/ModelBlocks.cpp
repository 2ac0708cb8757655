#include "common/ModelBlocks.h"

#include "common/GroupMaterial.h"
#include "platform/core/GameObject.h"

namespace cw {

using engine::GameObject;

namespace {

BlockPose poseOf(const GameObject& obj) {
    const auto& t = obj.transform();
    return {t.localPosition(), t.localRotation(), t.localScale()};
}

}  // namespace

std::size_t ModelBlocks::totalBlocks() const {
    std::size_t n = 0;
    for (std::size_t g = 0; g < groupCount(); ++g) n += blockCount(g);
    return n;
}

std::string_view ModelBlocks::colourName(std::size_t group) const {
    return blockCount(group) ? block(group, 0).name : std::string_view();
}

std::size_t SceneBlocks::groupCount() const { return root_.childCount(); }

std::size_t SceneBlocks::blockCount(std::size_t group) const {
    return root_.child(group).childCount();
}

const engine::Material* SceneBlocks::material(std::size_t group) const {
    return GroupMaterial::of(root_.child(group)).get();
}

BlockPose SceneBlocks::groupPose(std::size_t group) const { return poseOf(root_.child(group)); }

BlockItem SceneBlocks::block(std::size_t group, std::size_t index) const {
    const GameObject& b = root_.child(group).child(index);
    return {poseOf(b), b.name()};
}

void SceneBlocks::forEach(std::size_t group,
                          const std::function<void(const BlockItem&)>& visit) const {
    // Each block is an object of its own on the heap, so a large model is one cache miss per
    // block unless the next ones are asked for while this one is read.
    const auto& list = root_.child(group).children();
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i + kAhead < list.size()) __builtin_prefetch(&list[i + kAhead]->transform());
        const GameObject& b = *list[i];
        visit({poseOf(b), b.name()});
    }
}

void SceneBlocks::forEachPosition(std::size_t group,
                                  const std::function<void(const glm::vec3&)>& visit) const {
    const auto& list = root_.child(group).children();
    constexpr std::size_t kAhead = 16;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i + kAhead < list.size())
            __builtin_prefetch(&list[i + kAhead]->transform().localPosition());
        visit(list[i]->transform().localPosition());
    }
}

}  // namespace cw
