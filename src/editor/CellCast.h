// Ray casts through the model's cells: a walk from cell to cell along the ray (a 3D DDA), so a
// cast costs the cells the ray crosses inside the model's box, never a look at every block,
// and a block needs no collider. Pure: it sees the model only through two questions, which
// cells are taken and a box that holds them all.
//
// Cells are whole-number triples in the model root's frame, as formats' cellOfBlock names
// them: cell (i, j, k) is the unit box centred on (i + 0.5, j, k + 0.5).
#pragma once

#include <functional>
#include <limits>
#include <optional>

#include <glm/glm.hpp>

namespace cw {

// A box of cells, both corners included; empty while any high coordinate is below its low one.
struct CellBox {
    glm::ivec3 low{0}, high{-1};

    bool empty() const { return high.x < low.x || high.y < low.y || high.z < low.z; }
    bool contains(glm::ivec3 c) const {
        return c.x >= low.x && c.y >= low.y && c.z >= low.z && c.x <= high.x && c.y <= high.y &&
               c.z <= high.z;
    }
    void add(glm::ivec3 c) {
        if (empty()) {
            low = high = c;
            return;
        }
        low = glm::min(low, c);
        high = glm::max(high, c);
    }
};

// Whether a cell holds a block. The walk asks about cells in the order the ray crosses them
// and stops at the first that is taken, so the last cell asked about is the one hit.
using CellTaken = std::function<bool(glm::ivec3)>;

struct CellHit {
    glm::ivec3 cell{0};
    // The face the ray came in through, as the outward direction of that face (the cell next
    // to the hit one across it is the last cell the ray crossed, which is free).
    glm::ivec3 normal{0};
    float distance = 0.0f;  // along the ray, in lengths of its direction
    glm::vec3 point{0.0f};  // where it came in, in the cells' frame
};

// The first taken cell that the ray origin + t * direction (t >= 0, t <= maxDistance) enters,
// looking only inside `bounds` (every taken cell must lie there; a larger box only costs
// time). The cell the origin lies in is passed over: a ray that starts inside a block leaves it
// without a hit, as one-sided faces would. A ray that meets an edge or a corner exactly may
// hit either cell beside it; one that runs exactly in a plane between cells (a flat face seen
// edge-on) runs in the cells on its lower side (lower x, y or z). A zero or non-finite direction, or an empty box, hits nothing.
std::optional<CellHit> castCells(glm::vec3 origin, glm::vec3 direction, const CellBox& bounds,
                                 const CellTaken& taken,
                                 float maxDistance = std::numeric_limits<float>::infinity());

// The face of the cube mesh (0 forward, 1 up, 2 back, 3 down, 4 left, 5 right: its triangles
// are 2 * face and 2 * face + 1) whose outward direction is `normal`, or -1.
int faceOfNormal(glm::ivec3 normal);

}  // namespace cw
