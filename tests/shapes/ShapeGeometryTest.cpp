// The lattice geometry of the shape tools, on small hand-made models.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <glm/common.hpp>

#include "editor/tools/ShapeGeometry.h"

using namespace cw::shapes;

namespace {

using Cells = std::vector<Cell>;

// A model drawn as rows of text: one character a cell, '.' empty, any other letter a block of
// that colour. Row r of layer text is z = r (or y for upright layers, see below).
struct Model {
    std::map<std::tuple<int, int, int>, char> blocks;
    void put(Cell c, char g) { blocks[{c.x, c.y, c.z}] = g; }
    char at(const Cell& c) const {
        auto it = blocks.find({c.x, c.y, c.z});
        return it == blocks.end() ? '.' : it->second;
    }
    // Rows top to bottom are z = 0, 1, ...; columns x = 0, 1, ...; all at height y.
    void floorPlan(int y, std::initializer_list<const char*> rows) {
        int z = 0;
        for (const char* row : rows) {
            for (int x = 0; row[x]; ++x)
                if (row[x] != '.') put({x, y, z}, row[x]);
            ++z;
        }
    }
    // Rows top to bottom are y = rows - 1 .. 0; columns x = 0, 1, ...; all at depth z.
    void elevation(int z, std::initializer_list<const char*> rows) {
        int y = static_cast<int>(rows.size()) - 1;
        for (const char* row : rows) {
            for (int x = 0; row[x]; ++x)
                if (row[x] != '.') put({x, y, z}, row[x]);
            --y;
        }
    }
    CellTest occupied() const {
        return [this](const Cell& c) { return at(c) != '.'; };
    }
    CellTest colour(char g) const {
        return [this, g](const Cell& c) { return at(c) == g; };
    }
};

std::set<std::tuple<int, int, int>> asSet(const Cells& cells) {
    std::set<std::tuple<int, int, int>> s;
    for (const Cell& c : cells) s.insert({c.x, c.y, c.z});
    return s;
}

bool touching(const Cell& a, const Cell& b) {
    const glm::ivec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z}) == 1;
}

}  // namespace

TEST(ShapeCells, CellsAndPositionsRoundTrip) {
    struct Row {
        glm::vec3 position;
        Cell cell;
    } rows[] = {
        {{0.5f, 0.0f, 0.5f}, {0, 0, 0}},
        {{-0.5f, 3.0f, -9.5f}, {-1, 3, -10}},
        {{9.5f, -1.0f, 2.5f}, {9, -1, 2}},
        {{2.5f, 0.9999f, -0.5f}, {2, 1, -1}},  // a block a hair off its height
    };
    for (const Row& r : rows) {
        EXPECT_EQ(cellAt(r.position), r.cell);
        EXPECT_EQ(cellAt(positionOf(r.cell)), r.cell);
    }
    EXPECT_EQ(axisOf({0, 0, -1}), 2);
    EXPECT_EQ(axisOf({0, 1, 0}), 1);
    EXPECT_THROW(axisOf({0, 0, 0}), std::invalid_argument);
}

TEST(ShapeCells, BoxesSpanBothCornersInAnyDirection) {
    struct Row {
        Cell a, b;
        std::size_t count;
    } rows[] = {
        {{0, 0, 0}, {0, 0, 0}, 1},
        {{0, 0, 0}, {3, 0, 1}, 8},
        {{3, 0, 1}, {0, 0, 0}, 8},  // from the other corner
        {{-2, 1, -2}, {1, 3, 1}, 4 * 3 * 4},
    };
    for (const Row& r : rows) {
        const Cells box = boxBetween(r.a, r.b);
        EXPECT_EQ(box.size(), r.count);
        EXPECT_EQ(box.front(), r.a);  // from the press outwards
        EXPECT_EQ(box.back(), r.b);
        EXPECT_EQ(asSet(box).size(), box.size());
        for (const Cell& c : box)
            for (int k = 0; k < 3; ++k) {
                EXPECT_GE(c[k], std::min(r.a[k], r.b[k]));
                EXPECT_LE(c[k], std::max(r.a[k], r.b[k]));
            }
    }
    // One layer: the release's own height (or depth) does not count.
    EXPECT_EQ(asSet(boxOnLayer({0, 2, 0}, {2, 7, 1}, 1)), asSet(boxBetween({0, 2, 0}, {2, 2, 1})));
    EXPECT_EQ(asSet(boxOnLayer({0, 0, 4}, {2, 1, -3}, 2)), asSet(boxBetween({0, 0, 4}, {2, 1, 4})));
}

