#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Inverse of an affine map as a linear part and a translation; false when the map squashes
// space flat (a zero scale), which leaves nothing to hit.
bool invertAffine(const glm::mat4& m, glm::mat3& linear, glm::vec3& shift) {
    const glm::mat3 l(m);
    const float det = glm::determinant(l);
    if (!(std::fabs(det) > 1e-24f) || !std::isfinite(det)) return false;
    linear = glm::inverse(l);
    shift = -(linear * glm::vec3(m[3]));
    return true;
}

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The collider's box in the frame of its top-level ancestor, or an empty box when it can never
// be hit. Padded a little so that rounding between this box and the exact triangle test never
// culls a ray that grazes an edge.
Aabb topBounds(const MeshCollider& c) {
    const auto& mesh = c.mesh();
    if (!mesh || mesh->vertices.empty()) return {};
    const glm::mat4 m = c.transform().localToTop();
    glm::mat3 l;
    glm::vec3 s;
    if (!invertAffine(m, l, s)) return {};
    Aabb box = transformed(Aabb{mesh->boundsMin, mesh->boundsMax}, m);
    if (!finite(box.lo) || !finite(box.hi)) return {};
    const glm::vec3 mag = glm::max(glm::abs(box.lo), glm::abs(box.hi));
    const float pad = 1e-5f * (1.0f + std::max(mag.x, std::max(mag.y, mag.z)));
    box.lo -= pad;
    box.hi += pad;
    return box;
}

bool castable(const MeshCollider& c, std::uint32_t layerMask) {
    const GameObject& obj = c.gameObject();
    return c.enabled() && c.mesh() && ((layerMask >> obj.layer()) & 1u) && obj.activeInHierarchy();
}

// The nearest hit so far, with the inverse of its collider's world map for the normal.
struct Best {
    float t;
    MeshCollider* collider = nullptr;
    int triangle = -1;
    glm::vec3 localNormal{0.0f};
    glm::mat3 worldToLocal{1.0f};

    std::optional<RaycastHit> result(const glm::vec3& origin, const glm::vec3& dir) const {
        if (!collider) return std::nullopt;
        RaycastHit h;
        h.point = origin + dir * t;
        h.distance = t;
        h.collider = collider;
        h.triangleIndex = triangle;
        // Normals map with the inverse transpose; that also keeps them outward under mirroring.
        h.normal = glm::normalize(glm::transpose(worldToLocal) * localNormal);
        return h;
    }
};

// Unit direction of a cast, or false when the ray or the distance cannot hit anything.
bool prepare(const Ray& ray, float maxDistance, glm::vec3& dir) {
    const float len = glm::length(ray.direction);
    if (!(len > 0.0f) || !std::isfinite(len) || !(maxDistance >= 0.0f) || !finite(ray.origin))
        return false;
    dir = ray.direction / len;
    return true;
}

}  // namespace

std::optional<RaycastHit> Physics::raycast(const Ray& ray, std::uint32_t layerMask,
                                           float maxDistance) {
    sync();
    glm::vec3 dir;
    if (!prepare(ray, maxDistance, dir)) return std::nullopt;
    Best best{maxDistance};
    for (auto& [id, tt] : trees_) {
        const GameObject* top = tt.top.get();
        if (!top || !top->activeSelf()) continue;
        glm::mat3 topLinear;
        glm::vec3 topShift;
        if (!invertAffine(top->transform().localToWorld(), topLinear, topShift)) continue;
        // Affine maps keep the ray parameter, so t stays a world distance in every frame.
        const glm::vec3 o = topLinear * ray.origin + topShift;
        const glm::vec3 d = topLinear * dir;
        tt.tree.raycast(RayQuery(o, d), best.t, [&](std::uint32_t item, float& limit) {
            MeshCollider& c = *colliders_[item];
            if (!castable(c, layerMask)) return;
            glm::mat3 linear;
            glm::vec3 shift;
            if (!invertAffine(c.transform().localToTop(), linear, shift)) return;
            MeshCollider::LocalHit h;
            if (!c.intersectLocal(linear * o + shift, linear * d, limit, h)) return;
            if (best.collider && h.t >= limit) return;  // an equal hit found earlier stands
            limit = h.t;
            best.collider = &c;
            best.triangle = h.triangle;
            best.localNormal = h.normal;
            best.worldToLocal = linear * topLinear;
        });
    }
    return best.result(ray.origin, dir);
}

