/*
 * Keeps the blocks in arrays indexed by block number, and each group's order as a list of pieces,
 * short runs of block numbers, so an insert or removal shifts one piece and not the whole group. A
 * tree of running counts turns an index into a piece and back. Edits go through link() and
 * unlink(), which keep the lists, counts and position sums in step, while their callers look after
 * the cell table, the total and the sparse extra_ entries. StoreBlocks at the end offers the same
 * data to readers of the whole model.
 */
#include "editor/BlockStore.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <string>

#include "common/GroupMaterial.h"
#include "formats/VoxelModel.h"
#include "platform/core/GameObject.h"

namespace cw {

namespace {

// Compares exactly: the quaternion (-1, 0, 0, 0) turns nothing, yet counts as turned and gets an
// entry in extra_.
bool plainTurn(const BlockPose& p) {
    return p.rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && p.scale == glm::vec3(1.0f);
}

}  // namespace

BlockStore::Group& BlockStore::group(std::size_t g) {
    if (g >= groups_.size()) throw std::out_of_range("no colour group " + std::to_string(g));
    return *groups_[g];
}

const BlockStore::Group& BlockStore::group(std::size_t g) const {
    if (g >= groups_.size()) throw std::out_of_range("no colour group " + std::to_string(g));
    return *groups_[g];
}

std::uint32_t BlockStore::check(BlockId id) const {
    if (!contains(id)) throw std::out_of_range("no such block in the store");
    return id.index;
}

// An erased block fails on kFree, and one whose number was reused fails on the generation: after
// {5, 0} is erased, the next block numbered 5 is {5, 1}. The bounds test comes first, so a default
// id never indexes the arrays.
bool BlockStore::contains(BlockId id) const {
    return id.index < piece_.size() && piece_[id.index] != kFree &&
           generation_[id.index] == id.generation;
}

// ---- Running counts over a group's pieces (a Fenwick tree, indexes from 1 inside) ----

void BlockStore::countAdd(Group& g, std::size_t place, int delta) {
    // i & (~i + 1) is the lowest set bit of i. With 8 pieces, a change at place 4 visits i = 5, 6
    // and 8, the entries whose ranges cover that piece.
    for (std::size_t i = place + 1; i <= g.counts.size(); i += i & (~i + 1))
        g.counts[i - 1] += delta;
}

// Adds up the blocks in the pieces before `place`. For place 5 it reads counts[4], which covers
// piece 4 alone, then counts[3], which covers pieces 0 to 3.
std::size_t BlockStore::countBefore(const Group& g, std::size_t place) {
    std::int64_t s = 0;
    for (std::size_t i = place; i > 0; i -= i & (~i + 1)) s += g.counts[i - 1];
    return static_cast<std::size_t>(s);
}

// Walks down the count tree in halving steps, skipping each run of pieces that ends at or before
// `index`. Pieces of 3, 2 and 4 blocks give counts 3, 5, 4; index 5 skips the first two at once
// and lands on place 2, offset 0. The index must be below the group's block count: one equal to it
// yields a place past the last piece.
void BlockStore::findPosition(const Group& g, std::size_t index, std::size_t& place,
                              std::size_t& offset) {
    const std::size_t n = g.counts.size();
    std::size_t pos = 0;
    std::size_t rest = index;
    for (std::size_t step = n ? std::bit_floor(n) : 0; step > 0; step >>= 1)
        if (pos + step <= n && static_cast<std::size_t>(g.counts[pos + step - 1]) <= rest) {
            pos += step;
            rest -= static_cast<std::size_t>(g.counts[pos - 1]);
        }
    place = pos;
    offset = rest;
}

// Needed whenever a piece is added to or taken out of the list, because later places shift and the
// tree's ranges no longer match; countAdd() only serves a change of size within a piece.
void BlockStore::rebuildCounts(Group& g, const std::vector<Piece>& pieces) {
    const std::size_t n = g.pieces.size();
    g.counts.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        g.counts[i] = static_cast<std::int32_t>(pieces[g.pieces[i]].ids.size());
    // Each entry passes its finished sum on to the next range that contains it, so one pass is
    // enough: sizes 3, 2, 4, 1 become 3, 5, 4, 10.
    for (std::size_t i = 1; i <= n; ++i)
        if (const std::size_t j = i + (i & (~i + 1)); j <= n) g.counts[j - 1] += g.counts[i - 1];
}

// May grow pieces_, so a reference into it taken earlier must not be used afterwards. The caller
// puts the piece in the group's list and sets its place with renumberPieces().
std::uint32_t BlockStore::newPiece(std::uint32_t groupIndex) {
    std::uint32_t p;
    if (!freePieces_.empty()) {
        p = freePieces_.back();
        freePieces_.pop_back();
        pieces_[p] = Piece{};
    } else {
        p = static_cast<std::uint32_t>(pieces_.size());
        pieces_.emplace_back();
    }
    pieces_[p].group = groupIndex;
    // One more than the limit, because link() inserts first and splits afterwards.
    pieces_[p].ids.reserve(pieceSize_ + 1);
    return p;
}

// A piece's stored place lets unlink() and indexOf() find it in the group without searching the
// list.
void BlockStore::renumberPieces(Group& g, std::size_t from) {
    for (std::size_t k = from; k < g.pieces.size(); ++k)
        pieces_[g.pieces[k]].place = static_cast<std::uint32_t>(k);
}

// ---- Groups ----

void BlockStore::insertGroup(std::size_t at, std::string colourName,
                             std::shared_ptr<engine::Material> material, BlockPose pose) {
    // A place equal to the number of groups is allowed and appends.
    if (at > groups_.size()) throw std::out_of_range("no place " + std::to_string(at));
    auto g = std::make_unique<Group>();
    g->name = std::move(colourName);
    g->material = std::move(material);
    g->pose = pose;
    groups_.insert(groups_.begin() + static_cast<std::ptrdiff_t>(at), std::move(g));
    // The groups from here on have moved up by one, and their pieces hold the group number too.
    // Blocks refer only to their piece, so none of them needs a change.
    for (std::size_t k = at; k < groups_.size(); ++k) {
        groups_[k]->index = k;
        for (const std::uint32_t p : groups_[k]->pieces)
            pieces_[p].group = static_cast<std::uint32_t>(k);
    }
}

void BlockStore::eraseGroup(std::size_t at) {
    Group& g = group(at);
    for (const std::uint32_t p : g.pieces) {
        // Each block is released as erase() would do it: out of its cell, without an extra entry,
        // and with a new generation so that ids still held stop matching.
        for (const std::uint32_t i : pieces_[p].ids) {
            cells_.remove(cellAt(position_[i]), i);
            extra_.erase(i);
            piece_[i] = kFree;
            ++generation_[i];
            freeIds_.push_back(i);
        }
        // Must come before the piece is emptied, which loses the size.
        blocks_ -= pieces_[p].ids.size();
        pieces_[p] = Piece{};
        freePieces_.push_back(p);
    }
    // Ends the life of `g`, so the loop below goes through groups_ again.
    groups_.erase(groups_.begin() + static_cast<std::ptrdiff_t>(at));
    for (std::size_t k = at; k < groups_.size(); ++k) {
        groups_[k]->index = k;
        for (const std::uint32_t p : groups_[k]->pieces)
            pieces_[p].group = static_cast<std::uint32_t>(k);
    }
}

// Leaves every block of the group with the new name. Blocks without a name of their own read the
// group's, so only entries in extra_ have to change.
void BlockStore::renameGroup(std::size_t g, std::string name) {
    Group& gr = group(g);
    gr.name = std::move(name);
    if (extra_.empty()) return;
    for (const std::uint32_t p : gr.pieces)
        for (const std::uint32_t i : pieces_[p].ids)
            if (auto it = extra_.find(i); it != extra_.end()) {
                it->second.named = false;
                it->second.name.clear();
                // With the name gone, an entry that holds no turn or scale either has nothing left
                // to say.
                if (it->second.rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) &&
                    it->second.scale == glm::vec3(1.0f))
                    extra_.erase(it);
            }
}

