/*
 * Turns a voxel model into the bytes of one binary glTF (GLB) file, built in memory and returned
 * to the caller. The cells of all groups are registered first; then each group yields a material,
 * a mesh of its exposed faces if it has some, and a node under one root node. Vertex data and the
 * optional PNG gather in Binary, whose view numbers go into the JSON. glTF parts refer to each
 * other by array position, so the order of the pushes is part of the format. The JSON is
 * serialised last, because it holds the binary chunk's final length.
 */
#include "formats/GlbWriter.h"

#include <cmath>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/render/LatticeFaces.h"

namespace cw {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::uint32_t kArrayBuffer = 34962, kElementArrayBuffer = 34963;
constexpr int kFloat = 5126, kUnsignedInt = 5125;

// The binary chunk, aligned to 4 bytes per view as accessors of floats need.
struct Binary {
    std::vector<char> bytes;
    Json views = Json::array();

    // Copies the elements' raw memory, so T must be a plain type without padding, and the host
    // must be little-endian as glTF data is.
    template <class T>
    std::size_t addView(const std::vector<T>& data, std::uint32_t target) {
        return addBytes(reinterpret_cast<const char*>(data.data()), data.size() * sizeof(T),
                        target);
    }
    // Pads before recording the offset, so a view starts on a multiple of 4 while its byteLength
    // leaves the padding out: with 10 bytes present, two zeros go in and the view starts at 12. A
    // target of 0 leaves the key out, as for image data.
    std::size_t addBytes(const char* data, std::size_t n, std::uint32_t target) {
        while (bytes.size() % 4) bytes.push_back(0);
        Json view = {{"buffer", 0}, {"byteOffset", bytes.size()}, {"byteLength", n}};
        if (target) view["target"] = target;
        bytes.insert(bytes.end(), data, data + n);
        views.push_back(std::move(view));
        return views.size() - 1;
    }
};

struct GroupMesh {
    std::vector<float> positions, normals, uvs;
    std::vector<std::uint32_t> indices;
    // Inverted at the start so that the first corner sets both; they stay infinite for a mesh
    // without faces, which writeGlb doesn't write.
    glm::vec3 lo{INFINITY}, hi{-INFINITY};
};

// Faces share no vertices here, since each corner carries its own face's normal. The caller lends
// `faces` as scratch space, so its capacity is reused from group to group.
GroupMesh meshOf(const VoxelGroup& group, const engine::CellOccupancy& covers,
                 std::vector<engine::ExposedFace>& faces) {
    faces.clear();
    engine::appendExposedFaces(group.cells, covers, faces);
    GroupMesh m;
    m.positions.reserve(faces.size() * 12);
    m.normals.reserve(faces.size() * 12);
    m.uvs.reserve(faces.size() * 8);
    m.indices.reserve(faces.size() * 6);
    for (const engine::ExposedFace& f : faces) {
        const engine::FaceCorners c = engine::faceCorners(f.face, blockPosition(f.cell));
        // Number of this face's first vertex: the second face has base 4 and gets the indices 4,
        // 6, 5, 4, 7, 6.
        const auto base = static_cast<std::uint32_t>(m.positions.size() / 3);
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 p{-c.position[i].x, c.position[i].y, c.position[i].z};
            m.positions.insert(m.positions.end(), {p.x, p.y, p.z});
            m.normals.insert(m.normals.end(), {-c.normal.x, c.normal.y, c.normal.z});
            m.uvs.insert(m.uvs.end(), {c.uv[i].x, 1.0f - c.uv[i].y});  // glTF's v runs down
            // Taken from the mirrored point, because the accessor's min and max must match the
            // stored positions.
            m.lo = glm::min(m.lo, p);
            m.hi = glm::max(m.hi, p);
        }
        // The mirror in x turns the cube's triangles inside out; reversed, they face out again
        // (counter-clockwise seen from outside, as glTF's front faces are).
        for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) m.indices.push_back(base + i);
    }
    return m;
}

