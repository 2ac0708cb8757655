/*
 * Keeps blocks of several surfaces on a lattice and turns them, a chunk at a time, into indexed
 * triangles. Each block is recorded twice: in its chunk's cell list for its surface, and in the
 * occupancy counts that decide which faces are hidden; edits must change both alike. After an
 * edit, touch() gives new version numbers to the chunks whose mesh may differ, while changes that
 * leave the meshes alone raise only the model's version. buildChunk() reads both records and
 * splits the result into pieces, which mayFace() can then rule out for a given eye position.
 */
#include "platform/render/LatticeModel.h"

#include <algorithm>
#include <bitset>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/render/Material.h"

namespace engine {

namespace {

constexpr int kSide = CellOccupancy::kChunkSize;
constexpr int kCellsPerChunk = kSide * kSide * kSide;

}  // namespace

LatticeModel::LatticeModel(ObjectRef frame, glm::vec3 cellOrigin)
    : frame_(std::move(frame)), cellOrigin_(cellOrigin) {}

// Throws for an index out of range or a slot no longer live, so the methods that start here fail
// before they change anything. The reference lasts only until surfaces_ grows or is cleared.
LatticeModel::Surface& LatticeModel::at(int surface) {
    if (surface < 0 || static_cast<std::size_t>(surface) >= surfaces_.size() ||
        !surfaces_[static_cast<std::size_t>(surface)].live)
        throw std::out_of_range("LatticeModel: no surface " + std::to_string(surface));
    return surfaces_[static_cast<std::size_t>(surface)];
}

const LatticeModel::Surface& LatticeModel::at(int surface) const {
    return const_cast<LatticeModel*>(this)->at(surface);
}

bool LatticeModel::hasSurface(int surface) const {
    return surface >= 0 && static_cast<std::size_t>(surface) < surfaces_.size() &&
           surfaces_[static_cast<std::size_t>(surface)].live;
}

// Takes the first dead slot before growing the list, so an index freed by removeSurface can come
// back for another surface. Live surfaces never shift, which keeps their indices valid.
int LatticeModel::addSurface(std::shared_ptr<Material> material, bool opaque) {
    auto free =
        std::find_if(surfaces_.begin(), surfaces_.end(), [](const Surface& s) { return !s.live; });
    if (free == surfaces_.end()) free = surfaces_.insert(surfaces_.end(), Surface{});
    *free = Surface{std::move(material), opaque, true, 0};
    ++version_;
    return static_cast<int>(free - surfaces_.begin());
}

void LatticeModel::removeSurface(int surface) {
    Surface& s = at(surface);
    last_ = nullptr;  // chunks may go
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        auto& list = it->second.surfaces;
        auto cells = std::find_if(list.begin(), list.end(),
                                  [&](const SurfaceCells& c) { return c.surface == surface; });
        if (cells != list.end()) {
            // Moved out first, because erasing the entry would destroy the list the loop below
            // walks.
            const std::vector<std::uint16_t> gone = std::move(cells->cells);
            list.erase(cells);
            for (std::uint16_t i : gone) {
                const glm::ivec3 cell = cellAt(it->first, i);
                occupancy_.remove(cell, s.opaque);
                // Does not disturb the iteration: touching looks chunks up but never inserts or
                // erases one. Neighbours already erased are just not found.
                touch(cell);
            }
        }
        it = list.empty() ? chunks_.erase(it) : std::next(it);
    }
    // Only after the loop, which still needs s.opaque to take the right kind of block out of the
    // occupancy.
    s = Surface{};
    // A stale index left here would apply to whichever surface reuses the slot.
    std::erase(order_, surface);
    ++version_;
}

void LatticeModel::setMaterial(int surface, std::shared_ptr<Material> material) {
    Surface& s = at(surface);
    if (s.material == material) return;
    s.material = std::move(material);
    // Chunk versions stay as they are: the pieces name a surface, not its material, so no mesh has
    // to be rebuilt.
    ++version_;
}

const std::shared_ptr<Material>& LatticeModel::material(int surface) const {
    return at(surface).material;
}

bool LatticeModel::opaque(int surface) const { return at(surface).opaque; }