// ---- Blocks in their lists ----

void BlockStore::link(std::uint32_t i, std::size_t gi, std::size_t index) {
    // position_[i] must be set already, since it goes into the group's sum. The cell table and the
    // total are left to the caller, as a move between groups changes neither.
    Group& g = group(gi);
    if (index > g.count) throw std::out_of_range("no place " + std::to_string(index));
    std::size_t place = 0, offset = 0;
    if (g.pieces.empty() ||
        (index == g.count && pieces_[g.pieces.back()].ids.size() >= pieceSize_)) {
        // A new last piece: appends keep the pieces full.
        const std::uint32_t p = newPiece(static_cast<std::uint32_t>(gi));
        g.pieces.push_back(p);
        renumberPieces(g, g.pieces.size() - 1);
        rebuildCounts(g, pieces_);
        place = g.pieces.size() - 1;
    } else if (index == g.count) {
        place = g.pieces.size() - 1;
        offset = pieces_[g.pieces.back()].ids.size();
    } else {
        // The index is below the count here, as findPosition() requires.
        findPosition(g, index, place, offset);
        // At the start of a piece: the end of the one before, while it has room.
        if (offset == 0 && place > 0 && pieces_[g.pieces[place - 1]].ids.size() < pieceSize_) {
            // Both spots mean the same index in the group. Using the earlier piece's free room
            // puts off a split of the later one.
            --place;
            offset = pieces_[g.pieces[place]].ids.size();
        }
    }
    const std::uint32_t p = g.pieces[place];
    auto& ids = pieces_[p].ids;
    ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(offset), i);
    piece_[i] = p;
    countAdd(g, place, +1);
    ++g.count;
    g.sum += glm::dvec3(position_[i]);
    if (ids.size() <= pieceSize_) return;
    // Full: the upper half becomes a piece of its own after it.
    const std::uint32_t q = newPiece(static_cast<std::uint32_t>(gi));
    // Taken afresh because newPiece() may have moved pieces_ and left `ids` dangling.
    auto& lower = pieces_[p].ids;
    // With a piece size of 4, the fifth block leaves 2 in the lower piece and 3 in the upper, so
    // both have room for further inserts.
    const auto half = static_cast<std::ptrdiff_t>(lower.size() / 2);
    pieces_[q].ids.assign(lower.begin() + half, lower.end());
    lower.erase(lower.begin() + half, lower.end());
    for (const std::uint32_t moved : pieces_[q].ids) piece_[moved] = q;
    g.pieces.insert(g.pieces.begin() + static_cast<std::ptrdiff_t>(place + 1), q);
    renumberPieces(g, place + 1);
    rebuildCounts(g, pieces_);
}

