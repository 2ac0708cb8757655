/*
 * Builds the basic shapes and answers questions about triangles and bounds. The cube and the plane
 * are made of quads from addFace, which shares no vertices between faces so that each keeps its
 * own normal and texture coordinates; the cube frame is made of scaled copies of the cube. Bounds
 * are not kept up to date by themselves, so each builder calls computeBounds last.
 */
#include "platform/render/Mesh.h"

#include <stdexcept>

namespace engine {

std::size_t Mesh::triangleCount() const {
    std::size_t n = 0;
    for (const auto& s : submeshes) n += s.size() / 3;
    return n;
}

// Walks the sub-meshes, taking each one's triangles off t until t falls inside one. With
// sub-meshes of 2 and 3 triangles, t = 3 becomes triangle 1 of the second; t = 5 throws.
void Mesh::triangle(std::size_t t, std::uint32_t out[3]) const {
    for (const auto& s : submeshes) {
        std::size_t count = s.size() / 3;
        if (t < count) {
            out[0] = s[3 * t];
            out[1] = s[3 * t + 1];
            out[2] = s[3 * t + 2];
            return;
        }
        t -= count;
    }
    throw std::out_of_range("Mesh::triangle(): index past the last triangle of " + name);
}

void Mesh::computeBounds() {
    if (vertices.empty()) {
        // An empty mesh gets a zero-size box at the origin, as there is no first vertex to start
        // from.
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    boundsMin = boundsMax = vertices[0];
    for (const auto& v : vertices) {
        boundsMin = glm::min(boundsMin, v);
        boundsMax = glm::max(boundsMax, v);
    }
}

namespace {

// Appends one quad facing `n`; corners n/2 + (±t1 ± t2)/2 with cross(t1, t2) = n, ordered
// (+,+) (-,+) (-,-) (+,-) so that both triangles are clockwise seen from outside.
void addFace(Mesh& m, std::vector<std::uint32_t>& tris, glm::vec3 n, glm::vec3 t1, glm::vec3 t2,
             float half, glm::vec3 centre) {
    const float signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const auto& s : signs) {
        m.vertices.push_back(centre + half * (n + s[0] * t1 + s[1] * t2));
        m.normals.push_back(n);
        // The corners in order get (0, 1), (1, 1), (1, 0) and (0, 0).
        m.uv.emplace_back((1.0f - s[0]) * 0.5f, (s[1] + 1.0f) * 0.5f);
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) tris.push_back(base + i);
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::cube() {
    // Built on the first call and shared by all later ones, hence const.
    static const std::shared_ptr<const Mesh> shared = [] {
        auto m = std::make_shared<Mesh>();
        m->name = "Cube";
        m->submeshes.emplace_back();
        auto& tris = m->submeshes[0];
        const glm::vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1}, c{0.0f};
        // In each call the two tangents must satisfy cross(t1, t2) = n, here X x Y = Z; swapping
        // them would turn the face inside out.
        addFace(*m, tris, Z, X, Y, 0.5f, c);   // forward
        addFace(*m, tris, Y, Z, X, 0.5f, c);   // up
        addFace(*m, tris, -Z, Y, X, 0.5f, c);  // back
        addFace(*m, tris, -Y, X, Z, 0.5f, c);  // down
        addFace(*m, tris, -X, Z, Y, 0.5f, c);  // left
        addFace(*m, tris, X, Y, Z, 0.5f, c);   // right
        m->computeBounds();
        return std::shared_ptr<const Mesh>(std::move(m));
    }();
    return shared;
}

std::shared_ptr<const Mesh> Mesh::cubeFrame(float thickness) {
    auto m = std::make_shared<Mesh>();
    m->name = "CubeFrame";
    m->submeshes.emplace_back();
    const std::shared_ptr<const Mesh> unit = cube();
    const float t = thickness;
    // Each bar is the unit cube scaled (a positive scale keeps its winding) and moved.
    auto bar = [&](glm::vec3 size, glm::vec3 centre) {
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        for (std::size_t i = 0; i < unit->vertices.size(); ++i) {
            m->vertices.push_back(centre + unit->vertices[i] * size);
            // Normals need no change, since scaling along the axes leaves axis-aligned directions
            // as they are.
            m->normals.push_back(unit->normals[i]);
            m->uv.push_back(unit->uv[i]);
        }
        for (std::uint32_t i : unit->submeshes[0]) m->submeshes[0].push_back(base + i);
    };
    for (float a : {-0.5f, 0.5f})
        for (float b : {-0.5f, 0.5f}) {
            // The extra t carries each bar half a thickness past both corners, so the bars fill
            // the corners: with t = 0.1 a bar runs from -0.55 to 0.55.
            bar({1.0f + t, t, t}, {0.0f, a, b});
            bar({t, 1.0f + t, t}, {a, 0.0f, b});
            bar({t, t, 1.0f + t}, {a, b, 0.0f});
        }
    m->computeBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::plane(float size, float y) {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    m->submeshes.emplace_back();
    const float half = size * 0.5f;
    // addFace places corners at centre + half*(n + ...); cancel the normal offset.
    addFace(*m, m->submeshes[0], {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, half, {0.0f, y - half, 0.0f});
    // For size 10 and y = 2 the centre passed above is at -3, and the normal offset of 5 brings
    // the corners to 2.
    m->computeBounds();
    return m;
}

}  // namespace engine
