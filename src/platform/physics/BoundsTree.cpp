#include "platform/physics/BoundsTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

std::int32_t BoundsTree::allocate() {
    if (free_ != kNone) {
        const std::int32_t i = free_;
        free_ = at(i).parent;
        at(i) = Node{};
        return i;
    }
    nodes_.emplace_back();
    return static_cast<std::int32_t>(nodes_.size() - 1);
}

void BoundsTree::release(std::int32_t i) {
    Node& n = at(i);
    n = Node{};
    n.height = -1;
    n.parent = free_;
    free_ = i;
}

void BoundsTree::clear() {
    nodes_.clear();
    nodes_.shrink_to_fit();
    heap_.clear();
    root_ = free_ = kNone;
    leaves_ = 0;
}

std::int32_t BoundsTree::insert(const Aabb& box, std::uint32_t item) {
    const std::int32_t leaf = allocate();
    Node& n = at(leaf);
    n.box = box;
    n.right = static_cast<std::int32_t>(item);
    attach(leaf);
    ++leaves_;
    return leaf;
}

void BoundsTree::remove(std::int32_t leaf) {
    detach(leaf);
    release(leaf);
    --leaves_;
    // Dropping the storage of a tree that emptied keeps a cleared scene from holding memory.
    if (leaves_ == 0) clear();
}

void BoundsTree::update(std::int32_t leaf, const Aabb& box) {
    detach(leaf);
    at(leaf).box = box;
    attach(leaf);
}

// The sibling that minimises the tree's total area after the insert. The cost of pairing with
// node x is the area of (x + box) plus the growth that the insert forces on every ancestor of
// x; a subtree can do no better than area(box) plus that growth, which bounds the search.
// Only leaves and nodes of two leaves qualify: the new parent is then balanced itself, so
// one rotation per ancestor keeps the whole tree balanced.
std::int32_t BoundsTree::bestSibling(const Aabb& box) {
    const float boxArea = box.halfArea();
    std::int32_t best = kNone;
    float bestCost = std::numeric_limits<float>::infinity();
    auto later = [](const Candidate& a, const Candidate& b) { return a.inherited > b.inherited; };
    heap_.clear();
    heap_.push_back({0.0f, root_});
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        const Candidate c = heap_.back();
        heap_.pop_back();
        if (c.inherited + boxArea >= bestCost) break;  // the cheapest bound left cannot win
        const Node& n = at(c.node);
        const float merged = merge(n.box, box).halfArea();
        if (n.height <= 1 && merged + c.inherited < bestCost) {
            bestCost = merged + c.inherited;
            best = c.node;
        }
        if (n.height == 0) continue;
        const float inherited = c.inherited + (merged - n.box.halfArea());
        if (inherited + boxArea >= bestCost) continue;
        for (std::int32_t child : {n.left, n.right}) {
            heap_.push_back({inherited, child});
            std::push_heap(heap_.begin(), heap_.end(), later);
        }
    }
    return best;
}

void BoundsTree::attach(std::int32_t leaf) {
    if (root_ == kNone) {
        root_ = leaf;
        at(leaf).parent = kNone;
        return;
    }
    const std::int32_t sibling = bestSibling(at(leaf).box);
    const std::int32_t oldParent = at(sibling).parent;
    const std::int32_t parent = allocate();  // may move nodes_: no references held across it
    Node& p = at(parent);
    p.parent = oldParent;
    p.left = sibling;
    p.right = leaf;
    at(sibling).parent = parent;
    at(leaf).parent = parent;
    if (oldParent == kNone) {
        root_ = parent;
    } else {
        replaceChild(oldParent, sibling, parent);
    }
    refitUp(parent);
}