// Takes the block out of its list only. Its position, generation, cell and extra entry stay, which
// is what move() relies on; erase() clears up the rest.
void BlockStore::unlink(std::uint32_t i) {
    const std::uint32_t p = piece_[i];
    Piece& piece = pieces_[p];
    Group& g = *groups_[piece.group];
    // From the back: the blocks taken out are mostly those put in last.
    const auto back = std::find(piece.ids.rbegin(), piece.ids.rend(), i);
    // base() of a reverse iterator points one past the element found, hence the step back.
    piece.ids.erase(std::prev(back.base()));
    piece_[i] = kFree;
    const std::size_t place = piece.place;
    countAdd(g, place, -1);
    --g.count;
    g.sum -= glm::dvec3(position_[i]);
    // Drops any rounding left over from adding and subtracting, so a group that fills again starts
    // from an exact zero.
    if (g.count == 0) g.sum = glm::dvec3(0.0);
    // A group's only piece stays even when empty, ready for the next block. Any other empty piece
    // is dropped, or it would take up a place in the list for nothing.
    if (!piece.ids.empty() || g.pieces.size() == 1) return;
    g.pieces.erase(g.pieces.begin() + static_cast<std::ptrdiff_t>(place));
    renumberPieces(g, place);
    rebuildCounts(g, pieces_);
    pieces_[p] = Piece{};
    freePieces_.push_back(p);
}

