// The lattice walk against Embree's triangle BVH, on the same rays: the primary rays of a
// 1080 x 1080 view, a diffuse bounce from every hit and a shadow ray toward the sun from
// every hit, over a 100k-block box, a 400-block model and a field of thin pillars, one core
// each. Embree traces the
// faces that no neighbour covers (two triangles a face) and must first build its tree; the
// walk needs only the box of cells. Plain lines only: it decides a choice, it sets no target.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

#include <embree3/rtcore.h>

#include "tracer/VoxelVolume.h"

using namespace cw::tracer;
using Clock = std::chrono::steady_clock;

namespace {

double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Directions are unit length, so distances along a ray are in cells. `shadow` matters only to the
// Embree loop, which picks the any-hit query for it; the walk treats both kinds alike.
struct Ray {
    glm::vec3 o, d;
    bool shadow;
};

// Both corners are included: {-25, 0, -25} to {24, 39, 24} gives 50 x 40 x 50 = 100,000 cells.
std::vector<VoxelVolume::Cell> box(glm::ivec3 lo, glm::ivec3 hi) {
    std::vector<VoxelVolume::Cell> cells;
    for (int x = lo.x; x <= hi.x; ++x)
        for (int y = lo.y; y <= hi.y; ++y)
            for (int z = lo.z; z <= hi.z; ++z) cells.push_back({{x, y, z}, 1});
    return cells;
}

// A field of 400 thin pillars of 5 to 24 blocks over a 100 x 100 plot: mostly air.
std::vector<VoxelVolume::Cell> pillars() {
    std::vector<VoxelVolume::Cell> cells;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            // Fixed arithmetic instead of random heights, so the field is the same on each run. 13
            // shares no factor with 20, so each row of 20 pillars takes every height from 5 to 24
            // once: 290 blocks a row, 5,800 in all.
            const int h = 5 + (i * 7 + j * 13) % 20;
            for (int y = 0; y < h; ++y) cells.push_back({{i * 5 - 50, y, j * 5 - 50}, 1});
        }
    return cells;
}

// A 10 x 10 base (100), a 5 x 5 shaft 11 high (275) and a 5 x 5 ledge at its side (25) make 400
// cells. The three boxes do not overlap, so no cell is listed twice.
std::vector<VoxelVolume::Cell> tower() {
    auto cells = box({-5, 0, -5}, {4, 0, 4});
    auto t = box({-2, 1, -2}, {2, 11, 2});
    auto l = box({3, 6, -2}, {7, 6, 2});
    cells.insert(cells.end(), t.begin(), t.end());
    cells.insert(cells.end(), l.begin(), l.end());
    return cells;
}

// The faces of filled cells whose neighbour is empty, as triangles.
void faces(const VoxelVolume& v, std::vector<float>& vertices, std::vector<unsigned>& indices) {
    // `hi` is one past the last cell, unlike the inclusive corners of `box`.
    const glm::ivec3 lo = v.lo(), hi = v.lo() + v.size();
    for (int z = lo.z; z < hi.z; ++z)
        for (int y = lo.y; y < hi.y; ++y)
            for (int x = lo.x; x < hi.x; ++x) {
                if (!v.at({x, y, z})) continue;
                for (int axis = 0; axis < 3; ++axis)
                    for (int side = 0; side < 2; ++side) {
                        glm::ivec3 n(x, y, z);
                        n[axis] += side ? 1 : -1;
                        // For a cell at the edge of the volume `n` lies outside it, so the outer
                        // faces depend on `at` answering empty there. The 100k box then yields
                        // 13,000 faces, or 26,000 triangles.
                        if (v.at(n)) continue;
                        const int u = (axis + 1) % 3, w = (axis + 2) % 3;
                        const auto base = static_cast<unsigned>(vertices.size() / 3);
                        // The corners go round the square in (u, w): (0,0), (1,0), (1,1), (0,1).
                        // That order lets the triangles 0-1-2 and 0-2-3 below share a diagonal and
                        // cover the face; another order would leave a gap or an overlap.
                        for (int k = 0; k < 4; ++k) {
                            glm::vec3 p(x, y, z);
                            p[axis] += static_cast<float>(side);
                            p[u] += static_cast<float>(k == 1 || k == 2);
                            p[w] += static_cast<float>(k >= 2);
                            vertices.insert(vertices.end(), {p.x, p.y, p.z});
                        }
                        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
                    }
            }
}