void BoundsTree::detach(std::int32_t leaf) {
    if (leaf == root_) {
        root_ = kNone;
        return;
    }
    const std::int32_t parent = at(leaf).parent;
    const std::int32_t grand = at(parent).parent;
    const std::int32_t sibling = at(parent).left == leaf ? at(parent).right : at(parent).left;
    if (grand == kNone) {
        root_ = sibling;
        at(sibling).parent = kNone;
    } else {
        replaceChild(grand, parent, sibling);
        at(sibling).parent = grand;
    }
    release(parent);
    at(leaf).parent = kNone;
    if (grand != kNone) refitUp(grand);
}

void BoundsTree::replaceChild(std::int32_t parent, std::int32_t from, std::int32_t to) {
    Node& p = at(parent);
    if (p.left == from) {
        p.left = to;
    } else {
        p.right = to;
    }
}

void BoundsTree::refit(std::int32_t i) {
    Node& n = at(i);
    n.box = merge(at(n.left).box, at(n.right).box);
    n.height = 1 + std::max(at(n.left).height, at(n.right).height);
}

void BoundsTree::refitUp(std::int32_t i) {
    while (i != kNone) {
        i = balance(i);
        refit(i);
        i = at(i).parent;
    }
}

// When one child of `a` is two levels taller than the other, that child c takes a's place:
// a becomes c's child and takes one of c's children, the other stays with c. Unlike in a
// search tree any grandchild may move, so c keeps its taller child (which restores the
// balance, c being balanced itself), and of two equal ones the one that leaves a with the
// smaller box moves to a.
std::int32_t BoundsTree::balance(std::int32_t a) {
    if (at(a).left == kNone) return a;  // a leaf (a's own height may be stale here)
    const std::int32_t left = at(a).left, right = at(a).right;
    const int tilt = at(right).height - at(left).height;
    if (tilt >= -1 && tilt <= 1) return a;
    const bool rightTall = tilt > 1;
    const std::int32_t c = rightTall ? right : left;
    const std::int32_t stay = rightTall ? left : right;  // a's child that stays with a
    std::int32_t keep = at(c).left, give = at(c).right;  // c keeps one grandchild, a gets the other
    const int hk = at(keep).height, hg = at(give).height;
    if (hg > hk || (hg == hk && merge(at(stay).box, at(keep).box).halfArea() <
                                    merge(at(stay).box, at(give).box).halfArea()))
        std::swap(keep, give);

    const std::int32_t up = at(a).parent;
    at(c).parent = up;
    if (up == kNone) {
        root_ = c;
    } else {
        replaceChild(up, a, c);
    }
    at(c).left = a;
    at(c).right = keep;
    at(a).parent = c;
    if (rightTall) {
        at(a).right = give;
    } else {
        at(a).left = give;
    }
    at(give).parent = a;
    refit(a);
    refit(c);
    return c;
}

double BoundsTree::cost() const {
    if (root_ == kNone) return 0.0;
    const double rootArea = at(root_).box.halfArea();
    if (rootArea <= 0.0) return 0.0;
    double sum = 0.0;
    for (const Node& n : nodes_)
        if (n.height > 0) sum += n.box.halfArea();
    return sum / rootArea;
}

std::string BoundsTree::validate() const {
    std::size_t leaves = 0;
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        if (n.height < 0) continue;
        const auto self = static_cast<std::int32_t>(i);
        const std::string where = "node " + std::to_string(i) + ": ";
        if (n.parent == kNone ? self != root_ : (at(n.parent).left != self && at(n.parent).right != self))
            return where + "parent link does not lead back";
        if (n.height == 0) {
            ++leaves;
            continue;
        }
        const Node& l = at(n.left);
        const Node& r = at(n.right);
        if (l.parent != self || r.parent != self) return where + "child's parent link is wrong";
        if (n.height != 1 + std::max(l.height, r.height)) return where + "height is stale";
        if (std::abs(l.height - r.height) > 1) return where + "out of balance";
        if (!(n.box == merge(l.box, r.box))) return where + "box is not its children's union";
    }
    if (leaves != leaves_) return "leaf count " + std::to_string(leaves) + " != " + std::to_string(leaves_);
    return {};
}

}  // namespace engine
