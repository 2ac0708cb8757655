#include "editor/CellCast.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace cw {

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

// The cells' frame shifted half a cell up, where cell c spans [c, c + 1] on every axis.
constexpr double kLift[3] = {0.0, 0.5, 0.0};

// The cell a ray that never moves along an axis runs in, on that axis: the one above the
// plane when it runs exactly in a plane between cells, as the grid's cell under a point is
// found (floor), so a tap that put a block on the grid finds that block when tapped again.
double alongside(double o) { return std::floor(o); }

}  // namespace

std::optional<CellHit> castCells(glm::vec3 origin, glm::vec3 direction, const CellBox& bounds,
                                 const CellTaken& taken, float maxDistance) {
    if (bounds.empty() || !(maxDistance >= 0.0f)) return std::nullopt;
    double o[3], d[3];
    for (int a = 0; a < 3; ++a) {
        o[a] = static_cast<double>(origin[a]) + kLift[a];
        d[a] = direction[a];
        if (!std::isfinite(o[a]) || !std::isfinite(d[a])) return std::nullopt;
    }
    if (d[0] == 0.0 && d[1] == 0.0 && d[2] == 0.0) return std::nullopt;

    // Clip the ray to the box: it is looked at only over [tIn, tOut].
    double tIn = 0.0, tOut = maxDistance;
    int inAxis = -1;  // the box face the ray comes in through; -1: it starts inside
    for (int a = 0; a < 3; ++a) {
        const double lo = bounds.low[a], hi = bounds.high[a] + 1.0;
        if (d[a] == 0.0) {
            const double c = alongside(o[a]);
            if (c < bounds.low[a] || c > bounds.high[a]) return std::nullopt;
            continue;
        }
        double t0 = (lo - o[a]) / d[a], t1 = (hi - o[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tIn) {
            tIn = t0;
            inAxis = a;
        }
        tOut = std::min(tOut, t1);
    }
    if (tIn > tOut) return std::nullopt;

    glm::ivec3 cell, step;
    double tMax[3], tDelta[3];
    for (int a = 0; a < 3; ++a) {
        step[a] = d[a] > 0.0 ? 1 : (d[a] < 0.0 ? -1 : 0);
        if (a == inAxis)
            cell[a] = step[a] > 0 ? bounds.low[a] : bounds.high[a];  // exactly on the face
        else
            cell[a] = static_cast<int>(std::floor(o[a] + tIn * d[a]));
        if (step[a] == 0) {
            cell[a] = static_cast<int>(alongside(o[a]));
            tMax[a] = tDelta[a] = kNever;
            continue;
        }
        const double boundary = step[a] > 0 ? cell[a] + 1.0 : static_cast<double>(cell[a]);
        tMax[a] = (boundary - o[a]) / d[a];
        tDelta[a] = 1.0 / std::abs(d[a]);
    }

    // The cell the origin lies in is passed over (only the first cell can be it).
    bool passOver = inAxis < 0;
    int entered = inAxis;
    double t = tIn;
    for (;;) {
        if (!passOver && bounds.contains(cell) && taken(cell)) {
            CellHit hit;
            hit.cell = cell;
            if (entered >= 0) hit.normal[entered] = -step[entered];
            hit.distance = static_cast<float>(t);
            for (int a = 0; a < 3; ++a)
                hit.point[a] = static_cast<float>(o[a] + t * d[a] - kLift[a]);
            return hit;
        }
        passOver = false;
        int a = 0;
        if (tMax[1] < tMax[a]) a = 1;
        if (tMax[2] < tMax[a]) a = 2;
        if (tMax[a] > tOut) return std::nullopt;
        t = std::max(t, tMax[a]);
        cell[a] += step[a];
        tMax[a] += tDelta[a];
        entered = a;
    }
}

int faceOfNormal(glm::ivec3 n) {
    static const glm::ivec3 kFaces[6] = {{0, 0, 1},  {0, 1, 0},  {0, 0, -1},
                                         {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};
    for (int f = 0; f < 6; ++f)
        if (kFaces[f] == n) return f;
    return -1;
}

}  // namespace cw
