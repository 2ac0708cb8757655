#include "platform/physics/BoundsTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void BoundsTree::setParent(NodeRef r, std::int32_t p) {
    if (isLeaf(r)) {
        leaf(r).parent = p;
    } else {
        node(r).parent = p;
    }
}

Aabb& BoundsTree::boxOf(NodeRef r) {
    const std::int32_t p = parentOf(r);
    return p == kNone ? rootBox_ : node(p).box[sideOf(p, r)];
}

const Aabb& BoundsTree::boxOf(NodeRef r) const {
    const std::int32_t p = parentOf(r);
    return p == kNone ? rootBox_ : node(p).box[sideOf(p, r)];
}

const Aabb& BoundsTree::bounds(std::int32_t leafId) const { return boxOf(~leafId); }

std::int32_t BoundsTree::allocateNode() {
    if (freeNode_ != kNone) {
        const std::int32_t i = freeNode_;
        freeNode_ = node(i).parent;
        node(i) = Node{};
        return i;
    }
    nodes_.emplace_back();
    return static_cast<std::int32_t>(nodes_.size() - 1);
}

void BoundsTree::releaseNode(std::int32_t i) {
    Node& n = node(i);
    n = Node{};
    n.height = -1;
    n.parent = freeNode_;
    freeNode_ = i;
}

void BoundsTree::clear() {
    nodes_.clear();
    nodes_.shrink_to_fit();
    leaves_.clear();
    leaves_.shrink_to_fit();
    heap_.clear();
    root_ = kNoRef;
    rootBox_ = Aabb{};
    freeNode_ = freeLeaf_ = kNone;
    leafCount_ = 0;
}

void BoundsTree::reserve(std::size_t moreLeaves) {
    nodes_.reserve(nodes_.size() + moreLeaves);
    leaves_.reserve(leaves_.size() + moreLeaves);
}

