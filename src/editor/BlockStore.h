// Blocks as data: per colour group the ordered list of its blocks (the order the record, the
// counters and the exports rely on), each block a position (relative to its group, exactly as
// written, so records keep their bytes) and nothing else, with a sparse side table for the
// rare block that is turned or scaled or named otherwise than its group, and a cell index
// in chunks (BlockCells) from a cell to the blocks in it.
//
// A group's list is kept in pieces of at most kPiece blocks with a running count over them,
// so that putting a block in or taking one out anywhere in a list of a million costs a piece
// and a logarithm, not a move of the whole list, and finding a block's index does too.
// Blocks are named by BlockId: an id and a generation, so an id held past its block's end
// never reaches the block that took its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "common/ModelBlocks.h"
#include "editor/BlockId.h"
#include "editor/BlockCells.h"
#include "formats/VoxelModel.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace cw {

class BlockStore {
public:
    static constexpr std::size_t kPiece = 512;
    // `piece`: the most blocks a piece of a list holds (small ones let tests see many pieces).
    explicit BlockStore(std::size_t piece = kPiece) : pieceSize_(piece < 2 ? 2 : piece) {}

    // ---- Groups, by their index in the model's order ----
    std::size_t groupCount() const { return groups_.size(); }
    // An empty group at `at` whose blocks are named `colourName`.
    void insertGroup(std::size_t at, std::string colourName,
                     std::shared_ptr<engine::Material> material = {}, BlockPose pose = {});
    // Group `at` out, with every block still in it.
    void eraseGroup(std::size_t at);
    const std::string& groupName(std::size_t g) const { return group(g).name; }
    // Every block of group g takes `name` (a recolour).
    void renameGroup(std::size_t g, std::string name);
    const std::shared_ptr<engine::Material>& material(std::size_t g) const {
        return group(g).material;
    }
    void setMaterial(std::size_t g, std::shared_ptr<engine::Material> m) {
        group(g).material = std::move(m);
    }
    const BlockPose& groupPose(std::size_t g) const { return group(g).pose; }
    void setGroupPose(std::size_t g, const BlockPose& pose) { group(g).pose = pose; }

    // ---- Blocks ----
    std::size_t size() const { return blocks_; }
    std::size_t blockCount(std::size_t g) const { return group(g).count; }
    // A block into group g at list position `index` (blockCount(g) appends).
    BlockId insert(std::size_t g, std::size_t index, const BlockPose& pose, std::string_view name);
    BlockId append(std::size_t g, const BlockPose& pose, std::string_view name) {
        return insert(g, blockCount(g), pose, name);
    }
    // Blocks at `positions` (unturned, unscaled, named as the group) after the last of
    // group g, in order: what `append` one by one would do, at a fraction of its cost per
    // block (a model opened or imported whole).
    void appendPlain(std::size_t g, const glm::vec3* positions, std::size_t n);
    void erase(BlockId id);
    // The block into group g at `index`, keeping its pose and name.
    void move(BlockId id, std::size_t g, std::size_t index);
    bool contains(BlockId id) const;
    BlockId at(std::size_t g, std::size_t index) const;
    std::size_t groupOf(BlockId id) const;
    std::size_t indexOf(BlockId id) const;
    BlockPose pose(BlockId id) const;
    void setPose(BlockId id, const BlockPose& pose);
    std::string_view name(BlockId id) const;
    void setName(BlockId id, std::string_view name);
    // The block's cell (formats' cellOfBlock of its position; groups stand at the origin).
    glm::ivec3 cell(BlockId id) const;
    // cellOfBlock, the same for every position, without a library call per axis: a million
    // blocks put in or drawn ask it a million times.
    static glm::ivec3 cellAt(const glm::vec3& position) {
        // Beyond this a float has no fraction, and beyond 2^31 the conversion would not hold.
        constexpr float kPlain = 1073741824.0f;
        const float x = position.x - 0.5f, y = position.y, z = position.z - 0.5f;
        if (!(x < kPlain && x > -kPlain && y < kPlain && y > -kPlain && z < kPlain &&
              z > -kPlain))
            return cellOfBlock(position);
        return {roundHalfAway(x), roundHalfAway(y), roundHalfAway(z)};
    }
    // Neither turned nor scaled (its pose is its position alone).
    bool plain(BlockId id) const { return extra_.empty() || !isTurned(id.index); }
    std::size_t turnedOrNamed() const { return extra_.size(); }
    // The sum of the positions of group g's blocks, kept as they come and go, so that its
    // centre costs nothing per block; exact for lattice positions up to far beyond a model's
    // size.
    const glm::dvec3& positionSum(std::size_t g) const { return group(g).sum; }
    // Their mean (g holds a block): computed in single precision where the sum is exact
    // there, as adding the positions one by one in floats would give it.
    glm::vec3 meanPosition(std::size_t g) const;