void LatticeModel::setOpaque(int surface, bool opaque) {
    Surface& s = at(surface);
    if (s.opaque == opaque) return;
    // The lists hold one entry per block, so a cell with two blocks of this surface has both
    // swapped, one at a time. Blocks of other surfaces in the cell keep their own kind.
    for (const auto& [key, chunk] : chunks_)
        for (const SurfaceCells& cells : chunk.surfaces) {
            if (cells.surface != surface) continue;
            for (std::uint16_t i : cells.cells) {
                const glm::ivec3 cell = cellAt(key, i);
                occupancy_.remove(cell, s.opaque);
                occupancy_.add(cell, opaque);
            }
        }
    s.opaque = opaque;
    // Neighbouring chunks are touched as well, since faces there may become hidden or exposed.
    for (const auto& [key, chunk] : chunks_)
        for (const SurfaceCells& cells : chunk.surfaces)
            if (cells.surface == surface)
                for (std::uint16_t i : cells.cells) touch(cellAt(key, i));
}

void LatticeModel::setDrawOrder(std::vector<int> surfaces) {
    if (surfaces == order_) return;
    order_ = std::move(surfaces);
    // Chunk meshes do not depend on this order; buildChunk sorts by surface index instead.
    ++version_;
}

// Undoes chunkOf and indexInChunk: cell (-1, 0, 0) is stored in chunk (-1, 0, 0) at index 15, and
// -16 + 15 gives -1 back.
glm::ivec3 LatticeModel::cellAt(glm::ivec3 chunk, int index) const {
    constexpr int m = kSide - 1;
    constexpr int shift = CellOccupancy::kChunkShift;
    return chunk * kSide + glm::ivec3(index & m, (index >> shift) & m, (index >> (2 * shift)) & m);
}

void LatticeModel::addCell(int surface, glm::ivec3 cell) {
    Surface& s = at(surface);
    const glm::ivec3 key = CellOccupancy::chunkOf(cell);
    if (!last_ || key != lastKey_) {
        last_ = &chunks_[key];  // an unordered_map's elements stay where they are
        lastKey_ = key;
    }
    Chunk& chunk = *last_;
    auto cells = std::find_if(chunk.surfaces.begin(), chunk.surfaces.end(),
                              [&](const SurfaceCells& c) { return c.surface == surface; });
    if (cells == chunk.surfaces.end())
        cells = chunk.surfaces.insert(chunk.surfaces.end(), SurfaceCells{surface, {}});
    // Repeats are kept, one entry per block. Indices run to 4095, so 16 bits hold them.
    cells->cells.push_back(static_cast<std::uint16_t>(CellOccupancy::indexInChunk(cell)));
    occupancy_.add(cell, s.opaque);
    ++s.blocks;
    touch(cell);
}

bool LatticeModel::removeCell(int surface, glm::ivec3 cell) {
    Surface& s = at(surface);
    auto chunk = chunks_.find(CellOccupancy::chunkOf(cell));
    if (chunk == chunks_.end()) return false;
    auto& list = chunk->second.surfaces;
    auto cells = std::find_if(list.begin(), list.end(),
                              [&](const SurfaceCells& c) { return c.surface == surface; });
    if (cells == list.end()) return false;
    const auto index = static_cast<std::uint16_t>(CellOccupancy::indexInChunk(cell));
    // From the back: the cells taken out are mostly the ones put in last (an undo, an erase
    // of a block just added, a group emptied from its end), and those are found at once
    // instead of after a walk over a full chunk.
    auto& v = cells->cells;
    const auto back = std::find(v.rbegin(), v.rend(), index);
    if (back == v.rend()) return false;
    // A reverse iterator's base() is one past its element, hence the step back. The last entry
    // then fills the gap, which reorders the list; buildChunk does not rely on its order.
    const auto found = std::prev(back.base());
    *found = v.back();
    cells->cells.pop_back();
    if (cells->cells.empty()) list.erase(cells);
    occupancy_.remove(cell, s.opaque);
    --s.blocks;
    // Before the chunk is erased: touching it raises version_ even when this was the model's only
    // chunk and no neighbour exists to be touched.
    touch(cell);
    if (list.empty()) {
        if (last_ == &chunk->second) last_ = nullptr;
        chunks_.erase(chunk);
    }
    return true;
}

std::size_t LatticeModel::blockCount(int surface) const { return at(surface).blocks; }

// Counts blocks, not cells: two blocks sharing a cell count as two.
std::size_t LatticeModel::blockCount() const {
    std::size_t n = 0;
    for (const Surface& s : surfaces_) n += s.blocks;
    return n;
}