void BoundsTree::build(const std::vector<std::pair<Aabb, std::uint32_t>>& boxes) {
    if (!empty()) throw std::logic_error("BoundsTree::build(): the tree already holds leaves");
    clear();
    if (boxes.empty()) return;
    // Room for a quarter more leaves: the edits after a bulk build (the taps after a project
    // opens) insert one at a time, and without it the first of them would copy the whole tree
    // into new storage. Room not yet used is address space only, not resident memory.
    const std::size_t room = boxes.size() + std::max<std::size_t>(boxes.size() / 4, 16);
    leaves_.reserve(room);
    leaves_.resize(boxes.size());
    nodes_.reserve(room - 1);
    std::vector<std::int32_t> order(boxes.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::int32_t>(i);
    root_ = buildRange(boxes, order.data(), order.data() + order.size(), kNone, rootBox_);
    leafCount_ = boxes.size();
}

BoundsTree::NodeRef BoundsTree::buildRange(const std::vector<std::pair<Aabb, std::uint32_t>>& boxes,
                                           std::int32_t* first, std::int32_t* last,
                                           std::int32_t parent, Aabb& box) {
    auto entry = [&](std::int32_t i) -> const std::pair<Aabb, std::uint32_t>& {
        return boxes[static_cast<std::size_t>(i)];
    };
    if (last - first == 1) {
        leaves_[static_cast<std::size_t>(*first)] = Leaf{parent, entry(*first).second};
        box = entry(*first).first;
        return ~*first;
    }
    Aabb centres;
    for (const std::int32_t* i = first; i != last; ++i)
        centres.add(entry(*i).first.lo + entry(*i).first.hi);
    const glm::vec3 spread = centres.hi - centres.lo;
    const int axis =
        spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    std::int32_t* mid = first + (last - first) / 2;
    std::nth_element(first, mid, last, [&](std::int32_t a, std::int32_t b) {
        return entry(a).first.lo[axis] + entry(a).first.hi[axis] <
               entry(b).first.lo[axis] + entry(b).first.hi[axis];
    });
    const std::int32_t p = allocateNode();
    Aabb b0, b1;
    const NodeRef c0 = buildRange(boxes, first, mid, p, b0);
    const NodeRef c1 = buildRange(boxes, mid, last, p, b1);
    Node& n = node(p);  // after the recursion, which may have moved nodes_
    n.child[0] = c0;
    n.child[1] = c1;
    n.box[0] = b0;
    n.box[1] = b1;
    n.parent = parent;
    n.height = 1 + std::max(heightOf(c0), heightOf(c1));
    box = merge(b0, b1);
    return p;
}

std::int32_t BoundsTree::insert(const Aabb& box, std::uint32_t item) {
    std::int32_t id;
    if (freeLeaf_ != kNone) {
        id = freeLeaf_;
        freeLeaf_ = static_cast<std::int32_t>(leaves_[static_cast<std::size_t>(id)].item);
    } else {
        id = static_cast<std::int32_t>(leaves_.size());
        leaves_.emplace_back();
    }
    leaves_[static_cast<std::size_t>(id)] = Leaf{kNone, item};
    attach(~id, box);
    ++leafCount_;
    return id;
}

void BoundsTree::remove(std::int32_t leafId) {
    detach(~leafId);
    Leaf& l = leaves_[static_cast<std::size_t>(leafId)];
    l.parent = kFree;
    l.item = static_cast<std::uint32_t>(freeLeaf_);
    freeLeaf_ = leafId;
    // Dropping the storage of a tree that emptied keeps a cleared scene from holding memory.
    if (--leafCount_ == 0) clear();
}

void BoundsTree::update(std::int32_t leafId, const Aabb& box) {
    detach(~leafId);
    attach(~leafId, box);
}

// The sibling that minimises the tree's total area after the insert. The cost of pairing with
// node x is the area of (x + box) plus the growth that the insert forces on every ancestor of
// x; a subtree can do no better than area(box) plus that growth, which bounds the search.
// Only leaves and nodes of two leaves qualify: the new parent is then balanced itself, so
// one rotation per ancestor keeps the whole tree balanced.
BoundsTree::NodeRef BoundsTree::bestSibling(const Aabb& box) {
    const double boxArea = box.halfArea();
    NodeRef best = kNoRef;
    double bestCost = std::numeric_limits<double>::infinity();
    auto later = [](const Candidate& a, const Candidate& b) { return a.inherited > b.inherited; };
    heap_.clear();
    heap_.push_back({0.0, root_, rootBox_});
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        const Candidate c = heap_.back();
        heap_.pop_back();
        if (c.inherited + boxArea >= bestCost) break;  // the cheapest bound left cannot win
        const double merged = merge(c.box, box).halfArea();
        if (heightOf(c.ref) <= 1 && merged + c.inherited < bestCost) {
            bestCost = merged + c.inherited;
            best = c.ref;
        }
        if (isLeaf(c.ref)) continue;
        // Growth of an infinite area is taken as none (inf - inf would be NaN).
        const double area = c.box.halfArea();
        const double inherited = c.inherited + (merged == area ? 0.0 : merged - area);
        if (inherited + boxArea >= bestCost) continue;
        const Node& n = node(c.ref);
        for (int s = 0; s < 2; ++s) {
            heap_.push_back({inherited, n.child[s], n.box[s]});
            std::push_heap(heap_.begin(), heap_.end(), later);
        }
    }
    if (best != kNoRef) return best;
    // Every cost was infinite (a box of infinite area, in the tree or arriving): any place
    // keeps the tree correct, and the shorter side keeps it shallow.
    NodeRef r = root_;
    while (heightOf(r) > 1) {
        const Node& n = node(r);
        r = heightOf(n.child[0]) <= heightOf(n.child[1]) ? n.child[0] : n.child[1];
    }
    return r;
}

void BoundsTree::attach(NodeRef r, const Aabb& box) {
    if (root_ == kNoRef) {
        root_ = r;
        rootBox_ = box;
        setParent(r, kNone);
        return;
    }
    const NodeRef sibling = bestSibling(box);
    const std::int32_t up = parentOf(sibling);
    const std::int32_t p = allocateNode();  // may move nodes_: no references held across it
    Node& n = node(p);
    n.child[0] = sibling;
    n.child[1] = r;
    n.box[0] = boxOf(sibling);
    n.box[1] = box;
    n.parent = up;
    n.height = 1 + heightOf(sibling);
    if (up == kNone) {
        root_ = p;
    } else {
        node(up).child[sideOf(up, sibling)] = p;
    }
    setParent(sibling, p);
    setParent(r, p);
    refitUp(p);
}

void BoundsTree::detach(NodeRef r) {
    if (r == root_) {
        root_ = kNoRef;
        rootBox_ = Aabb{};
        return;
    }
    const std::int32_t p = parentOf(r);
    const int side = sideOf(p, r);
    const NodeRef sibling = node(p).child[1 - side];
    const Aabb sibBox = node(p).box[1 - side];
    const std::int32_t up = node(p).parent;
    if (up == kNone) {
        root_ = sibling;
        rootBox_ = sibBox;
    } else {
        const int s = sideOf(up, p);
        node(up).child[s] = sibling;
        node(up).box[s] = sibBox;
    }
    setParent(sibling, up);
    releaseNode(p);
    setParent(r, kNone);
    if (up != kNone) refitUp(up);
}

// Writes node i's box into its parent's slot (or the root box) and recomputes its height.
void BoundsTree::refit(std::int32_t i) {
    Node& n = node(i);
    n.height = 1 + std::max(heightOf(n.child[0]), heightOf(n.child[1]));
    boxOf(i) = merge(n.box[0], n.box[1]);
}

