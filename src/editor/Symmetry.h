// Mirror drawing: which mirror planes are on, and the cells a block's cell mirrors to.
// Cells are block positions in the model root's frame (centres on the lattice k + 0.5, y any).
// The planes are x = 0 and z = 0, between two columns of cells; centred, they move to
// x = 0.5 and z = 0.5, through the middle of a column, whose cells are their own images.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace cw {

enum class Symmetry { Off, X, Z, XZ };

// "off", "x", "z", "xz".
const char* symmetryName(Symmetry s);
// The control's cycle: off, x, z, xz, off.
Symmetry nextSymmetry(Symmetry s);
bool mirrorsX(Symmetry s);
bool mirrorsZ(Symmetry s);
// Where the plane of each mirrored axis lies: 0, or 0.5 when centred.
float mirrorPlane(bool centred);

// `cell` first, then its distinct images across the planes that are on (at most four cells
// in all); a cell on a plane is its own image there and appears once.
std::vector<glm::vec3> mirrorImages(glm::vec3 cell, Symmetry s, bool centred);

}  // namespace cw