// Old surface indices stop being valid and numbering starts at 0 again. nextChunkVersion_ is not
// reset, so a chunk made later at the same key cannot repeat a version from before.
void LatticeModel::clear() {
    surfaces_.clear();
    order_.clear();
    chunks_.clear();
    last_ = nullptr;
    occupancy_.clear();
    loose_.clear();
    ++version_;
}

void LatticeModel::setAmbientOcclusion(bool on) {
    if (ambientOcclusion_ == on) return;
    ambientOcclusion_ = on;
    // The shading is stored in the vertices and also picks each face's diagonal, so every chunk
    // needs a new mesh.
    touchAll();
}

// A key without a chunk is ignored: nothing is stored there, so there is no mesh to go stale.
void LatticeModel::touchChunk(glm::ivec3 key) {
    if (last_ && key == lastKey_) return touchChunk(*last_);
    auto it = chunks_.find(key);
    if (it != chunks_.end()) touchChunk(it->second);
}

void LatticeModel::touchChunk(Chunk& chunk) {
    chunk.version = nextChunkVersion_++;
    ++version_;
}

void LatticeModel::touchAll() {
    for (auto& [key, chunk] : chunks_) chunk.version = nextChunkVersion_++;
    ++version_;
}

// Cell (15, 0, 5) touches x chunks 0 to 1 and y chunks -1 to 0, four in all; a cell in a chunk's
// corner touches eight. Diagonal neighbours count because corner shading looks across edges and
// corners.
void LatticeModel::touch(glm::ivec3 cell) {
    const glm::ivec3 key = CellOccupancy::chunkOf(cell);
    const glm::ivec3 local = cell - key * kSide;
    // Along each axis: this chunk, and the neighbour the cell borders on (if any).
    glm::ivec3 lo = key, hi = key;
    for (int a = 0; a < 3; ++a) {
        if (local[a] == 0) lo[a] -= 1;
        if (local[a] == kSide - 1) hi[a] += 1;
    }
    for (int x = lo.x; x <= hi.x; ++x)
        for (int y = lo.y; y <= hi.y; ++y)
            for (int z = lo.z; z <= hi.z; ++z) touchChunk({x, y, z});
}

