/*
 * Works out where a block's cell is mirrored to and steps through the mirror settings. The work is
 * in mirrorImages, which asks mirrorsX and mirrorsZ for the axes and mirrorPlane for the place of
 * the planes; nothing here keeps state.
 */
#include "editor/Symmetry.h"

#include <algorithm>

namespace cw {

const char* symmetryName(Symmetry s) {
    switch (s) {
        case Symmetry::Off:
            return "off";
        case Symmetry::X:
            return "x";
        case Symmetry::Z:
            return "z";
        case Symmetry::XZ:
            return "xz";
    }
    return "off";
}

Symmetry nextSymmetry(Symmetry s) {
    switch (s) {
        case Symmetry::Off:
            return Symmetry::X;
        case Symmetry::X:
            return Symmetry::Z;
        case Symmetry::Z:
            return Symmetry::XZ;
        case Symmetry::XZ:
            return Symmetry::Off;
    }
    return Symmetry::Off;
}

bool mirrorsX(Symmetry s) { return s == Symmetry::X || s == Symmetry::XZ; }
bool mirrorsZ(Symmetry s) { return s == Symmetry::Z || s == Symmetry::XZ; }
float mirrorPlane(bool centred) { return centred ? 0.5f : 0.0f; }

std::vector<glm::vec3> mirrorImages(glm::vec3 cell, Symmetry s, bool centred) {
    // Reflection about the plane p: v -> 2p - v. Lattice values are exact in floats, so equal
    // cells compare equal exactly.
    const float twice = 2.0f * mirrorPlane(centred);
    // For (2.5, 0, 0.5) with XZ and planes at 0, the images are x -2.5, z -0.5 and both, four
    // cells in all. Centred, x becomes -1.5 but z stays 0.5, so duplicates drop out and two cells
    // remain.
    std::vector<glm::vec3> out{cell};
    auto add = [&out](glm::vec3 c) {
        if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    };
    if (mirrorsX(s)) add({twice - cell.x, cell.y, cell.z});
    if (mirrorsZ(s)) add({cell.x, cell.y, twice - cell.z});
    if (mirrorsX(s) && mirrorsZ(s)) add({twice - cell.x, cell.y, twice - cell.z});
    return out;
}

}  // namespace cw