    // ---- Cells ----
    // The first block put in `cell` that is still there, or none.
    BlockId first(glm::ivec3 cell) const;
    bool taken(glm::ivec3 cell) const { return static_cast<bool>(first(cell)); }
    // Asks for the table's slot of the cell of a block at `position` to come into the caches:
    // a builder that puts in a whole model asks a few blocks ahead, so that a million blocks,
    // whose cells are far more than the caches hold, do not wait for memory one by one.
    void prefetch(const glm::vec3& position) const;
    static constexpr std::size_t kPrefetchAhead = 16;
    const CellBounds& bounds() const { return cells_.bounds(); }

    // Each block of group g in order: visit(BlockId).
    template <class F>
    void forEach(std::size_t g, F&& visit) const {
        for (const std::uint32_t p : group(g).pieces)
            for (const std::uint32_t i : pieces_[p].ids) visit(BlockId{i, generation_[i]});
    }
    // Position of a block known to be in the store (forEach's ids): no checks.
    const glm::vec3& positionAt(BlockId id) const { return position_[id.index]; }

    void clear();
    // Room for `blocks` more blocks (a whole model put in at once).
    void reserve(std::size_t blocks);
    std::size_t bytes() const;  // memory held, roughly

private:
    // std::lround of v (|v| < 2^30): to the nearest whole number, halves away from zero.
    static int roundHalfAway(float v) {
        const int i = static_cast<int>(v);             // towards zero
        const float rest = v - static_cast<float>(i);  // exact
        return rest >= 0.5f ? i + 1 : rest <= -0.5f ? i - 1 : i;
    }
    struct Group {
        std::string name;
        std::shared_ptr<engine::Material> material;
        BlockPose pose;
        std::vector<std::uint32_t> pieces;  // in list order
        std::vector<std::int32_t> counts;   // running counts over the pieces (a Fenwick tree)
        std::size_t count = 0;
        std::size_t index = 0;  // its place among the groups
        glm::dvec3 sum{0.0};    // of its blocks' positions
    };
    struct Piece {
        std::vector<std::uint32_t> ids;
        std::uint32_t group = 0;  // index of its group, kept as groups come and go
        std::uint32_t place = 0;  // its place in the group's pieces
    };
    // The rare block that is not plain: turned or scaled, or named otherwise than its group.
    struct Extra {
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        std::string name;
        bool named = false;  // `name` is the block's own
    };
    static constexpr std::uint32_t kFree = 0xFFFFFFFFu;

    bool isTurned(std::uint32_t i) const;
    Group& group(std::size_t g);
    const Group& group(std::size_t g) const;
    std::uint32_t check(BlockId id) const;  // the id's index, or throws
    // Running counts: add `delta` to piece `place`; the blocks in pieces before `place`;
    // the piece holding list position `index` and the position within it.
    static void countAdd(Group& g, std::size_t place, int delta);
    static std::size_t countBefore(const Group& g, std::size_t place);
    static void findPosition(const Group& g, std::size_t index, std::size_t& place,
                             std::size_t& offset);
    static void rebuildCounts(Group& g, const std::vector<Piece>& pieces);
    std::uint32_t newPiece(std::uint32_t group);
    void renumberPieces(Group& g, std::size_t from);
    // Takes `i` out of its piece (its group's list), leaving its data.
    void unlink(std::uint32_t i);
    // Puts `i` into group g at `index`.
    void link(std::uint32_t i, std::size_t g, std::size_t index);
    void setExtra(std::uint32_t i, const BlockPose& pose, std::string_view name,
                  const std::string& groupName);

    std::vector<std::unique_ptr<Group>> groups_;
    std::vector<Piece> pieces_;
    std::vector<std::uint32_t> freePieces_;
    // By block index.
    std::vector<glm::vec3> position_;
    std::vector<std::uint32_t> piece_;  // kFree for an index no block has
    std::vector<std::uint32_t> generation_;
    std::vector<std::uint32_t> freeIds_;
    std::unordered_map<std::uint32_t, Extra> extra_;
    BlockCells cells_;  // block indexes
    std::size_t blocks_ = 0;
    std::size_t pieceSize_ = kPiece;
};

// The blocks view (ModelBlocks) over a store. With `groups` (the model root, whose children
// stand for the store's groups in step) the groups' materials and poses are those objects'.
class StoreBlocks final : public ModelBlocks {
public:
    explicit StoreBlocks(const BlockStore& store, const engine::GameObject* groups = nullptr)
        : store_(store), groups_(groups) {}
    std::size_t groupCount() const override { return store_.groupCount(); }
    std::size_t blockCount(std::size_t group) const override { return store_.blockCount(group); }
    const engine::Material* material(std::size_t group) const override;
    BlockPose groupPose(std::size_t group) const override;
    BlockItem block(std::size_t group, std::size_t index) const override;
    void forEach(std::size_t group,
                 const std::function<void(const BlockItem&)>& visit) const override;
    void forEachPosition(std::size_t group,
                         const std::function<void(const glm::vec3&)>& visit) const override;

private:
    const BlockStore& store_;
    const engine::GameObject* groups_;
};

}  // namespace cw
