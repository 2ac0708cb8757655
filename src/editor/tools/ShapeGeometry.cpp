/*
 * Works out which whole-number cells a shape, a fill, an extrusion or a moved selection covers. It
 * holds no state: occupancy and grouping come in as tests passed by the caller, and results go
 * back as ordered cell lists. Positions enter through cellAt() and leave through positionOf().
 * Flat fills and face selection share one breadth-first spread and differ only in how they judge a
 * neighbour. The faces found by extrudeFaces() are the kind of list extrudeCells() repeats along
 * the normal.
 */
#include "editor/tools/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <stdexcept>

#include <glm/common.hpp>

namespace cw::shapes {

namespace {

const Cell kSides[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

int step(int from, int to) { return to >= from ? 1 : -1; }

// The two axes of a layer across `axis`, in x, y, z order.
void layerAxes(int axis, int& u, int& v) {
    u = axis == 0 ? 1 : 0;
    v = axis == 2 ? 1 : 2;
}

// What a spread across a layer does with a neighbour it reaches: leaves it out, takes it (and
// spreads on from it), or gives up.
enum class Spread { Skip, Take, Stop };

// Spreads from `start` across its layer (the plane across `axis`), face to face, each cell
// looked at once, into `out` (start first, then in the order reached). False when `judge`
// said Stop.
template <class Judge>
bool spreadInLayer(const Cell& start, int axis, std::vector<Cell>& out, Judge&& judge) {
    int u = 0, v = 0;
    layerAxes(axis, u, v);
    // The start goes in without being judged, so callers test it first. Refused cells stay in
    // `seen` too, so `judge` is asked at most once per cell.
    CellSet seen{start};
    out.push_back(start);
    for (std::size_t next = 0; next < out.size(); ++next)
        for (int a : {u, v})
            for (int s : {1, -1}) {
                Cell n = out[next];
                n[a] += s;
                if (!seen.insert(n).second) continue;
                switch (judge(n)) {
                    case Spread::Skip: break;
                    case Spread::Take: out.push_back(n); break;
                    // `out` keeps what was gathered up to here; the caller decides whether a
                    // partial spread is of use.
                    case Spread::Stop: return false;
                }
            }
    return true;
}

}  // namespace

// Cells are centred on halves in x and z but on whole numbers in y, hence floor for two axes and
// rounding for the third. (-0.5, 2, 3.5) gives cell (-1, 2, 3), and positionOf() turns that back
// into the same point.
Cell cellAt(glm::vec3 p) {
    return {static_cast<int>(std::floor(p.x)), static_cast<int>(std::lround(p.y)),
            static_cast<int>(std::floor(p.z))};
}

glm::vec3 positionOf(const Cell& c) {
    return {static_cast<float>(c.x) + 0.5f, static_cast<float>(c.y),
            static_cast<float>(c.z) + 0.5f};
}

int axisOf(const Cell& n) {
    if (n.x != 0) return 0;
    if (n.y != 0) return 1;
    if (n.z != 0) return 2;
    throw std::invalid_argument("axisOf(): a zero normal has no axis");
}

std::vector<Cell> boxBetween(const Cell& a, const Cell& b) {
    std::vector<Cell> out;
    // Both corners count: from (2, 0, 0) to (0, 0, 1) the size is 3 x 1 x 2, six cells. They run
    // from `a` towards `b`, x fastest, then z, then y.
    const glm::ivec3 d = glm::abs(b - a) + 1;
    out.reserve(static_cast<std::size_t>(d.x) * static_cast<std::size_t>(d.y) *
                static_cast<std::size_t>(d.z));
    const int sx = step(a.x, b.x), sy = step(a.y, b.y), sz = step(a.z, b.z);
    for (int j = 0; j < d.y; ++j)
        for (int k = 0; k < d.z; ++k)
            for (int i = 0; i < d.x; ++i) out.push_back({a.x + sx * i, a.y + sy * j, a.z + sz * k});
    return out;
}

std::vector<Cell> boxOnLayer(const Cell& a, const Cell& b, int axis) {
    Cell end = b;
    end[axis] = a[axis];
    return boxBetween(a, end);
}

std::vector<Cell> lineCells(const Cell& a, const Cell& b) {
    const glm::ivec3 d = b - a;
    // The longest axis sets the number of steps, so it advances one cell each time and leaves no
    // gap. When both ends are the same cell, n is 0 and the loop with its division is skipped.
    const int n = std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)});
    std::vector<Cell> out;
    out.reserve(static_cast<std::size_t>(n) + 1);
    out.push_back(a);
    for (int i = 1; i <= n; ++i) {
        Cell c;
        for (int k = 0; k < 3; ++k)
            // Whole numbers over n: exact in double, so the halves are real halves.
            c[k] = a[k] + static_cast<int>(std::lround(static_cast<double>(d[k]) * i / n));
        out.push_back(c);
    }
    return out;
}