void BoundsTree::refitUp(std::int32_t i) {
    while (i != kNone) {
        i = balance(i);
        refit(i);
        i = node(i).parent;
    }
}

// When one child of `a` is two levels taller than the other, that child c takes a's place:
// a becomes c's child and takes one of c's children, the other stays with c. Unlike in a
// search tree any grandchild may move, so c keeps its taller child (which restores the
// balance, c being balanced itself), and of two equal ones the one that leaves a with the
// smaller box moves to a.
std::int32_t BoundsTree::balance(std::int32_t a) {
    const int tilt = heightOf(node(a).child[1]) - heightOf(node(a).child[0]);
    if (tilt >= -1 && tilt <= 1) return a;
    const int tall = tilt > 1 ? 1 : 0;
    const std::int32_t c = node(a).child[tall];  // two levels above its sibling: not a leaf
    const Aabb stayBox = node(a).box[1 - tall];
    const NodeRef stay = node(a).child[1 - tall];

    const int h0 = heightOf(node(c).child[0]), h1 = heightOf(node(c).child[1]);
    int keep = h0 > h1 ? 0 : 1;
    if (h0 == h1)  // either restores the balance: give a the child that leaves a smaller
        keep = merge(stayBox, node(c).box[1]).halfArea() < merge(stayBox, node(c).box[0]).halfArea()
                   ? 0
                   : 1;
    const NodeRef give = node(c).child[1 - keep];
    const Aabb giveBox = node(c).box[1 - keep];
    const NodeRef keepRef = node(c).child[keep];
    const Aabb keepBox = node(c).box[keep];

    const std::int32_t up = node(a).parent;
    node(c).parent = up;
    if (up == kNone) {
        root_ = c;
    } else {
        node(up).child[sideOf(up, a)] = c;
    }
    Node& na = node(a);
    na.child[tall] = give;
    na.box[tall] = giveBox;
    na.parent = c;
    na.height = 1 + std::max(heightOf(stay), heightOf(give));
    setParent(give, a);
    Node& nc = node(c);
    nc.child[0] = a;
    nc.box[0] = merge(stayBox, giveBox);
    nc.child[1] = keepRef;
    nc.box[1] = keepBox;
    return c;  // the caller refits c, which writes its box into up
}

double BoundsTree::cost() const {
    if (root_ == kNoRef) return 0.0;
    const double rootArea = rootBox_.halfArea();
    if (rootArea <= 0.0) return 0.0;
    double sum = 0.0;
    for (const Node& n : nodes_)
        if (n.height > 0) sum += merge(n.box[0], n.box[1]).halfArea();
    return sum / rootArea;
}

std::string BoundsTree::validate() const {
    auto name = [](NodeRef r) {
        return isLeaf(r) ? "leaf " + std::to_string(~r) : "node " + std::to_string(r);
    };
    // Every live reference must lead back from its parent.
    auto linked = [&](NodeRef r) {
        const std::int32_t p = parentOf(r);
        return p == kNone
                   ? r == root_
                   : (node(p).height > 0 && (node(p).child[0] == r || node(p).child[1] == r));
    };
    std::size_t leaves = 0;
    for (std::size_t i = 0; i < leaves_.size(); ++i) {
        if (leaves_[i].parent == kFree) continue;
        ++leaves;
        if (!linked(~static_cast<NodeRef>(i)))
            return name(~static_cast<NodeRef>(i)) + ": parent link does not lead back";
    }
    if (leaves != leafCount_)
        return "leaf count " + std::to_string(leaves) + " != " + std::to_string(leafCount_);
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        if (n.height < 0) continue;
        const auto self = static_cast<NodeRef>(i);
        const std::string where = name(self) + ": ";
        if (!linked(self)) return where + "parent link does not lead back";
        for (int s = 0; s < 2; ++s) {
            if (parentOf(n.child[s]) != self) return where + "child's parent link is wrong";
            if (!isLeaf(n.child[s])) {
                const Node& c = node(n.child[s]);
                if (!(n.box[s] == merge(c.box[0], c.box[1])))
                    return where + "child box is not its children's union";
            }
        }
        const int h0 = heightOf(n.child[0]), h1 = heightOf(n.child[1]);
        if (n.height != 1 + std::max(h0, h1)) return where + "height is stale";
        if (std::abs(h0 - h1) > 1) return where + "out of balance";
    }
    if (root_ != kNoRef && !isLeaf(root_) &&
        !(rootBox_ == merge(node(root_).box[0], node(root_).box[1])))
        return "root box is not its children's union";
    return {};
}

}  // namespace engine