// No byteOffset is given, so the data must start at the view's first byte. `count` is in elements,
// not floats: 24 floats of "VEC3" are 8.
Json accessor(std::size_t view, std::size_t count, int componentType, const char* type) {
    return {
        {"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}};
}

// Lowest byte first, whatever the host's order: 300 becomes 2C 01 00 00.
void appendU32(std::vector<char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

}  // namespace

// glTF takes colour factors as linear values: 0.5 becomes about 0.214. Alpha is no colour value
// and must not pass through here.
float srgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

std::vector<char> writeGlb(const VoxelModel& model, std::span<const std::uint8_t> texturePng) {
    engine::CellOccupancy covers;
    // Must be complete before the first mesh is built, since a cell of a later group can hide a
    // face of an earlier one.
    for (const VoxelGroup& g : model.groups)
        for (const glm::ivec3& c : g.cells) covers.add(c, g.colour.a >= 1.0f);

    Binary bin;
    Json meshes = Json::array(), accessors = Json::array(), materials = Json::array();
    // "children" only once there is one: glTF forbids an empty list.
    Json nodes = Json::array({{{"name", "Model"}}});
    std::vector<engine::ExposedFace> faces;
    const bool textured = !texturePng.empty();
    for (const VoxelGroup& g : model.groups) {
        const engine::Color& c = g.colour;
        Json pbr = {
            {"baseColorFactor", {srgbToLinear(c.r), srgbToLinear(c.g), srgbToLinear(c.b), c.a}},
            {"metallicFactor", 0.0},
            {"roughnessFactor", 1.0}};
        if (textured) pbr["baseColorTexture"] = {{"index", 0}};
        Json material = {{"name", g.name}, {"pbrMetallicRoughness", std::move(pbr)}};
        // Without this glTF's default mode is opaque, which ignores the alpha in baseColorFactor.
        if (c.a < 1.0f) material["alphaMode"] = "BLEND";
        materials.push_back(std::move(material));

        Json node = {{"name", g.name}};
        const GroupMesh m = meshOf(g, covers, faces);
        // A group whose faces are all covered keeps its material and node but gets no mesh.
        if (!m.indices.empty()) {
            // The four accessors follow in fixed order: positions, normals, uvs, indices. The uvs
            // are pushed even without a texture, so the indices stay at first + 3.
            const std::size_t first = accessors.size();
            const std::size_t vertices = m.positions.size() / 3;
            Json pos = accessor(bin.addView(m.positions, kArrayBuffer), vertices, kFloat, "VEC3");
            pos["min"] = {m.lo.x, m.lo.y, m.lo.z};
            pos["max"] = {m.hi.x, m.hi.y, m.hi.z};
            accessors.push_back(std::move(pos));
            accessors.push_back(
                accessor(bin.addView(m.normals, kArrayBuffer), vertices, kFloat, "VEC3"));
            accessors.push_back(
                accessor(bin.addView(m.uvs, kArrayBuffer), vertices, kFloat, "VEC2"));
            accessors.push_back(accessor(bin.addView(m.indices, kElementArrayBuffer),
                                         m.indices.size(), kUnsignedInt, "SCALAR"));
            Json attributes = {{"POSITION", first}, {"NORMAL", first + 1}};
            if (textured) attributes["TEXCOORD_0"] = first + 2;
            meshes.push_back({{"name", g.name},
                              {"primitives",
                               {{{"attributes", std::move(attributes)},
                                 {"indices", first + 3},
                                 {"material", materials.size() - 1}}}}});
            node["mesh"] = meshes.size() - 1;
        }
        // Read before the push, the size is the index the new node will get: 1 for the first
        // group, as the root is 0.
        nodes[0]["children"].push_back(nodes.size());
        nodes.push_back(std::move(node));
    }

    Json gltf = {{"asset", {{"version", "2.0"}, {"generator", "Cubewright"}}},
                 {"scene", 0},
                 {"scenes", {{{"nodes", {0}}}}},
                 {"nodes", std::move(nodes)}};
    if (!meshes.empty()) gltf["meshes"] = std::move(meshes);
    if (!materials.empty()) gltf["materials"] = std::move(materials);
    if (textured) {
        const std::size_t view =
            bin.addBytes(reinterpret_cast<const char*>(texturePng.data()), texturePng.size(), 0);
        gltf["images"] = {{{"bufferView", view}, {"mimeType", "image/png"}}};
        // Nearest filtering keeps the pixel-art texture crisp, as the app draws it.
        gltf["samplers"] = {{{"magFilter", 9728}, {"minFilter", 9728}}};
        gltf["textures"] = {{{"source", 0}, {"sampler", 0}}};
    }
    if (!accessors.empty()) gltf["accessors"] = std::move(accessors);
    while (bin.bytes.size() % 4) bin.bytes.push_back(0);
    // Comes after the last view and the tail padding, so that byteLength equals the length of the
    // binary chunk.
    if (!bin.bytes.empty()) {
        gltf["bufferViews"] = std::move(bin.views);
        gltf["buffers"] = {{{"byteLength", bin.bytes.size()}}};
    }

    // dump() throws if a group name is not valid UTF-8. GLB wants the JSON chunk filled up with
    // spaces, the binary one with zeros.
    std::string json = gltf.dump();
    while (json.size() % 4) json.push_back(' ');
    std::vector<char> out;
    // A 12-byte header plus 8 bytes before each chunk: 600 bytes of JSON and 1000 of binary data
    // give 1628.
    const std::size_t total = 12 + 8 + json.size() + (bin.bytes.empty() ? 0 : 8 + bin.bytes.size());
    out.reserve(total);
    out.insert(out.end(), {'g', 'l', 'T', 'F'});
    appendU32(out, 2);
    appendU32(out, static_cast<std::uint32_t>(total));
    appendU32(out, static_cast<std::uint32_t>(json.size()));
    out.insert(out.end(), {'J', 'S', 'O', 'N'});
    out.insert(out.end(), json.begin(), json.end());
    if (!bin.bytes.empty()) {
        appendU32(out, static_cast<std::uint32_t>(bin.bytes.size()));
        out.insert(out.end(), {'B', 'I', 'N', '\0'});
        out.insert(out.end(), bin.bytes.begin(), bin.bytes.end());
    }
    return out;
}

}  // namespace cw
