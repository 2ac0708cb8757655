// The surface OBJ: only the faces no opaque block covers, one quad each over vertices that the
// faces around them share, so a large model costs bytes for its outside, not for every cube.
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "export/FloatFormat.h"
#include "export/ModelExporter.h"
#include "export/ObjText.h"
#include "platform/core/WholeFile.h"
#include "platform/core/World.h"
#include "platform/render/LatticeFaces.h"
#include "platform/render/Material.h"

namespace cw {

namespace {

// Every corner of a face of a cell lies on the lattice of cell corners: x and z whole, y a
// half (blocks stand at y, their faces at y +- 0.5). Corner (i, j, k) is the point
// (i, j - 0.5, k).
glm::ivec3 cornerKey(const glm::vec3& p) {
    return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y + 0.5f)),
            static_cast<int>(std::lround(p.z))};
}

void number(ObjText::Room& room, float v) {
    room.write([v](char* at) { return writeG7(at, v); });
}

void index(ObjText::Room& room, std::uint64_t n) {
    room.write([n](char* at) { return std::to_chars(at, at + 20, n).ptr; });
}

}  // namespace

std::string ModelExporter::ExportSurface(std::span<const SurfaceGroup> groups,
                                         const std::string& pathName) {
    const std::string folder = modelSavePath(world());
    if (folder.empty())
        throw std::runtime_error("ExportSurface(): no app data folder to write '" + pathName +
                                 ".obj' into");
    // Named as Export names its files: never over an earlier export.
    for (int k = 1; k <= kMaxSuffix; ++k) {
        const std::string stem = folder + (k == 1 ? pathName : pathName + "_" + std::to_string(k));
        if (nameTaken(stem + ".obj") || (generateMaterials && nameTaken(stem + ".mtl"))) continue;
        std::string path = ExportSurfaceAs(groups, stem + ".obj");
        if (!path.empty()) return path;
    }
    throw std::runtime_error("ExportSurface(): every name from '" + pathName + ".obj' to '" +
                             pathName + "_" + std::to_string(kMaxSuffix) + ".obj' is taken");
}

std::string ModelExporter::ExportSurfaceAs(std::span<const SurfaceGroup> groups,
                                           const std::string& objPath) {
    beginExport(objPath);
    std::string error;
    auto failed = [&] {
        removeCreated();
        throw std::runtime_error("ExportSurface(): " + error);
    };

    // The MTL as Export writes it, first, so the OBJ never names a file that is not there.
    if (generateMaterials) {
        std::string mtl;
        for (const SurfaceGroup& g : groups) {
            if (!g.material || !writtenNames_.insert(g.material->name()).second) continue;
            mtl += MaterialToString(*g.material);
            mtl += '\n';
        }
        const std::string mtlPath = objPath.substr(0, objPath.size() - 4) + ".mtl";
        bool taken = false;
        if (!engine::writeNewFile(mtlPath, mtl, &taken, &error)) {
            if (!taken) failed();
            removeCreated();
            return {};  // taken meanwhile: the next name
        }
        createdFiles_.push_back(mtlPath);
    }

    // Which cells hide their neighbours' faces: those of opaque groups (a see-through block
    // hides nothing), counted once however many blocks share a cell.
    engine::CellOccupancy covers;
    std::vector<std::vector<glm::ivec3>> cells(groups.size());
    {
        std::unordered_set<glm::ivec3, engine::CellHash> seen;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            seen.clear();
            const bool opaque = !groups[g].material || groups[g].material->color().a >= 1.0f;
            for (const glm::ivec3& c : groups[g].cells)
                if (seen.insert(c).second) {
                    cells[g].push_back(c);
                    covers.add(c, opaque);
                }
        }
    }

    // Faces group by group, their corners numbered in the order first met.
    struct Quad {
        std::array<std::uint32_t, 4> v;
        std::array<std::uint8_t, 4> t;
        std::uint8_t n;
    };
    std::vector<std::vector<Quad>> quads(groups.size());
    std::unordered_map<glm::ivec3, std::uint32_t, engine::CellHash> vertexOf;
    std::vector<glm::ivec3> vertices;
    std::vector<glm::vec2> uvs;
    std::vector<engine::ExposedFace> faces;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        faces.clear();
        engine::appendExposedFaces(cells[g], covers, faces);
        quads[g].reserve(faces.size());
        for (const engine::ExposedFace& f : faces) {
            const engine::FaceCorners c = engine::faceCorners(
                f.face, {f.cell.x + 0.5f, static_cast<float>(f.cell.y), f.cell.z + 0.5f});
            Quad q;
            q.n = static_cast<std::uint8_t>(f.face);
            for (std::size_t k = 0; k < 4; ++k) {
                const glm::ivec3 key = cornerKey(c.position[k]);
                auto [it, fresh] =
                    vertexOf.try_emplace(key, static_cast<std::uint32_t>(vertices.size()));
                if (fresh) vertices.push_back(key);
                q.v[k] = it->second;
                std::size_t u = 0;
                while (u < uvs.size() && uvs[u] != c.uv[k]) ++u;
                if (u == uvs.size()) uvs.push_back(c.uv[k]);
                q.t[k] = static_cast<std::uint8_t>(u);
            }
            quads[g].push_back(q);
        }
    }

    ObjText text;
    text.append("# Export of " + world().activeSceneName() + "\n");
    if (generateMaterials) text.append("mtllib " + lastExportBase + ".mtl\n");
    {
        ObjText::Room room = text.room(vertices.size() * 48);
        for (const glm::ivec3& v : vertices) {
            room.put("v ");
            number(room, -static_cast<float>(v.x));  // x negated, as the cube export does
            room.put(' ');
            number(room, static_cast<float>(v.y) - 0.5f);
            room.put(' ');
            number(room, static_cast<float>(v.z));
            room.put('\n');
        }
    }
    {
        ObjText::Room room = text.room((uvs.size() + engine::kCellFaceCount) * 48);
        for (const glm::vec2& t : uvs) {
            room.put("vt ");
            number(room, t.x);
            room.put(' ');
            number(room, t.y);
            room.put('\n');
        }
        for (int f = 0; f < engine::kCellFaceCount; ++f) {
            const glm::vec3 n = engine::faceCorners(static_cast<engine::CellFace>(f), {}).normal;
            room.put("vn ");
            number(room, -n.x);
            room.put(' ');
            number(room, n.y);
            room.put(' ');
            number(room, n.z);
            room.put('\n');
        }
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (quads[g].empty()) continue;
        const SurfaceGroup& group = groups[g];
        const std::string material = group.material ? group.material->name() : group.name + "_sm0";
        text.append((splitObjects ? "g " + group.name + "\n" : std::string()) + "usemtl " +
                    material + "\n");
        ObjText::Room room = text.room(quads[g].size() * (3 + 4 * 70));
        for (const Quad& q : quads[g]) {
            room.put('f');
            // The mirror in x turns the corners' order; reversed, the quad faces out again.
            for (std::size_t k : {0u, 3u, 2u, 1u}) {
                room.put(' ');
                index(room, std::uint64_t{q.v[k]} + 1);
                room.put('/');
                index(room, std::uint64_t{q.t[k]} + 1);
                room.put('/');
                index(room, std::uint64_t{q.n} + 1);
            }
            room.put('\n');
        }
    }
    bool taken = false;
    if (!engine::writeNewFile(objPath, text.bytes(), &taken, &error)) {
        if (!taken) failed();
        removeCreated();
        return {};
    }
    endExport();
    return objPath;
}

}  // namespace cw
