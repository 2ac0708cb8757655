// The cells that a shape gesture covers, as plain lattice geometry: no scene, no model rule.
// A Cell is a block's place on the lattice in whole numbers: (floor(x), y, floor(z)) of the
// block's position (k + 0.5, y, k + 0.5) in the model root's frame. What a cell holds is asked
// through the callbacks, so the same rules run on the scene (ray probes, group walks) and on
// small tables in tests. Every list comes in a fixed order, the order the edits then take.
#pragma once

#include <cstddef>
#include <functional>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

namespace cw::shapes {

using Cell = glm::ivec3;

struct CellHash {
    std::size_t operator()(const Cell& c) const noexcept {
        // Three 21-bit fields: distinct for every cell within a million of the origin.
        const auto u = [](int v) { return static_cast<std::size_t>(v) & 0x1FFFFF; };
        return u(c.x) | (u(c.y) << 21) | (u(c.z) << 42);
    }
};
using CellSet = std::unordered_set<Cell, CellHash>;

// Whether a cell satisfies a rule (holds a block; holds a block of the tapped colour).
using CellTest = std::function<bool(const Cell&)>;

Cell cellAt(glm::vec3 position);  // a block position -> its cell (y rounded to the nearest)
glm::vec3 positionOf(const Cell& c);
// The axis (0 x, 1 y, 2 z) of a unit face normal such as (0, 0, -1).
int axisOf(const Cell& normal);

// The grid's footprint: cells with minX <= x < maxX and minZ <= z < maxZ. Cells below y = 0
// lie under the grid.
struct Footprint {
    int minX = -10, maxX = 10, minZ = -10, maxZ = 10;
    bool contains(const Cell& c) const {
        return c.x >= minX && c.x < maxX && c.z >= minZ && c.z < maxZ;
    }
    static Footprint centred(int side) {
        return {-side / 2, side - side / 2, -side / 2, side - side / 2};
    }
};

// Every cell of the box with corners a and b (inclusive), from a's corner outwards: y slowest,
// then z, then x.
std::vector<Cell> boxBetween(const Cell& a, const Cell& b);
// The one-layer box: the rectangle between a and b in a's layer across `axis` (b's coordinate on
// that axis is ignored).
std::vector<Cell> boxOnLayer(const Cell& a, const Cell& b, int axis);

// The straight cells from a to b, both included, one step per cell along the longest axis
// (the others rounded half away from a), so consecutive cells touch by a face, an edge or a
// corner.
std::vector<Cell> lineCells(const Cell& a, const Cell& b);

// A brush of `size` x `size` cells (size >= 1) in c's layer across `axis`: c first, then the
// others row by row. Sizes even in number lean to the positive side of c.
std::vector<Cell> brushCells(const Cell& c, int size, int axis);

// The blocks joined to `start` face to face through blocks that pass `sameGroup` (start
// included when it passes), in breadth-first order, at most `limit` of them.
std::vector<Cell> connectedBlocks(const Cell& start, const CellTest& sameGroup,
                                  std::size_t limit = static_cast<std::size_t>(-1));

// The empty cells of start's layer across `axis` joined to start by their sides, bounded by
// that layer's blocks and, in an upright layer, by the grid below (y < 0). `closed` is false
// (and `cells` empty) when the region reaches out of the grid's footprint or above `ceiling`
// (the highest block of the model: nothing above it can close a region), or when start itself
// is taken or outside the footprint.
struct LayerFill {
    std::vector<Cell> cells;
    bool closed = false;
};
LayerFill layerFill(const Cell& start, int axis, const CellTest& occupied, const Footprint& grid,
                    int ceiling);

// The blocks whose faces toward `normal` make one connected, coplanar patch of one colour with
// the face of block `start`: blocks of start's layer across normal's axis that pass
// `sameGroup`, joined by their sides, whose neighbour across the face is empty.
std::vector<Cell> extrudeFaces(const Cell& start, const Cell& normal, const CellTest& sameGroup,
                               const CellTest& occupied);
// The cells an extrude of those faces by `depth` whole cells reaches: outwards (depth > 0) the
// cells in front of each face, layer by layer; inwards (depth < 0) the face blocks themselves
// and those behind them, |depth| layers deep. The caller keeps those it can change.
std::vector<Cell> extrudeCells(const std::vector<Cell>& faces, const Cell& normal, int depth);

// How a selection is carried: shifted by whole cells, or turned a quarter about the vertical
// axis, or flipped across x or z, in place. A turn or a flip keeps to the box of the cells
// (w x d cells across x and z): the flips mirror x or z within it, the turn (x, z) -> (z, -x)
// leaves a d x w box whose middle is the old box's middle, rounded towards it by whole cells
// (so four turns bring every cell back). Heights stay as they are.
enum class Carry { Shift, Turn, FlipX, FlipZ };
// Where each of `cells` goes, in the same order; `by` is the shift's step.
std::vector<Cell> carried(const std::vector<Cell>& cells, Carry how, const Cell& by = Cell{0});

}  // namespace cw::shapes