TEST(ShapeCells, LinesStepOneCellAtATime) {
    EXPECT_EQ(lineCells({1, 2, 3}, {1, 2, 3}), (Cells{{1, 2, 3}}));
    EXPECT_EQ(lineCells({0, 0, 0}, {3, 0, 0}), (Cells{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
    EXPECT_EQ(lineCells({0, 0, 0}, {4, 0, 2}),
              (Cells{{0, 0, 0}, {1, 0, 1}, {2, 0, 1}, {3, 0, 2}, {4, 0, 2}}));
    EXPECT_EQ(lineCells({0, 0, 0}, {-2, 2, 2}), (Cells{{0, 0, 0}, {-1, 1, 1}, {-2, 2, 2}}));
    // Any pair: the ends, one cell per step of the longest axis, each touching the last.
    const Cell ends[] = {{0, 0, 0}, {7, -3, 2}, {-5, 4, 4}, {1, 9, -8}, {-6, -6, 0}};
    for (const Cell& a : ends)
        for (const Cell& b : ends) {
            const Cells line = lineCells(a, b);
            const glm::ivec3 d = glm::abs(b - a);
            ASSERT_EQ(line.size(), static_cast<std::size_t>(std::max({d.x, d.y, d.z})) + 1);
            EXPECT_EQ(line.front(), a);
            EXPECT_EQ(line.back(), b);
            for (std::size_t i = 1; i < line.size(); ++i)
                EXPECT_TRUE(touching(line[i - 1], line[i]));
        }
}

TEST(ShapeCells, BrushesAreSquaresInTheLayerWithTheTappedCellFirst) {
    struct Row {
        int size;
        int lo, hi;  // offsets covered on both axes of the layer
    } rows[] = {{1, 0, 0}, {2, 0, 1}, {3, -1, 1}, {5, -2, 2}};
    const Cell c{4, 1, -3};
    for (const Row& r : rows)
        for (int axis = 0; axis < 3; ++axis) {
            const Cells brush = brushCells(c, r.size, axis);
            EXPECT_EQ(brush.size(), static_cast<std::size_t>(r.size * r.size));
            EXPECT_EQ(brush.front(), c);
            EXPECT_EQ(asSet(brush).size(), brush.size());
            for (const Cell& b : brush)
                for (int k = 0; k < 3; ++k) {
                    const int off = b[k] - c[k];
                    if (k == axis) {
                        EXPECT_EQ(off, 0);
                    } else {
                        EXPECT_GE(off, r.lo);
                        EXPECT_LE(off, r.hi);
                    }
                }
        }
    EXPECT_THROW(brushCells(c, 0, 1), std::invalid_argument);
}

TEST(ShapeFill, PaintFillFollowsFacesOfOneColourOnly) {
    Model m;
    m.floorPlan(0, {"AAB.", ".AB.",
                    "..AA",  // (2, 0, 2) touches (1, 0, 1) only by an edge
                    "A..."});
    m.put({0, 1, 0}, 'A');  // on top of the first block
    const Cells filled = connectedBlocks({0, 0, 0}, m.colour('A'));
    EXPECT_EQ(asSet(filled), asSet({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 1, 0}}));
    EXPECT_EQ(filled.front(), (Cell{0, 0, 0}));
    // Breadth first: the cell's own neighbours come before theirs.
    EXPECT_EQ(filled.back(), (Cell{1, 0, 1}));
    EXPECT_EQ(connectedBlocks({0, 0, 0}, m.colour('A'), 2).size(), 2u);
    EXPECT_TRUE(connectedBlocks({3, 0, 0}, m.colour('A')).empty());  // an empty cell
}

TEST(ShapeFill, LayerFillNeedsAClosedRegion) {
    const Footprint grid = Footprint::centred(20);
    struct Row {
        const char* name;
        std::initializer_list<const char*> plan;  // at y = 0, x and z from 0
        Cell start;
        bool closed;
        std::size_t cells;
    } rows[] = {
        {"ring", {"AAAA", "A..A", "A..A", "AAAA"}, {1, 0, 1}, true, 4},
        {"ring of two colours", {"AABB", "A..B", "B..A", "BBAA"}, {2, 0, 2}, true, 4},
        {"gap in the ring", {"AAAA", "A..A", "A...", "AAAA"}, {1, 0, 1}, false, 0},
        {"corner gap only", {"AAA.", "A.A.", "AA..", "...."}, {1, 0, 1}, true, 1},
        {"start taken", {"AAA", "AAA", "AAA"}, {1, 0, 1}, false, 0},
    };
    for (const Row& r : rows) {
        Model m;
        m.floorPlan(0, r.plan);
        const LayerFill fill = layerFill(r.start, 1, m.occupied(), grid, 0);
        EXPECT_EQ(fill.closed, r.closed) << r.name;
        EXPECT_EQ(fill.cells.size(), r.cells) << r.name;
        if (r.closed) {
            EXPECT_EQ(fill.cells.front(), r.start) << r.name;
        }
        for (const Cell& c : fill.cells) EXPECT_EQ(m.at(c), '.') << r.name;
    }
}

TEST(ShapeFill, TheGridClosesLayersAtItsEdgeOnlyFromBelow) {
    // A floor region that reaches the footprint's edge is open, even where blocks close the
    // rest: the grid's edge is no wall.
    Model edge;
    edge.put({-9, 0, 0}, 'A');
    edge.put({-10, 0, 1}, 'A');
    edge.put({-10, 0, -1}, 'A');
    EXPECT_FALSE(layerFill({-10, 0, 0}, 1, edge.occupied(), Footprint::centred(20), 0).closed);
    // The same pocket one cell in from the edge is closed.
    Model inner;
    inner.floorPlan(0, {".A.", "A.A", ".A."});
    EXPECT_TRUE(layerFill({1, 0, 1}, 1, inner.occupied(), Footprint::centred(20), 0).closed);
    EXPECT_FALSE(layerFill({0, 0, 10}, 1, inner.occupied(), Footprint::centred(20), 0).closed)
        << "a start outside the footprint";

    // Upright layers (across z): an arch on the grid is closed by it; a cup open at the top
    // reaches over the model's highest block and is not.
    Model arch;
    arch.elevation(0, {"AAAA", "A..A", "A..A"});
    const LayerFill under = layerFill({1, 0, 0}, 2, arch.occupied(), Footprint::centred(20), 2);
    EXPECT_TRUE(under.closed);
    EXPECT_EQ(under.cells.size(), 4u);
    Model cup;
    cup.elevation(0, {"A..A", "A..A", "AAAA"});
    EXPECT_FALSE(layerFill({1, 1, 0}, 2, cup.occupied(), Footprint::centred(20), 2).closed);
}

TEST(ShapeExtrude, FacesAreOneColourOneLayerAndUncovered) {
    Model m;
    m.floorPlan(0, {"AAAB", "AAA.", "....", "AA.."});  // a second patch, not joined
    m.put({1, 1, 1}, 'C');                             // covers one up face of the patch
    const Cells faces = extrudeFaces({0, 0, 0}, {0, 1, 0}, m.colour('A'), m.occupied());
    EXPECT_EQ(asSet(faces), asSet({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {2, 0, 1}}));
    EXPECT_EQ(faces.front(), (Cell{0, 0, 0}));
    // A face whose neighbour is taken starts no patch.
    EXPECT_TRUE(extrudeFaces({1, 0, 1}, {0, 1, 0}, m.colour('A'), m.occupied()).empty());
    // Sideways (+x): the block beside it in that layer has B over its right face.
    EXPECT_EQ(extrudeFaces({2, 0, 1}, {1, 0, 0}, m.colour('A'), m.occupied()), (Cells{{2, 0, 1}}));
}

TEST(ShapeExtrude, DepthGoesOutLayerByLayerOrIntoTheBlocks) {
    const Cells faces{{0, 0, 0}, {1, 0, 0}};
    const Cell up{0, 1, 0};
    EXPECT_EQ(extrudeCells(faces, up, 2), (Cells{{0, 1, 0}, {1, 1, 0}, {0, 2, 0}, {1, 2, 0}}));
    EXPECT_EQ(extrudeCells(faces, up, -2), (Cells{{0, 0, 0}, {1, 0, 0}, {0, -1, 0}, {1, -1, 0}}));
    EXPECT_TRUE(extrudeCells(faces, up, 0).empty());
}

TEST(ShapeCarry, TurnsAndFlipsStayInTheBoxAndComeBack) {
    // A row of three along x and a cell raised beside its first: a 3 x 2 box from (1, 0, 1).
    const std::vector<Cell> l = {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}, {1, 4, 2}};
    struct Row {
        const char* what;
        Carry how;
        std::vector<Cell> want;
    } rows[] = {
        {"flip x", Carry::FlipX, {{3, 0, 1}, {2, 0, 1}, {1, 0, 1}, {3, 4, 2}}},
        {"flip z", Carry::FlipZ, {{1, 0, 2}, {2, 0, 2}, {3, 0, 2}, {1, 4, 1}}},
        // (x, z) -> (z, -x) in a 2 x 3 box about the same middle, within half a cell.
        {"turn", Carry::Turn, {{1, 0, 3}, {1, 0, 2}, {1, 0, 1}, {2, 4, 3}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(carried(l, r.how), r.want);
    }
    std::vector<Cell> c = l;
    for (int i = 0; i < 4; ++i) c = carried(c, Carry::Turn);
    EXPECT_EQ(c, l);
    EXPECT_EQ(carried(carried(l, Carry::FlipX), Carry::FlipX), l);
    EXPECT_EQ(carried(l, Carry::Shift, {1, -1, 2})[3], Cell(2, 3, 4));
    EXPECT_TRUE(carried({}, Carry::Turn).empty());
}
