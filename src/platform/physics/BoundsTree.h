// Dynamic bounding-volume tree over boxes: incremental insert, remove and update, each
// O(log n). A new leaf goes next to the sibling that adds the least surface area to the tree
// (branch and bound over the whole tree), and rotations on the way up keep every node's two
// subtrees within one level of each other, so the depth stays logarithmic whatever order the
// boxes come in. Each internal node holds its two children's boxes in one cache line, so a
// ray tests both children with one memory access. Leaves carry a caller's 32-bit item; leaf
// ids stay valid until removed. Passing an id that is not a live leaf is undefined; empty or
// NaN boxes must not be inserted. Any other boxes, huge or infinite ones too, keep the tree
// sound: where areas stop telling candidates apart, a new leaf still finds a place.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/Aabb.h"

namespace engine {

class BoundsTree {
public:
    std::int32_t insert(const Aabb& box, std::uint32_t item);
    void remove(std::int32_t leaf);
    // Moves a leaf to a new box; the id stays the same.
    void update(std::int32_t leaf, const Aabb& box);
    void clear();
    // Makes room for `moreLeaves` further leaves at once.
    void reserve(std::size_t moreLeaves);
    // Fills an empty tree at once, top down, splitting each set of boxes in halves by count
    // across the widest spread of their centres: balanced, and tighter than inserting one by
    // one. Box i becomes leaf i. Throws std::logic_error when the tree is not empty.
    void build(const std::vector<std::pair<Aabb, std::uint32_t>>& boxes);

    const Aabb& bounds(std::int32_t leaf) const;
    std::uint32_t item(std::int32_t leaf) const {
        return leaves_[static_cast<std::size_t>(leaf)].item;
    }
    void setItem(std::int32_t leaf, std::uint32_t item) {
        leaves_[static_cast<std::size_t>(leaf)].item = item;
    }
    std::size_t leafCount() const { return leafCount_; }
    bool empty() const { return leafCount_ == 0; }
    // Levels below the root (0 for a single leaf, -1 for an empty tree).
    int height() const { return root_ == kNoRef ? -1 : heightOf(root_); }
    // Sum of the internal nodes' half areas over the root's: the expected box tests of a ray.
    double cost() const;
    std::size_t memoryBytes() const {
        return nodes_.capacity() * sizeof(Node) + leaves_.capacity() * sizeof(Leaf);
    }

    template <class F>
    void forEachLeaf(F&& f) const {
        for (std::size_t i = 0; i < leaves_.size(); ++i)
            if (leaves_[i].parent != kFree) f(static_cast<std::int32_t>(i), leaves_[i].item);
    }

    // Visits the leaves whose boxes the ray enters within [0, best], nearest entry first as far
    // as the tree's order allows. visit(item, best) may lower best, which prunes what is left.
    template <class Visit>
    void raycast(const RayQuery& ray, float& best, Visit&& visit) const;

    // Checks links, boxes, heights and balance; returns "" when sound, else what is wrong.
    std::string validate() const;

private:
    // A child reference: an internal node's index (>= 0), or ~leaf (< 0) for a leaf.
    using NodeRef = std::int32_t;
    static constexpr NodeRef kNoRef = INT32_MIN;
    static constexpr std::int32_t kNone = -1;  // no parent: the root
    static constexpr std::int32_t kFree = -2;  // a leaf slot on the free list

    struct alignas(64) Node {
        Aabb box[2];  // the children's boxes
        NodeRef child[2] = {kNoRef, kNoRef};
        std::int32_t parent = kNone;  // next free node while on the free list
        std::int32_t height = 1;      // -1 while on the free list
    };
    struct Leaf {
        std::int32_t parent = kNone;  // kFree on the free list
        std::uint32_t item = 0;       // next free leaf while on the free list
    };
    struct Candidate {
        double inherited;
        NodeRef ref;
        Aabb box;
    };
    // Enough for any tree whose subtrees differ by at most one level (far beyond 2^40 leaves).
    static constexpr int kStack = 128;

    static bool isLeaf(NodeRef r) { return r < 0; }
    Node& node(std::int32_t i) { return nodes_[static_cast<std::size_t>(i)]; }
    const Node& node(std::int32_t i) const { return nodes_[static_cast<std::size_t>(i)]; }
    Leaf& leaf(NodeRef r) { return leaves_[static_cast<std::size_t>(~r)]; }
    const Leaf& leaf(NodeRef r) const { return leaves_[static_cast<std::size_t>(~r)]; }
    int heightOf(NodeRef r) const { return isLeaf(r) ? 0 : node(r).height; }
    std::int32_t parentOf(NodeRef r) const { return isLeaf(r) ? leaf(r).parent : node(r).parent; }
    void setParent(NodeRef r, std::int32_t p);
    int sideOf(std::int32_t parent, NodeRef r) const { return node(parent).child[0] == r ? 0 : 1; }
    // Where r's box is kept: in its parent, or rootBox_ for the root.
    Aabb& boxOf(NodeRef r);
    const Aabb& boxOf(NodeRef r) const;

    std::int32_t allocateNode();
    void releaseNode(std::int32_t i);
    void attach(NodeRef r, const Aabb& box);
    void detach(NodeRef r);
    NodeRef bestSibling(const Aabb& box);
    void refit(std::int32_t i);
    void refitUp(std::int32_t i);
    std::int32_t balance(std::int32_t a);
    NodeRef buildRange(const std::vector<std::pair<Aabb, std::uint32_t>>& boxes,
                       std::int32_t* first, std::int32_t* last, std::int32_t parent, Aabb& box);

    std::vector<Node> nodes_;
    std::vector<Leaf> leaves_;
    NodeRef root_ = kNoRef;
    Aabb rootBox_;
    std::int32_t freeNode_ = kNone;
    std::int32_t freeLeaf_ = kNone;
    std::size_t leafCount_ = 0;
    std::vector<Candidate> heap_;  // scratch of bestSibling, kept between inserts
};

template <class Visit>
void BoundsTree::raycast(const RayQuery& ray, float& best, Visit&& visit) const {
    if (root_ == kNoRef) return;
    struct Entry {
        NodeRef ref;
        float t;
    };
    Entry stack[kStack];
    int sp = 0;
    const float t0 = ray.enter(rootBox_, best);
    if (t0 < 0.0f) return;
    stack[sp++] = {root_, t0};
    while (sp > 0) {
        const Entry e = stack[--sp];
        if (e.t > best) continue;
        if (isLeaf(e.ref)) {
            visit(leaf(e.ref).item, best);
            continue;
        }
        const Node& n = node(e.ref);
        float tn = ray.enter(n.box[0], best);
        float tf = ray.enter(n.box[1], best);
        NodeRef near = n.child[0], far = n.child[1];
        if (tf >= 0.0f && (tn < 0.0f || tf < tn)) {
            std::swap(near, far);
            std::swap(tn, tf);
        }
        if (sp + 2 > kStack)
            throw std::logic_error("BoundsTree::raycast(): tree deeper than its balance allows");
        if (tf >= 0.0f) stack[sp++] = {far, tf};
        if (tn >= 0.0f) stack[sp++] = {near, tn};
    }
}

}  // namespace engine