void run(const char* name, const std::vector<VoxelVolume::Cell>& cells, glm::vec3 eye, glm::vec3 at) {
    auto t = Clock::now();
    const VoxelVolume v(cells);
    const double volumeBuild = since(t);

    // The rays: primary from the view, then from each primary hit a bounce and a shadow ray.
    const int side = 1080;
    const glm::vec3 fwd = glm::normalize(at - eye);
    // The view must not point straight up or down, or this cross product is zero and cannot be
    // normalized.
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), fwd));
    const glm::vec3 up = glm::cross(fwd, right);
    const float tanHalf = std::tan(glm::radians(20.0f));
    const glm::vec3 toSun = glm::normalize(glm::vec3(-0.55f, 0.8f, -0.4f));
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    std::vector<Ray> rays;
    // At most three rays a pixel, about 3.5 million.
    rays.reserve(static_cast<std::size_t>(side) * side * 3);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const float sx = 2.0f * (x + 0.5f) / side - 1.0f, sy = 1.0f - 2.0f * (y + 0.5f) / side;
            const glm::vec3 d = glm::normalize(fwd + right * (sx * tanHalf) + up * (sy * tanHalf));
            // Stored before the march, so rays that miss everything are timed as well.
            rays.push_back({eye, d, false});
            VoxelVolume::Crossing c;
            // A negative axis names no face, so there would be no normal to build and `n[c.axis]`
            // would be out of range.
            if (!v.march(eye, d, 0, 1e7f, c) || c.axis < 0) continue;
            glm::vec3 n(0.0f);
            // The face entered looks back along the ray: travelling towards +x, it is the -x face,
            // with normal -1.
            n[c.axis] = d[c.axis] > 0.0f ? -1.0f : 1.0f;
            // Lifted slightly off the face, since the secondary rays are traced from distance 0
            // and could otherwise hit the surface they leave.
            const glm::vec3 p = eye + d * c.t + n * 1e-3f;
            glm::vec3 r(u(rng) * 2 - 1, u(rng) * 2 - 1, u(rng) * 2 - 1);
            // Flipped into the half space outside the face. The part of `r + n` along the normal
            // is then at least 1, so the sum is never zero when normalized.
            if (glm::dot(r, n) < 0.0f) r = -r;
            rays.push_back({p, glm::normalize(r + n), false});
            // A face turned from the sun gets no shadow ray, as the block itself is in the way.
            if (glm::dot(toSun, n) > 0.0f) rays.push_back({p, toSun, true});
        }

    // Counting the hits keeps the compiler from dropping the traversal and gives a figure to
    // compare with Embree's.
    std::size_t hitsWalk = 0;
    t = Clock::now();
    for (const Ray& r : rays) {
        VoxelVolume::Crossing c;
        hitsWalk += v.march(r.o, r.d, 0, 1e7f, c);
    }
    const double walk = since(t);

    // One thread for the tree build too, matching the single-core walk. Making the device is left
    // out of the build time, while extracting the faces and filling the buffers count towards it.
    RTCDevice device = rtcNewDevice("threads=1");
    t = Clock::now();
    std::vector<float> vertices;
    std::vector<unsigned> indices;
    faces(v, vertices, indices);
    RTCScene scene = rtcNewScene(device);
    RTCGeometry geom = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* vb = static_cast<float*>(rtcSetNewGeometryBuffer(geom, RTC_BUFFER_TYPE_VERTEX, 0,
                                                           RTC_FORMAT_FLOAT3, 3 * sizeof(float),
                                                           vertices.size() / 3));
    std::copy(vertices.begin(), vertices.end(), vb);
    auto* ib = static_cast<unsigned*>(rtcSetNewGeometryBuffer(geom, RTC_BUFFER_TYPE_INDEX, 0,
                                                              RTC_FORMAT_UINT3, 3 * sizeof(unsigned),
                                                              indices.size() / 3));
    std::copy(indices.begin(), indices.end(), ib);
    rtcCommitGeometry(geom);
    rtcAttachGeometry(scene, geom);
    // The scene holds its own reference after the attach, so releasing the scene later frees the
    // geometry too.
    rtcReleaseGeometry(geom);
    // The tree is built here, and the geometry must already be committed and attached.
    rtcCommitScene(scene);
    const double embreeBuild = since(t);

    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    std::size_t hitsEmbree = 0;
    t = Clock::now();
    for (const Ray& r : rays) {
        if (r.shadow) {
            RTCRay ray{};
            ray.org_x = r.o.x, ray.org_y = r.o.y, ray.org_z = r.o.z;
            ray.dir_x = r.d.x, ray.dir_y = r.d.y, ray.dir_z = r.d.z;
            ray.tnear = 0.0f;
            ray.tfar = std::numeric_limits<float>::infinity();
            ray.mask = ~0u;
            rtcOccluded1(scene, &context, &ray);
            // Embree reports an occluded ray by setting `tfar` to minus infinity; a miss leaves it
            // as it was.
            hitsEmbree += ray.tfar < 0.0f;
        } else {
            RTCRayHit rh{};
            rh.ray.org_x = r.o.x, rh.ray.org_y = r.o.y, rh.ray.org_z = r.o.z;
            rh.ray.dir_x = r.d.x, rh.ray.dir_y = r.d.y, rh.ray.dir_z = r.d.z;
            rh.ray.tnear = 0.0f;
            rh.ray.tfar = std::numeric_limits<float>::infinity();
            rh.ray.mask = ~0u;
            // Needed because the zeroed struct would hold geometry ID 0, the ID of the only mesh
            // here, and each miss would count as a hit.
            rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(scene, &context, &rh);
            hitsEmbree += rh.hit.geomID != RTC_INVALID_GEOMETRY_ID;
        }
    }
    const double embree = since(t);
    rtcReleaseScene(scene);
    rtcReleaseDevice(device);

    const double n = static_cast<double>(rays.size());
    // The hit counts are printed for the reader to compare; nothing checks that they agree.
    std::printf("%s: %zu cells, %zu triangles, %.3g rays (hits: walk %zu, embree %zu)\n", name,
                v.filled(), indices.size() / 3, n, hitsWalk, hitsEmbree);
    std::printf("%s lattice walk: %.3g rays/s one core, build %.1f ms\n", name, n / walk,
                volumeBuild * 1e3);
    std::printf("%s embree: %.3g rays/s one core, build %.1f ms\n", name, n / embree,
                embreeBuild * 1e3);
}

}  // namespace

int main() {
    run("box_100k", box({-25, 0, -25}, {24, 39, 24}), {-20.0f, 80.0f, -110.0f}, {0.0f, 15.0f, 0.0f});
    run("tower_400", tower(), {0.0f, 14.0f, -20.0f}, {0.0f, 4.0f, 0.0f});
    run("pillars_5.8k", pillars(), {-10.0f, 60.0f, -110.0f}, {0.0f, 5.0f, 0.0f});
    return 0;
}