void BlockStore::setExtra(std::uint32_t i, const BlockPose& pose, std::string_view name,
                          const std::string& groupName) {
    // A name equal to the group's is not stored, so the block follows the group when that is
    // renamed.
    const bool named = name != groupName;
    // Keeps extra_ sparse: a block with the group's name and no turn or scale has no entry, and
    // one it had is removed.
    if (!named && plainTurn(pose)) {
        if (!extra_.empty()) extra_.erase(i);
        return;
    }
    Extra& e = extra_[i];
    e.rotation = pose.rotation;
    e.scale = pose.scale;
    e.named = named;
    e.name = named ? std::string(name) : std::string();
}

BlockId BlockStore::insert(std::size_t g, std::size_t index, const BlockPose& pose,
                           std::string_view name) {
    const std::string& groupName = group(g).name;  // checks g before anything changes
    if (index > group(g).count) throw std::out_of_range("no place " + std::to_string(index));
    std::uint32_t i;
    if (!freeIds_.empty()) {
        // The number's generation was raised when its last block left, so the new id differs from
        // the old one.
        i = freeIds_.back();
        freeIds_.pop_back();
    } else {
        i = static_cast<std::uint32_t>(position_.size());
        position_.emplace_back();
        piece_.push_back(kFree);
        generation_.push_back(0);
    }
    position_[i] = pose.position;
    setExtra(i, pose, name, groupName);
    link(i, g, index);
    const BlockId id{i, generation_[i]};
    cells_.add(cellAt(pose.position), i);
    ++blocks_;
    return id;
}

// Does the work of many insert() calls at the group's end, for blocks with the group's name and no
// turn or scale. The numbers it reuses have no entry in extra_, because erasing removed it.
// `positions` must not point into position_, which may move as it grows.
void BlockStore::appendPlain(std::size_t gi, const glm::vec3* positions, std::size_t n) {
    Group& g = group(gi);
    if (n == 0) return;
    const std::size_t firstNewPiece = g.pieces.size();
    std::uint32_t piece = g.pieces.empty() ? kFree : g.pieces.back();
    for (std::size_t k = 0; k < n; ++k) {
        if (k + kPrefetchAhead < n) prefetch(positions[k + kPrefetchAhead]);
        const glm::vec3& p = positions[k];
        std::uint32_t i;
        if (!freeIds_.empty()) {
            i = freeIds_.back();
            freeIds_.pop_back();
            position_[i] = p;
        } else {
            i = static_cast<std::uint32_t>(position_.size());
            position_.push_back(p);
            piece_.push_back(kFree);
            generation_.push_back(0);
        }
        // The piece is held by number, not by reference, since newPiece() may move pieces_. Until
        // the loop ends the group's counts and places are out of date, so nothing in it may look a
        // block up by index.
        if (piece == kFree || pieces_[piece].ids.size() >= pieceSize_) {
            piece = newPiece(static_cast<std::uint32_t>(gi));
            g.pieces.push_back(piece);
        }
        pieces_[piece].ids.push_back(i);
        piece_[i] = piece;
        g.sum += glm::dvec3(p);
        cells_.add(cellAt(p), i);
    }
    // The counts once for the whole run; a piece that was there already only grew.
    renumberPieces(g, firstNewPiece == 0 ? 0 : firstNewPiece - 1);
    rebuildCounts(g, pieces_);
    g.count += n;
    blocks_ += n;
}

void BlockStore::erase(BlockId id) {
    const std::uint32_t i = check(id);
    cells_.remove(cellAt(position_[i]), i);
    unlink(i);
    // Otherwise the next block to get this number would inherit the turn or name.
    if (!extra_.empty()) extra_.erase(i);
    ++generation_[i];
    freeIds_.push_back(i);
    --blocks_;
}