std::optional<RaycastHit> Physics::raycastNaive(const Ray& ray, std::uint32_t layerMask,
                                                float maxDistance) {
    glm::vec3 dir;
    if (!prepare(ray, maxDistance, dir)) return std::nullopt;
    Best best{maxDistance};
    for (MeshCollider* c : colliders_) {
        if (!castable(*c, layerMask)) continue;
        glm::mat3 linear;
        glm::vec3 shift;
        if (!invertAffine(c->transform().localToWorld(), linear, shift)) continue;
        MeshCollider::LocalHit h;
        if (!c->intersectLocal(linear * ray.origin + shift, linear * dir, best.t, h)) continue;
        if (best.collider && h.t >= best.t) continue;
        best.t = h.t;
        best.collider = c;
        best.triangle = h.triangle;
        best.localNormal = h.normal;
        best.worldToLocal = linear;
    }
    return best.result(ray.origin, dir);
}

void Physics::sync() {
    const bool bulk = pending_.size() > kBulk;
    if (bulk) bulkLoad();
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        MeshCollider* c = pending_[i];
        if (!c) continue;
        c->pendingAt_ = MeshCollider::kUnlisted;
        place(*c);
    }
    if (bulk) {
        // A tree made for a batch may have received no collider after all.
        std::vector<std::uint32_t> unused;
        for (const auto& [id, tt] : trees_)
            if (tt.tree.empty()) unused.push_back(id);
        for (std::uint32_t id : unused) dropTree(id);
    }
    // A scene's worth of new blocks must not leave its list's storage behind.
    if (pending_.capacity() > kBulk) {
        std::vector<MeshCollider*>().swap(pending_);
    } else {
        pending_.clear();
    }
}

// A scene built at once (a project opened, a scene loaded) puts thousands of colliders into
// one top at the first cast. Such a tree is built top down in one go, which is faster and
// tighter than one insert after another; a big batch for a tree that already holds colliders
// at least gets its storage sized once, instead of leaving outgrown copies on the heap.
void Physics::bulkLoad() {
    std::vector<std::pair<GameObject*, std::size_t>> tops;  // a few tops at most, else give up
    for (MeshCollider* c : pending_) {
        if (!c || c->tree_ != 0) continue;
        GameObject* top = c->gameObject().top();
        auto it =
            std::find_if(tops.begin(), tops.end(), [&](const auto& t) { return t.first == top; });
        if (it != tops.end()) {
            ++it->second;
        } else if (tops.size() < 8) {
            tops.emplace_back(top, 1);
        }
    }
    for (const auto& [top, count] : tops) {
        if (count <= kBulk) continue;
        TopTree& tt = treeFor(top);
        if (!tt.tree.empty()) {
            tt.tree.reserve(count);
            continue;
        }
        std::vector<std::pair<Aabb, std::uint32_t>> boxes;  // box and collider slot
        boxes.reserve(count);
        for (MeshCollider*& c : pending_) {
            if (!c || c->tree_ != 0 || c->gameObject().top() != top) continue;
            const Aabb box = topBounds(*c);
            if (!box.empty()) boxes.emplace_back(box, c->slot_);
            c->pendingAt_ = MeshCollider::kUnlisted;
            c = nullptr;
        }
        tt.tree.build(boxes);
        const std::uint32_t id = treeByTop_.at(top);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            MeshCollider& c = *colliders_[boxes[i].second];
            c.tree_ = id;
            c.leaf_ = static_cast<std::int32_t>(i);
        }
    }
}