LatticeModel::ChunkMesh LatticeModel::buildChunk(glm::ivec3 key) const {
    ChunkMesh mesh;
    auto it = chunks_.find(key);
    if (it == chunks_.end()) return mesh;
    std::vector<const SurfaceCells*> list;
    for (const SurfaceCells& s : it->second.surfaces) list.push_back(&s);
    // Lists stand in the order surfaces first reached the chunk; sorting makes the order of the
    // pieces independent of the editing history.
    std::sort(list.begin(), list.end(),
              [](const SurfaceCells* a, const SurfaceCells* b) { return a->surface < b->surface; });
    const ChunkCovers covers(occupancy_, key);
    std::bitset<kCellsPerChunk> present;
    std::vector<int> cells;
    std::array<std::vector<glm::ivec3>, 4> quarters;
    const auto emit = [&](Piece& piece, glm::ivec3 cell, CellFace face) {
        const FaceCorners c = faceCorners(face, cellCentre(cell));
        // True only before the piece's first face, so the bounds start from a real corner instead
        // of the origin.
        if (piece.first == mesh.indices.size()) piece.low = piece.high = c.position[0];
        for (const glm::vec3& p : c.position) {
            piece.low = glm::min(piece.low, p);
            piece.high = glm::max(piece.high, p);
        }
        std::array<std::uint8_t, 4> dark{};
        if (ambientOcclusion_) dark = faceOcclusion(cell, face, covers);
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        for (std::size_t k = 0; k < 4; ++k)
            mesh.vertices.push_back({c.position[k], c.normal, c.uv[k], kLight[dark[k]]});
        // The cube's diagonal (corners 0 and 2), unless the other one is the lighter:
        // split along the darker one, a shaded corner smears across the whole face.
        const bool flip = dark[0] + dark[2] > dark[1] + dark[3];
        if (flip) {
            for (std::uint32_t k : {1u, 2u, 3u, 1u, 3u, 0u}) mesh.indices.push_back(base + k);
        } else {
            for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + k);
        }
    };
    // Each face adds 6 indices, so three faces give a count of 18. A piece without faces is
    // dropped.
    const auto finish = [&](Piece piece) {
        piece.count = static_cast<std::uint32_t>(mesh.indices.size()) - piece.first;
        if (piece.count) mesh.pieces.push_back(piece);
    };
    for (const SurfaceCells* s : list) {
        // Each cell once, in the chunk's order, however many of the surface's blocks it holds.
        present.reset();
        for (std::uint16_t i : s->cells) present.set(i);
        cells.clear();
        for (int i = 0; i < kCellsPerChunk; ++i)
            if (present.test(static_cast<std::size_t>(i))) cells.push_back(i);
        const auto first = [&] { return static_cast<std::uint32_t>(mesh.indices.size()); };
        // A see-through surface becomes one piece with faces of all directions, which mayFace
        // never rejects. Faces between two see-through cells are kept, as only opaque blocks
        // cover.
        if (!at(s->surface).opaque) {
            Piece piece{s->surface, first(), 0, kAnyFace, 0.0f};
            for (int i : cells) {
                const glm::ivec3 cell = cellAt(key, i);
                for (int f = 0; f < kCellFaceCount; ++f)
                    if (!covers.covers(cell + faceDirection(static_cast<CellFace>(f))))
                        emit(piece, cell, static_cast<CellFace>(f));
            }
            finish(piece);
            continue;
        }
        for (int f = 0; f < kCellFaceCount; ++f) {
            const auto face = static_cast<CellFace>(f);
            const glm::ivec3 n = faceDirection(face);
            const int axis = n.x != 0 ? 0 : n.y != 0 ? 1 : 2;
            const bool up = n[axis] > 0;
            // The faces of each quarter of the chunk's side apart, so a view that takes in
            // part of a large side sends part of it.
            for (auto& quarter : quarters) quarter.clear();
            for (int i : cells) {
                const glm::ivec3 cell = cellAt(key, i);
                if (covers.covers(cell + n)) continue;
                const glm::ivec3 local = cell - key * kSide;
                // For an Up face the axis is y, so u comes from z and v from x: local z = 9, x = 3
                // gives u = 1, v = 0 and quarter 1.
                const int u = local[(axis + 1) % 3] >= kSide / 2;
                const int v = local[(axis + 2) % 3] >= kSide / 2;
                quarters[static_cast<std::size_t>(u + 2 * v)].push_back(cell);
            }
            for (const auto& quarter : quarters) {
                Piece piece{s->surface, first(), 0, f, 0.0f};
                for (std::size_t k = 0; k < quarter.size(); ++k) {
                    const glm::ivec3 cell = quarter[k];
                    const float plane =
                        cellCentre(cell)[axis] + 0.5f * static_cast<float>(n[axis]);
                    // Keeps the plane that is easiest to see: the lowest for faces looking up the
                    // axis, the highest for those looking down. With upward faces at 3.5 and 7.5
                    // it is 3.5, so an eye at 5 still gets the piece for its lower face.
                    if (k == 0 || (up ? plane < piece.plane : plane > piece.plane))
                        piece.plane = plane;
                    emit(piece, cell, face);
                }
                finish(piece);
            }
        }
    }
    return mesh;
}

// `eye` must be in the same coordinates as the mesh vertices. False means that the eye is behind
// every face of the piece; true may still include some faces turned away.
bool LatticeModel::mayFace(const Piece& piece, glm::vec3 eye) {
    if (piece.face == kAnyFace) return true;
    const glm::ivec3 n = faceDirection(static_cast<CellFace>(piece.face));
    const int axis = n.x != 0 ? 0 : n.y != 0 ? 1 : 2;
    // A margin toward drawing: a face seen edge-on covers no pixel either way, and the eye
    // is found through a matrix inverse that rounds.
    constexpr float kMargin = 1e-3f;
    return n[axis] > 0 ? eye[axis] > piece.plane - kMargin : eye[axis] < piece.plane + kMargin;
}

// Shares ownership and does not look for repeats, so a model added twice is listed twice.
void LatticeModels::add(std::shared_ptr<LatticeModel> model) {
    models_.push_back(std::move(model));
}

// Drops every entry for the model along with its share of ownership; a pointer not in the list
// changes nothing.
void LatticeModels::remove(const LatticeModel* model) {
    std::erase_if(models_, [&](const auto& m) { return m.get() == model; });
}

}  // namespace engine