// The id stays valid and the cell table is untouched, since the position does not change. Within
// one group the index applies after the block is taken out: moving A in A, B, C to 1 gives B, A,
// C.
void BlockStore::move(BlockId id, std::size_t g, std::size_t index) {
    const std::uint32_t i = check(id);
    if (index > group(g).count) throw std::out_of_range("no place " + std::to_string(index));
    // Pose and name are read before unlink(), which marks the block as free and would make check()
    // throw. The name is copied because the view may point into an entry that setExtra() changes.
    const BlockPose p = pose(id);
    const std::string n(name(id));
    unlink(i);
    link(i, g, index);
    // Compared with the new group's name, so a block that read "FF0000" from its old group keeps
    // that as its own name in a group called "00FF00".
    setExtra(i, p, n, groups_[g]->name);
}

BlockId BlockStore::at(std::size_t g, std::size_t index) const {
    const Group& gr = group(g);
    if (index >= gr.count) throw std::out_of_range("no block " + std::to_string(index));
    std::size_t place = 0, offset = 0;
    findPosition(gr, index, place, offset);
    const std::uint32_t i = pieces_[gr.pieces[place]].ids[offset];
    return {i, generation_[i]};
}

std::size_t BlockStore::groupOf(BlockId id) const { return pieces_[piece_[check(id)]].group; }

// Adds the blocks in earlier pieces to the offset in its own: with pieces of 3, 2 and 4, the
// second block of the third has index 5 + 1 = 6.
std::size_t BlockStore::indexOf(BlockId id) const {
    const std::uint32_t i = check(id);
    const Piece& piece = pieces_[piece_[i]];
    const auto back = std::find(piece.ids.rbegin(), piece.ids.rend(), i);
    const auto offset = static_cast<std::size_t>(std::prev(back.base()) - piece.ids.begin());
    return countBefore(*groups_[piece.group], piece.place) + offset;
}

BlockPose BlockStore::pose(BlockId id) const {
    const std::uint32_t i = check(id);
    BlockPose p;
    p.position = position_[i];
    if (!extra_.empty())
        if (const auto it = extra_.find(i); it != extra_.end()) {
            p.rotation = it->second.rotation;
            p.scale = it->second.scale;
        }
    return p;
}

void BlockStore::setPose(BlockId id, const BlockPose& p) {
    const std::uint32_t i = check(id);
    const glm::ivec3 was = cellAt(position_[i]), now = cellAt(p.position);
    // A block that stays in its cell is not entered again, as that would put it behind other
    // blocks of the same cell and change which one first() returns.
    if (was != now) {
        cells_.remove(was, i);
        cells_.add(now, i);
    }
    const std::string n(name(id));
    Group& g = *groups_[pieces_[piece_[i]].group];
    // Needs the old position, so it comes before the overwrite.
    g.sum += glm::dvec3(p.position) - glm::dvec3(position_[i]);
    position_[i] = p.position;
    setExtra(i, p, n, g.name);
}

// The view points into the store and holds until the block's entry or the group's name changes;
// copy it before such a change.
std::string_view BlockStore::name(BlockId id) const {
    const std::uint32_t i = check(id);
    if (!extra_.empty())
        if (const auto it = extra_.find(i); it != extra_.end() && it->second.named)
            return it->second.name;
    return groups_[pieces_[piece_[i]].group]->name;
}

void BlockStore::setName(BlockId id, std::string_view n) {
    const std::uint32_t i = check(id);
    setExtra(i, pose(id), n, groups_[pieces_[piece_[i]].group]->name);
}

glm::vec3 BlockStore::meanPosition(std::size_t g) const {
    const Group& gr = group(g);
    // An empty group divides by 1, which avoids a division by zero.
    const double n = static_cast<double>(gr.count ? gr.count : 1);
    // Whole and half numbers below 2^23 add up exactly in floats: the mean is then the one
    // a float sum divided by the count gives.
    constexpr double kExact = 8388608.0;
    const glm::dvec3 a = glm::abs(gr.sum);
    if (a.x < kExact && a.y < kExact && a.z < kExact)
        return glm::vec3(gr.sum) / static_cast<float>(n);
    // For larger sums the division is done in double, and only the mean is narrowed.
    return glm::vec3(gr.sum / n);
}

