// Ray casts against the mesh colliders of a world. Colliders are kept in one bounds tree per
// top-level ancestor, in that ancestor's frame, so turning or moving a top-level object
// changes nothing in its tree; a cast carries the ray into each tree's frame instead.
// Adding and removing colliders updates the trees incrementally; colliders whose pose below
// the top changed (or whose top changed) are refitted lazily, at the start of the next cast.
// Rays are in world units; the direction need not be normalised (a zero one hits nothing).
// Main thread only. Add with world.addSubsystem<Physics>() before any collider wakes.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/World.h"
#include "platform/physics/BoundsTree.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Physics : public Subsystem {
public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    // The nearest hit within maxDistance (world units) on a collider whose layer bit is set in
    // layerMask. A zero direction, a negative or NaN maxDistance give no hit.
    std::optional<RaycastHit> raycast(const Ray& ray, std::uint32_t layerMask,
                                      float maxDistance = kUnlimited);
    // The same answer found by testing every collider, without the trees (a baseline and a check).
    std::optional<RaycastHit> raycastNaive(const Ray& ray, std::uint32_t layerMask,
                                           float maxDistance = kUnlimited);

    // Applies pending adds and refits now (casts do this themselves).
    void sync();
    std::size_t colliderCount() const { return colliders_.size(); }
    // Trees in use, and the tree of the colliders under top-level object `top` (or nullptr),
    // after pending changes. For tests and benchmarks.
    std::size_t treeCount() {
        sync();
        return trees_.size();
    }
    const BoundsTree* treeOf(const GameObject& top);

    void onTransformChanged(GameObject& obj) override;
    void onObjectDestroyed(GameObject& obj) override;

    // Bookkeeping, called by MeshCollider. add and remove are safe to repeat.
    void add(MeshCollider& c);
    void remove(MeshCollider& c);
    void markDirty(MeshCollider& c);

private:
    static constexpr std::size_t kBulk = 4096;  // changes at once that count as a bulk load
    struct TopTree {
        ObjectRef top;
        BoundsTree tree;
    };

    void place(MeshCollider& c);
    void takeOut(MeshCollider& c);
    void dropTree(std::uint32_t id);
    void markSubtree(GameObject& obj);
    TopTree& treeFor(GameObject* top);
    void bulkLoad();

    std::vector<MeshCollider*> colliders_;  // a collider's slot_ is its index here
    std::unordered_map<std::uint32_t, TopTree> trees_;
    std::unordered_map<const GameObject*, std::uint32_t> treeByTop_;
    std::uint32_t nextTreeId_ = 1;
    // Colliders to place at the next sync; a collider removed before then leaves a null.
    std::vector<MeshCollider*> pending_;
};

}  // namespace engine
