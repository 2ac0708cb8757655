// Dynamic bounding-volume tree over boxes: incremental insert, remove and update, each
// O(log n). A new leaf goes next to the sibling that adds the least surface area to the tree
// (branch and bound over the whole tree), and rotations on the way up keep every node's two
// subtrees within one level of each other, so the depth stays logarithmic whatever order the
// boxes come in. Leaves carry a caller's 32-bit item. Leaf ids stay valid until removed.
// Passing an id that is not a live leaf is undefined; empty or NaN boxes must not be inserted.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/physics/Aabb.h"

namespace engine {

class BoundsTree {
public:
    static constexpr std::int32_t kNone = -1;

    std::int32_t insert(const Aabb& box, std::uint32_t item);
    void remove(std::int32_t leaf);
    // Moves a leaf to a new box; the id stays the same.
    void update(std::int32_t leaf, const Aabb& box);
    void clear();

    const Aabb& bounds(std::int32_t leaf) const { return nodes_[static_cast<std::size_t>(leaf)].box; }
    std::uint32_t item(std::int32_t leaf) const { return static_cast<std::uint32_t>(nodes_[static_cast<std::size_t>(leaf)].right); }
    void setItem(std::int32_t leaf, std::uint32_t item) { nodes_[static_cast<std::size_t>(leaf)].right = static_cast<std::int32_t>(item); }
    std::size_t leafCount() const { return leaves_; }
    bool empty() const { return leaves_ == 0; }
    // Levels below the root (0 for a single leaf, -1 for an empty tree).
    int height() const { return root_ == kNone ? -1 : nodes_[static_cast<std::size_t>(root_)].height; }
    // Sum of the internal nodes' half areas over the root's: the expected box tests of a ray.
    double cost() const;
    std::size_t memoryBytes() const { return nodes_.capacity() * sizeof(Node); }

    template <class F>
    void forEachLeaf(F&& f) const {
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i].height == 0) f(static_cast<std::int32_t>(i), static_cast<std::uint32_t>(nodes_[i].right));
    }

    // Visits the leaves whose boxes the ray enters within [0, best], nearest entry first as far
    // as the tree's order allows. visit(item, best) may lower best, which prunes what is left.
    template <class Visit>
    void raycast(const RayQuery& ray, float& best, Visit&& visit) const;

    // Checks links, boxes, heights and balance; returns "" when sound, else what is wrong.
    std::string validate() const;

private:
    // Internal nodes: left and right children. Leaves: height 0, left = kNone, right = item.
    // Free nodes: height -1, parent = next free node.
    struct Node {
        Aabb box;
        std::int32_t parent = kNone;
        std::int32_t left = kNone;
        std::int32_t right = kNone;
        std::int32_t height = 0;
    };
    // Enough for any tree whose subtrees differ by at most one level (far beyond 2^40 leaves).
    static constexpr int kStack = 128;

    Node& at(std::int32_t i) { return nodes_[static_cast<std::size_t>(i)]; }
    const Node& at(std::int32_t i) const { return nodes_[static_cast<std::size_t>(i)]; }
    std::int32_t allocate();
    void release(std::int32_t i);
    void attach(std::int32_t leaf);
    void detach(std::int32_t leaf);
    std::int32_t bestSibling(const Aabb& box);
    void refitUp(std::int32_t i);
    std::int32_t balance(std::int32_t a);
    void refit(std::int32_t i);
    void replaceChild(std::int32_t parent, std::int32_t from, std::int32_t to);

    std::vector<Node> nodes_;
    std::int32_t root_ = kNone;
    std::int32_t free_ = kNone;
    std::size_t leaves_ = 0;

    struct Candidate {
        float inherited;
        std::int32_t node;
    };
    std::vector<Candidate> heap_;  // scratch of bestSibling, kept between inserts
};

template <class Visit>
void BoundsTree::raycast(const RayQuery& ray, float& best, Visit&& visit) const {
    if (root_ == kNone) return;
    struct Entry {
        std::int32_t node;
        float t;
    };
    Entry stack[kStack];
    int sp = 0;
    const float t0 = ray.enter(at(root_).box, best);
    if (t0 < 0.0f) return;
    stack[sp++] = {root_, t0};
    while (sp > 0) {
        const Entry e = stack[--sp];
        if (e.t > best) continue;
        const Node& n = at(e.node);
        if (n.height == 0) {
            visit(static_cast<std::uint32_t>(n.right), best);
            continue;
        }
        float tl = ray.enter(at(n.left).box, best);
        float tr = ray.enter(at(n.right).box, best);
        std::int32_t near = n.left, far = n.right;
        if (tr >= 0.0f && (tl < 0.0f || tr < tl)) {
            std::swap(near, far);
            std::swap(tl, tr);
        }
        if (sp + 2 > kStack) throw std::logic_error("BoundsTree::raycast(): tree deeper than its balance allows");
        if (tr >= 0.0f) stack[sp++] = {far, tr};
        if (tl >= 0.0f) stack[sp++] = {near, tl};
    }
}

}  // namespace engine