// An entry may exist for a name alone, so finding one is not enough.
bool BlockStore::isTurned(std::uint32_t i) const {
    const auto it = extra_.find(i);
    return it != extra_.end() && !plainTurn({glm::vec3(0.0f), it->second.rotation, it->second.scale});
}

glm::ivec3 BlockStore::cell(BlockId id) const { return cellAt(position_[check(id)]); }

BlockId BlockStore::first(glm::ivec3 c) const {
    const std::uint32_t i = cells_.first(c);
    return i == BlockCells::kNone ? BlockId{} : BlockId{i, generation_[i]};
}

// Flattened: the table's prefetch alone is a call whose result nobody uses, which the
// compiler drops as a call without effects; inlined, the prefetch stays.
[[gnu::flatten]] void BlockStore::prefetch(const glm::vec3& position) const {
    cells_.prefetch(cellAt(position));
}

// Keeps the piece size. Generations start again from 0, so ids from before must not be used
// afterwards.
void BlockStore::clear() { *this = BlockStore(pieceSize_); }

// `blocks` is the number to be added to those already there. For 1,000,000 in an empty store the
// arrays get room for 1,129,096.
void BlockStore::reserve(std::size_t blocks) {
    const std::size_t n = blocks_ + blocks;
    // The blocks' own arrays with room to spare, untouched (so not resident) until used: made
    // exactly full, the first block added after an open moved all of them (20 MB at a million
    // blocks, ~1.5 ms in the first tap).
    const std::size_t room = n + n / 8 + 4096;
    position_.reserve(room);
    piece_.reserve(room);
    generation_.reserve(room);
    // Reckons with pieces only half full, as splits leave them. The division needs a piece size of
    // at least 2.
    pieces_.reserve(pieces_.size() + blocks / (pieceSize_ / 2) + 1);
    cells_.reserve(n);
}

// An estimate: it goes by capacity, so reserved but unused room counts, while name text kept
// outside the string objects does not.
std::size_t BlockStore::bytes() const {
    std::size_t n = sizeof(*this) + cells_.bytes();
    n += position_.capacity() * sizeof(glm::vec3) + piece_.capacity() * 4 +
         generation_.capacity() * 4 + freeIds_.capacity() * 4;
    for (const Piece& p : pieces_) n += sizeof(Piece) + p.ids.capacity() * 4;
    for (const auto& g : groups_) n += sizeof(Group) + g->pieces.capacity() * 8;
    n += extra_.size() * (sizeof(Extra) + 32);
    return n;
}

// ---- The view ----

const engine::Material* StoreBlocks::material(std::size_t group) const {
    // With group objects present, they decide material and pose, so child n must be the store's
    // group n. The raw pointer is kept alive by the group's component, not by this call.
    if (groups_) return GroupMaterial::of(groups_->child(group)).get();
    return store_.material(group).get();
}

BlockPose StoreBlocks::groupPose(std::size_t group) const {
    if (!groups_) return store_.groupPose(group);
    const auto& t = groups_->child(group).transform();
    return {t.localPosition(), t.localRotation(), t.localScale()};
}

// The name is a view into the store, so a reader that keeps it past a change must copy it.
BlockItem StoreBlocks::block(std::size_t group, std::size_t index) const {
    const BlockId id = store_.at(group, index);
    return {store_.pose(id), store_.name(id)};
}

void StoreBlocks::forEach(std::size_t group,
                          const std::function<void(const BlockItem&)>& visit) const {
    store_.forEach(group, [&](BlockId id) { visit({store_.pose(id), store_.name(id)}); });
}

void StoreBlocks::forEachPosition(std::size_t group,
                                  const std::function<void(const glm::vec3&)>& visit) const {
    // Asks for the position alone, sparing each block the pose and name look-ups.
    store_.forEach(group, [&](BlockId id) { visit(store_.positionAt(id)); });
}

}  // namespace cw