std::vector<Cell> brushCells(const Cell& c, int size, int axis) {
    if (size < 1) throw std::invalid_argument("brushCells(): a brush is at least one cell");
    int u = 0, v = 0;
    layerAxes(axis, u, v);
    std::vector<Cell> out{c};
    // An even size reaches one cell further on the positive side: 3 gives -1 to 1, 4 gives -1 to
    // 2.
    const int lo = -(size - 1) / 2, hi = size / 2;
    for (int j = lo; j <= hi; ++j)
        for (int i = lo; i <= hi; ++i) {
            if (i == 0 && j == 0) continue;
            Cell d = c;
            d[u] += i;
            d[v] += j;
            out.push_back(d);
        }
    return out;
}

std::vector<Cell> connectedBlocks(const Cell& start, const CellTest& sameGroup, std::size_t limit) {
    std::vector<Cell> out;
    if (limit == 0 || !sameGroup(start)) return out;
    CellSet seen{start};
    out.push_back(start);
    // `out` is the queue: its tail past `next` is still to be expanded.
    for (std::size_t next = 0; next < out.size(); ++next)
        for (const Cell& side : kSides) {
            const Cell n = out[next] + side;
            // Only accepted cells enter `seen`, so a refused one may be tested again from another
            // neighbour; `sameGroup` has to answer consistently.
            if (seen.count(n) || !sameGroup(n)) continue;
            seen.insert(n);
            out.push_back(n);
            if (out.size() == limit) return out;
        }
    return out;
}

LayerFill layerFill(const Cell& start, int axis, const CellTest& occupied, const Footprint& grid,
                    int ceiling) {
    LayerFill fill;
    if (!grid.contains(start) || occupied(start)) return fill;
    const bool upright = axis != 1;
    fill.closed = spreadInLayer(start, axis, fill.cells, [&](const Cell& n) {
        if (upright && n.y < 0) return Spread::Skip;  // the grid closes an upright layer below
        // Asked before the limits below, so a block standing just outside the grid or above the
        // ceiling still closes the layer.
        if (occupied(n)) return Spread::Skip;
        if (!grid.contains(n) || (upright && n.y > ceiling)) return Spread::Stop;
        return Spread::Take;
    });
    // An open layer leaves the cells reached before the stop, which must not pass for a fill.
    if (!fill.closed) fill.cells.clear();
    return fill;
}

std::vector<Cell> extrudeFaces(const Cell& start, const Cell& normal, const CellTest& sameGroup,
                               const CellTest& occupied) {
    std::vector<Cell> out;
    // A face is open when its block belongs to the group and the cell in front of it along the
    // normal is free.
    const auto open = [&](const Cell& c) { return sameGroup(c) && !occupied(c + normal); };
    if (!open(start)) return out;
    spreadInLayer(start, axisOf(normal), out,
                  [&](const Cell& n) { return open(n) ? Spread::Take : Spread::Skip; });
    return out;
}

std::vector<Cell> extrudeCells(const std::vector<Cell>& faces, const Cell& normal, int depth) {
    std::vector<Cell> out;
    out.reserve(faces.size() * static_cast<std::size_t>(std::abs(depth)));
    // Outward layers start in front of the faces, inward ones at the faces themselves: depth 2
    // gives offsets 1 and 2, depth -2 gives 0 and -1, and depth 0 gives nothing.
    if (depth > 0) {
        for (int j = 1; j <= depth; ++j)
            for (const Cell& f : faces) out.push_back(f + normal * j);
    } else {
        for (int j = 0; j < -depth; ++j)
            for (const Cell& f : faces) out.push_back(f - normal * j);
    }
    return out;
}

// Output keeps the input order, one cell for each, so lists kept alongside by index still match.
// `by` matters only for Shift.
std::vector<Cell> carried(const std::vector<Cell>& cells, Carry how, const Cell& by) {
    std::vector<Cell> out;
    out.reserve(cells.size());
    if (how == Carry::Shift) {
        for (const Cell& c : cells) out.push_back(c + by);
        return out;
    }
    // front() below needs at least one cell.
    if (cells.empty()) return out;
    Cell low = cells.front(), high = cells.front();
    for (const Cell& c : cells) {
        low = glm::min(low, c);
        high = glm::max(high, c);
    }
    const int w = high.x - low.x + 1, d = high.z - low.z + 1;
    // Truncation towards zero: a turn and the next one round by opposite amounts.
    const int shiftX = (w - d) / 2, shiftZ = (d - w) / 2;
    for (const Cell& c : cells) {
        const int dx = c.x - low.x, dz = c.z - low.z;
        switch (how) {
            case Carry::Turn:
                // A quarter turn about the middle of the box, heights unchanged. A row of three
                // along x from (0, 0, 0) has w = 3, d = 1 and shifts 1 and -1, so it becomes x = 1
                // with z = 1, 0, -1, and the middle cell stays put.
                out.push_back({low.x + shiftX + dz, c.y, low.z + shiftZ + (w - 1 - dx)});
                break;
            case Carry::FlipX:
                // Mirrored inside its own bounds, so the box stays where it was: with w = 3,
                // offsets 0, 1, 2 become 2, 1, 0.
                out.push_back({low.x + (w - 1 - dx), c.y, c.z});
                break;
            case Carry::FlipZ:
                out.push_back({c.x, c.y, low.z + (d - 1 - dz)});
                break;
            case Carry::Shift:
                break;
        }
    }
    return out;
}

}  // namespace cw::shapes