Physics::TopTree& Physics::treeFor(GameObject* top) {
    auto [pos, fresh] = treeByTop_.try_emplace(top, nextTreeId_);
    if (fresh) trees_.emplace(nextTreeId_++, TopTree{ObjectRef(top), {}});
    return trees_.at(pos->second);
}

const BoundsTree* Physics::treeOf(const GameObject& top) {
    sync();
    auto it = treeByTop_.find(&top);
    return it == treeByTop_.end() ? nullptr : &trees_.at(it->second).tree;
}

void Physics::place(MeshCollider& c) {
    GameObject* top = c.gameObject().top();
    const Aabb box = topBounds(c);
    if (c.tree_ != 0) {
        BoundsTree& tree = trees_.at(c.tree_).tree;
        if (trees_.at(c.tree_).top.get() == top && !box.empty()) {
            if (!(tree.bounds(c.leaf_) == box)) tree.update(c.leaf_, box);
            return;
        }
        takeOut(c);
    }
    if (box.empty()) return;
    c.leaf_ = treeFor(top).tree.insert(box, c.slot_);
    c.tree_ = treeByTop_.at(top);
}

void Physics::takeOut(MeshCollider& c) {
    TopTree& tt = trees_.at(c.tree_);
    tt.tree.remove(c.leaf_);
    const std::uint32_t id = c.tree_;
    c.tree_ = 0;
    c.leaf_ = -1;
    if (tt.tree.empty()) dropTree(id);
}

void Physics::dropTree(std::uint32_t id) {
    auto it = trees_.find(id);
    if (it == trees_.end()) return;
    it->second.tree.forEachLeaf([&](std::int32_t, std::uint32_t item) {
        colliders_[item]->tree_ = 0;
        colliders_[item]->leaf_ = -1;
    });
    for (auto b = treeByTop_.begin(); b != treeByTop_.end(); ++b)
        if (b->second == id) {
            treeByTop_.erase(b);
            break;
        }
    trees_.erase(it);
}

void Physics::add(MeshCollider& c) {
    if (c.slot_ != MeshCollider::kUnlisted) return;
    c.slot_ = static_cast<std::uint32_t>(colliders_.size());
    colliders_.push_back(&c);
    markDirty(c);
}

void Physics::remove(MeshCollider& c) {
    if (c.slot_ == MeshCollider::kUnlisted) return;
    if (c.tree_ != 0) takeOut(c);
    MeshCollider* last = colliders_.back();
    colliders_[c.slot_] = last;
    last->slot_ = c.slot_;
    if (last->tree_ != 0) trees_.at(last->tree_).tree.setItem(last->leaf_, last->slot_);
    colliders_.pop_back();
    c.slot_ = MeshCollider::kUnlisted;
    if (c.pendingAt_ != MeshCollider::kUnlisted) {
        pending_[c.pendingAt_] = nullptr;
        c.pendingAt_ = MeshCollider::kUnlisted;
    }
}

void Physics::markDirty(MeshCollider& c) {
    if (c.slot_ == MeshCollider::kUnlisted || c.pendingAt_ != MeshCollider::kUnlisted) return;
    c.pendingAt_ = static_cast<std::uint32_t>(pending_.size());
    pending_.push_back(&c);
}

void Physics::markSubtree(GameObject& obj) {
    for (const auto& comp : obj.components())
        if (auto* c = dynamic_cast<MeshCollider*>(comp.get())) markDirty(*c);
    for (const auto& child : obj.children()) markSubtree(*child);
}

void Physics::onTransformChanged(GameObject& obj) { markSubtree(obj); }

void Physics::onObjectDestroyed(GameObject& obj) {
    // A whole tree goes at once, instead of leaf by leaf as its colliders end.
    auto it = treeByTop_.find(&obj);
    if (it != treeByTop_.end()) dropTree(it->second);
}

}  // namespace engine
