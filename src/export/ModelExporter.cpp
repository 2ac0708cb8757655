#include "export/ModelExporter.h"

#include <array>
#include <bit>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstring>
#include <ctime>
#include <cerrno>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "export/FloatFormat.h"
#include "export/ObjText.h"
#include "platform/core/WholeFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/store/Storage.h"

#include <sys/stat.h>

namespace cw {

namespace {

// The texts of recently written numbers, by bit pattern. The corners of a block share their
// coordinates (a cube's 24 vertices have 8 positions, on the lattice only 6 distinct values),
// so most numbers of the "v" lines were just written for a neighbouring corner.
class NumberMemo {
public:
    NumberMemo() {
        for (Entry& e : entries_) e = {0u, 1, {'0'}};  // the text of +0: every entry starts valid
    }
    // Writes v as writeG7 does and returns the end; needs kG7MaxChars bytes of room.
    char* write(char* p, float v) {
        const auto bits = std::bit_cast<std::uint32_t>(v);
        Entry& e = entries_[(bits * 0x9E3779B1u) >> (32 - kBits)];
        if (e.bits != bits) {
            e.bits = bits;
            e.length = static_cast<std::uint8_t>(writeG7(e.text, v) - e.text);
        }
        std::memcpy(p, e.text, kG7MaxChars);
        return p + e.length;
    }

private:
    static constexpr int kBits = 6;
    struct Entry {
        std::uint32_t bits;
        std::uint8_t length;
        char text[kG7MaxChars];
    };
    std::array<Entry, 1u << kBits> entries_;
};

// Room a line needs: "vn " and three numbers of at most 13 characters with their separators;
// "f " and three corners of ConstructOBJString.
constexpr std::size_t kVectorLine = 48;
constexpr std::size_t kFaceLine = 3 + 3 * 70;

void writeIndex(ObjText::Room& room, std::uint64_t n) {
    room.write([n](char* at) { return std::to_chars(at, at + 20, n).ptr; });
}

void vectorLine(ObjText::Room& room, std::string_view prefix, const glm::vec3& v,
                NumberMemo& memo) {
    room.put(prefix);
    room.write([&](char* at) { return memo.write(at, -v.x); });
    room.put(' ');
    room.write([&](char* at) { return memo.write(at, v.y); });
    room.put(' ');
    room.write([&](char* at) { return memo.write(at, v.z); });
    room.put('\n');
}

void appendNumber(std::string& s, float v) {
    char buf[kG7MaxChars];
    s.append(buf, writeG7(buf, v));
}

void appendColour(std::string& s, std::string_view prefix, const engine::Color& c) {
    s += prefix;
    appendNumber(s, c.r);
    s += ' ';
    appendNumber(s, c.g);
    s += ' ';
    appendNumber(s, c.b);
    s += '\n';
}

// The object's scale composed along its parent chain, signs kept (a mirrored block keeps
// its -1, which the face order needs).
glm::vec3 composedScale(const engine::GameObject& obj) {
    glm::vec3 s = obj.transform().localScale();
    for (const engine::GameObject* p = obj.parent(); p; p = p->parent())
        s *= p->transform().localScale();
    return s;
}

// About the size of the OBJ text: line lengths of typical numbers, face indices of the
// digits the last vertex needs. Only a hint; every write still makes its own room.
std::size_t estimatedSize(const ModelExporter::MeshSource& meshes) {
    std::size_t vertices = 0, triangles = 0, names = 0;
    meshes([&](std::size_t, const ModelExporter::MeshItem& item) {
        names += 2 * item.name.size() + 32;
        if (const engine::Mesh* m = item.mesh) {
            vertices += m->vertices.size() + m->normals.size() + m->uv.size();
            triangles += m->triangleCount();
            names += 32 * m->submeshes.size();
        }
    });
    std::size_t digits = 1;
    for (std::size_t v = vertices; v >= 10; v /= 10) ++digits;
    return 256 + names + vertices * 30 + triangles * (4 + 3 * (3 * digits + 2));
}

}  // namespace

std::string ModelExporter::timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return {text, n};
}

std::string ModelExporter::modelSavePath(const engine::World& world) {
    const auto* storage = world.subsystem<engine::Storage>();
    if (!storage || !storage->appData().ok()) return {};
    std::string root = storage->appData().path().string();
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root + "/Models/";
}

void ModelExporter::onStart() {
    const auto* storage = world().subsystem<engine::Storage>();
    std::string error = "no app data folder";
    if (!storage || !storage->appData().ok() || storage->appData().folder("Models", &error).empty())
        world().log().write("ModelExporter.onStart on '" + gameObject().name() +
                            "': cannot create the folder Models: " + error);
}

// Inline: it runs three times a triangle, millions of times in a large export.
[[gnu::always_inline]] inline char* ModelExporter::ConstructOBJString(char* out,
                                                                      std::uint64_t index) {
    if (index < 100000000u) {
        // The digits stay in one register, stored three times over.
        int n = 0;
        const std::uint64_t word = decimalWord(static_cast<std::uint32_t>(index), &n);
        std::memcpy(out, &word, 8);
        out[n] = '/';
        std::memcpy(out + n + 1, &word, 8);
        out[2 * n + 1] = '/';
        std::memcpy(out + 2 * n + 2, &word, 8);
        return out + 3 * n + 2;
    }
    char* end = std::to_chars(out, out + 20, index).ptr;
    const auto n = static_cast<std::size_t>(end - out);
    end[0] = '/';
    std::memcpy(end + 1, out, n);
    end[n + 1] = '/';
    std::memcpy(end + n + 2, out, n);
    return end + 2 * n + 2;
}

bool ModelExporter::writeNewFile(const std::string& path, std::span<const char> bytes,
                                 std::string* error) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    if (!engine::writeWholeFile(path, bytes, error)) return false;
    if (!existed) createdFiles_.push_back(path);
    return true;
}

std::string ModelExporter::ExportTexture(const engine::Texture& t) {
    // The groups of a model share their block texture: it is encoded and flushed to the disk
    // once per export, not once per material.
    if (const auto it = writtenTextures_.find(&t); it != writtenTextures_.end()) return it->second;
    const std::string path = WriteTexture(t);
    writtenTextures_.emplace(&t, path);
    return path;
}

std::string ModelExporter::WriteTexture(const engine::Texture& t) {
    const std::string file = lastExportFolder + "/" + t.name() + ".png";
    try {
        const std::vector<std::uint8_t> png = t.converted(engine::PixelFormat::RGBA8)->encodePng();
        if (png.empty()) throw std::runtime_error("PNG encoding failed");
        std::string error;
        if (!writeNewFile(file, {reinterpret_cast<const char*>(png.data()), png.size()}, &error))
            throw std::runtime_error(error);
        return file;
    } catch (const std::exception& e) {
        world().log().write("Could not export texture : " + t.name() +
                            ". is it readable?\nException: " + e.what());
        return "null";
    }
}

std::string ModelExporter::besideMtl(const std::string& path) const {
    // The texture lies beside the MTL file: its bare name, so no folder's path (blanks, line
    // ends, anything) ever enters the MTL text.
    const std::string folder = lastExportFolder + "/";
    if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
        path.find('/', folder.size()) == std::string::npos)
        return path.substr(folder.size());
    return path;
}

std::string ModelExporter::TintedTexture(const engine::Material& m, const engine::Texture& t) {
    // A name that stays one plain file name whatever the material is called.
    std::string stem = m.name();
    for (char& c : stem)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') c = '_';
    const std::string name = lastExportBase + "_" + stem + ".png";
    try {
        std::shared_ptr<engine::Texture> tinted = t.converted(engine::PixelFormat::RGBA8);
        const engine::Color& c = m.color();
        std::vector<std::uint8_t> px = tinted->pixels();
        const float tint[3] = {c.r, c.g, c.b};
        for (std::size_t i = 0; i + 3 < px.size(); i += 4)
            for (std::size_t k = 0; k < 3; ++k)
                px[i + k] = static_cast<std::uint8_t>(
                    std::lround(std::clamp(px[i + k] * tint[k], 0.0f, 255.0f)));
        tinted->setPixels(0, 0, tinted->width(), tinted->height(), px);
        const std::vector<std::uint8_t> png = tinted->encodePng();
        if (png.empty()) throw std::runtime_error("PNG encoding failed");
        std::string error;
        if (!writeNewFile(lastExportFolder + "/" + name,
                          {reinterpret_cast<const char*>(png.data()), png.size()}, &error))
            throw std::runtime_error(error);
        return name;
    } catch (const std::exception& e) {
        world().log().write("Could not export texture : " + name +
                            ". is it readable?\nException: " + e.what());
        return "null";
    }
}

std::string ModelExporter::TryExportTexture(const std::string& propertyName,
                                            const engine::Material& m) {
    if (!m.hasProperty(propertyName)) return "false";
    const std::shared_ptr<engine::Texture> t = m.getTexture(propertyName);
    return t ? ExportTexture(*t) : "false";
}

std::string ModelExporter::MaterialToString(const engine::Material& m) {
    std::string s = "newmtl " + m.name() + "\n";
    if (m.hasProperty(engine::Material::colorProperty)) {
        const engine::Color& c = m.color();
        appendColour(s, "Kd ", c);
        if (c.a < 1.0f) {
            s += "Tr ";
            appendNumber(s, 1.0f - c.a);
            s += "\nd ";
            appendNumber(s, c.a);
            s += '\n';
        }
    }
    if (m.hasProperty("_SpecColor")) appendColour(s, "Ks ", m.getColor("_SpecColor"));
    if (exportTextures) {
        static const char* const maps[][2] = {
            {"_MainTex", "map_Kd "}, {"_SpecMap", "map_Ks "}, {"_BumpMap", "map_Bump "}};
        for (const auto& [property, prefix] : maps) {
            const std::shared_ptr<engine::Texture> main =
                tintMainTexture && property == std::string_view("_MainTex") &&
                        m.hasProperty(property)
                    ? m.getTexture(property)
                    : nullptr;
            const std::string path = main ? TintedTexture(m, *main) : TryExportTexture(property, m);
            if (path != "false") s += prefix + besideMtl(path) + "\n";
        }
    }
    s += "illum 2\n";
    return s;
}

void ModelExporter::collectMaterials(std::string& mtl, const MeshItem& item) {
    for (const engine::Material* m : item.materials) {
        if (!m || m == lastMaterial_) continue;
        lastMaterial_ = m;
        if (!writtenNames_.insert(m->name()).second) continue;
        mtl += MaterialToString(*m);
        mtl += '\n';
    }
}

// One export's texts and what its writers reuse: the number memo, and where the last normal
// and texture-coordinate lines start in the OBJ text with what they were made from (compared
// bit for bit), so that a mesh turned and scaled like the one before copies them.
struct ModelExporter::Pass {
    struct Section {
        const engine::Mesh* mesh = nullptr;
        glm::vec3 direction{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::size_t from = 0;
        std::size_t length = 0;
        bool matches(const engine::Mesh* m, const glm::vec3& d, const glm::quat& q) const {
            return mesh == m && std::memcmp(&direction, &d, sizeof d) == 0 &&
                   std::memcmp(&rotation, &q, sizeof q) == 0;
        }
    };
    ObjText obj;
    NumberMemo memo;
    Section lastNormals;
    Section lastUvs;
};

// Where one mesh's object puts its vertices, and which steps change any digit: turning by
// the identity or scaling by one changes none, so those steps can go.
struct ModelExporter::Pose {
    glm::vec3 scale;
    glm::quat rotation;
    glm::vec3 position;
    bool turn;
    bool grow;
    bool mirrored;  // the faces' corners go in stored order
};

void ModelExporter::placeOf(const engine::GameObject& owner, MeshItem& pose) const {
    const engine::GameObject* frame = modelFrame.get();
    bool inFrame = false;
    for (const engine::GameObject* p = owner.parent(); frame && p && !inFrame; p = p->parent())
        inFrame = p == frame;
    if (inFrame) {
        // Composed from the local poses up to the frame, so a block on the lattice keeps its
        // exact halves however the frame itself is turned.
        const engine::Transform& t = owner.transform();
        pose.scale = t.localScale();
        pose.rotation = t.localRotation();
        pose.position = t.localPosition();
        for (const engine::GameObject* p = owner.parent(); p != frame; p = p->parent()) {
            const engine::Transform& pt = p->transform();
            pose.position =
                pt.localRotation() * (pt.localScale() * pose.position) + pt.localPosition();
            pose.rotation = pt.localRotation() * pose.rotation;
            pose.scale *= pt.localScale();
        }
    } else {
        pose.scale = composedScale(owner);
        pose.rotation = owner.transform().rotation();
        pose.position = owner.transform().position();
    }
}

ModelExporter::Pose ModelExporter::poseOf(const MeshItem& m) const {
    Pose pose;
    pose.scale = m.scale;
    pose.rotation = m.rotation;
    pose.position = m.position;
    pose.turn = applyRotation && pose.rotation != glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    pose.grow = applyScale && pose.scale != glm::vec3(1.0f);
    // Only a full mirror reverses the corners (a NaN product does not).
    pose.mirrored = pose.scale.x * pose.scale.z <= -1.0f;
    return pose;
}

void ModelExporter::writeGroupLine(ObjText& obj, std::string_view name, std::size_t i) const {
    ObjText::Room room = obj.room(name.size() + 32);
    room.put("g ");
    room.put(name);
    if (objNameAddIdNum) {
        room.put('_');
        writeIndex(room, i);
    }
    room.put('\n');
}

void ModelExporter::writeVertices(Pass& pass, const engine::Mesh& mesh, const Pose& pose) const {
    ObjText::Room room = pass.obj.room(mesh.vertices.size() * kVectorLine);
    const glm::vec3 zero(0.0f);
    for (glm::vec3 v : mesh.vertices) {
        if (pose.grow) v = MultiplyVec3s(v, pose.scale);
        if (pose.turn) v = RotateAroundPoint(v, zero, pose.rotation);
        if (applyPosition) v += pose.position;
        vectorLine(room, "v ", v, pass.memo);
    }
}

void ModelExporter::writeNormals(Pass& pass, const engine::Mesh& mesh, const Pose& pose) const {
    // Normals do not depend on the position.
    const glm::vec3 direction = glm::normalize(pose.scale);
    if (pass.lastNormals.matches(&mesh, direction, pose.rotation)) {
        pass.obj.repeat(pass.lastNormals.from, pass.lastNormals.length);
        return;
    }
    pass.lastNormals = {&mesh, direction, pose.rotation, pass.obj.size(), 0};
    {
        ObjText::Room room = pass.obj.room(mesh.normals.size() * kVectorLine);
        const glm::vec3 zero(0.0f);
        for (glm::vec3 n : mesh.normals) {
            if (applyScale) n = MultiplyVec3s(n, direction);  // not one even for a unit scale
            if (pose.turn) n = RotateAroundPoint(n, zero, pose.rotation);
            vectorLine(room, "vn ", n, pass.memo);
        }
    }
    pass.lastNormals.length = pass.obj.size() - pass.lastNormals.from;
}

void ModelExporter::writeUvs(Pass& pass, const engine::Mesh& mesh) {
    if (pass.lastUvs.mesh == &mesh) {
        pass.obj.repeat(pass.lastUvs.from, pass.lastUvs.length);
        return;
    }
    pass.lastUvs = {&mesh, {}, {}, pass.obj.size(), 0};
    {
        ObjText::Room room = pass.obj.room(mesh.uv.size() * kVectorLine);
        for (const glm::vec2& t : mesh.uv) {
            room.put("vt ");
            room.write([&](char* at) { return writeG7(at, t.x); });
            room.put(' ');
            room.write([&](char* at) { return writeG7(at, t.y); });
            room.put('\n');
        }
    }
    pass.lastUvs.length = pass.obj.size() - pass.lastUvs.from;
}

void ModelExporter::writeUseMtl(ObjText& obj, const engine::Material* m, std::string_view owner,
                                std::size_t j) {
    ObjText::Room room = obj.room((m ? m->name().size() : 0) + owner.size() + 48);
    room.put("usemtl ");
    if (m) {
        room.put(m->name());
    } else {
        room.put(owner);
        room.put("_sm");
        writeIndex(room, j);
    }
    room.put('\n');
}

void ModelExporter::writeFaces(ObjText& obj, std::span<const std::uint32_t> tris,
                               std::uint64_t base, bool mirrored) {
    ObjText::Room room = obj.room(tris.size() / 3 * kFaceLine);
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
        const std::uint64_t a = base + tris[t], b = base + tris[t + 1], c = base + tris[t + 2];
        room.put("f ");
        room.write([&](char* at) { return ConstructOBJString(at, mirrored ? a : c); });
        room.put(' ');
        room.write([&](char* at) { return ConstructOBJString(at, b); });
        room.put(' ');
        room.write([&](char* at) { return ConstructOBJString(at, mirrored ? c : a); });
        room.put('\n');
    }
}

void ModelExporter::writeMesh(Pass& pass, const MeshItem& item, std::size_t i,
                              std::uint64_t offset) {
    if (splitObjects) writeGroupLine(pass.obj, item.name, i);
    const engine::Mesh* mesh = item.mesh;
    if (!mesh) return;
    const Pose pose = poseOf(item);
    writeVertices(pass, *mesh, pose);
    writeNormals(pass, *mesh, pose);
    writeUvs(pass, *mesh);
    for (std::size_t j = 0; j < mesh->submeshes.size(); ++j) {
        writeUseMtl(pass.obj, j < item.materials.size() ? item.materials[j] : nullptr, item.name,
                    j);
        writeFaces(pass.obj, mesh->submeshes[j], offset + 1, pose.mirrored);
    }
}

namespace {

// The texture file names an MTL text's map lines name (a path's last part, for files written
// by builds that named them by their full path).
std::vector<std::string> texturesNamed(const std::string& mtl) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < mtl.size()) {
        std::size_t end = mtl.find('\n', at);
        if (end == std::string::npos) end = mtl.size();
        const std::string_view line(mtl.data() + at, end - at);
        at = end + 1;
        if (!line.starts_with("map_")) continue;
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos) continue;
        std::string_view path = line.substr(blank + 1);
        if (const std::size_t slash = path.rfind('/'); slash != std::string_view::npos)
            path.remove_prefix(slash + 1);
        if (!path.empty() && path != "null" && path != "." && path != "..")
            names.emplace_back(path);
    }
    return names;
}

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

int ModelExporter::removeExportLeftovers(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> entries;
    for (const auto& e : fs::directory_iterator(folder, ec)) entries.push_back(e.path().filename());
    if (ec) return 0;
    auto has = [&](const std::string& name) {
        return std::find(entries.begin(), entries.end(), name) != entries.end();
    };
    // A temporary OBJ file still there belongs to a writer that runs (the dead ones' are
    // gone by now): that export has not ended.
    auto beingWritten = [&](const std::string& obj) {
        return std::any_of(entries.begin(), entries.end(), [&](const std::string& e) {
            return e.size() > obj.size() + 1 && e.compare(0, obj.size() + 1, obj + ".") == 0 &&
                   e.ends_with(".part");
        });
    };
    std::vector<std::string> orphans, kept;
    for (const std::string& name : entries) {
        if (!name.ends_with(".mtl")) continue;
        const std::string obj = name.substr(0, name.size() - 4) + ".obj";
        (has(obj) || beingWritten(obj) ? kept : orphans).push_back(name);
    }
    std::vector<std::string> keepTextures;
    for (const std::string& mtl : kept)
        for (std::string& t : texturesNamed(fileText(fs::path(folder) / mtl)))
            keepTextures.push_back(std::move(t));
    int removed = 0;
    for (const std::string& mtl : orphans) {
        const fs::path file = fs::path(folder) / mtl;
        for (const std::string& t : texturesNamed(fileText(file))) {
            if (std::find(keepTextures.begin(), keepTextures.end(), t) != keepTextures.end())
                continue;
            if (fs::is_regular_file(fs::symlink_status(fs::path(folder) / t, ec)) &&
                fs::remove(fs::path(folder) / t, ec))
                ++removed;
        }
        if (fs::remove(file, ec)) ++removed;
    }
    return removed;
}

bool ModelExporter::nameTaken(const std::string& path) {
    struct stat seen {};
    return ::lstat(path.c_str(), &seen) == 0 || errno != ENOENT;
}

std::string ModelExporter::Export(std::span<const engine::Renderer* const> sceneMeshes,
                                  const std::string& pathName) {
    return Export(
        [&](const MeshVisit& visit) {
            std::vector<const engine::Material*> materials;
            for (std::size_t i = 0; i < sceneMeshes.size(); ++i) {
                const engine::Renderer* r = sceneMeshes[i];
                if (!r) continue;
                materials.clear();
                for (std::size_t j = 0; j < r->materialCount(); ++j)
                    materials.push_back(r->material(j).get());
                MeshItem item;
                item.mesh = r->mesh().get();
                item.materials = materials;
                item.name = r->gameObject().name();
                placeOf(r->gameObject(), item);
                visit(i, item);
            }
        },
        pathName);
}

std::string ModelExporter::Export(const MeshSource& sceneMeshes, const std::string& pathName) {
    const std::string folder = modelSavePath(world());
    if (folder.empty())
        throw std::runtime_error("Export(): no app data folder to write '" + pathName +
                                 ".obj' into");
    // An earlier export (of this second, of another instance) is never replaced: the next free
    // name gets a suffix, pathName_2, _3, ... The files land without replacing anything, so a
    // name taken meanwhile sends the export on to the next one.
    for (int k = 1; k <= kMaxSuffix; ++k) {
        const std::string name = k == 1 ? pathName : pathName + "_" + std::to_string(k);
        const std::string stem = folder + name;
        if (nameTaken(stem + ".obj") || (generateMaterials && nameTaken(stem + ".mtl"))) continue;
        std::string path = ExportAs(sceneMeshes, stem + ".obj");
        if (!path.empty()) return path;
    }
    throw std::runtime_error("Export(): every name from '" + pathName + ".obj' to '" + pathName +
                             "_" + std::to_string(kMaxSuffix) + ".obj' is taken");
}

std::string ModelExporter::ExportAs(const MeshSource& sceneMeshes, const std::string& objPath) {
    beginExport(objPath);
    const std::string base = lastExportBase;

    // The MTL first, so an OBJ on disk never names a material file that is not there. Its
    // entries come in the order the meshes first name their materials, as before the OBJ.
    std::string error;
    auto failed = [&] {
        removeCreated();
        throw std::runtime_error("Export(): " + error);
    };
    std::string mtl;
    if (generateMaterials) {
        sceneMeshes([&](std::size_t, const MeshItem& m) { collectMaterials(mtl, m); });
        // Only the extension changes: a ".obj" inside a folder name must not move the MTL file
        // away from the OBJ file that names it.
        const std::string mtlPath = objPath.substr(0, objPath.size() - 4) + ".mtl";
        bool taken = false;
        if (!engine::writeNewFile(mtlPath, mtl, &taken, &error)) {
            if (!taken) failed();
            removeCreated();
            return {};
        }
        createdFiles_.push_back(mtlPath);
    }

    // The OBJ text goes to its file while it is made (declared first: it outlives the text
    // that streams into it).
    std::error_code ec;
    engine::WholeFileWriter objFile(objPath);
    if (!objFile.open(&error)) failed();
    Pass pass;
    ObjText& text = pass.obj;
    text.reserve(estimatedSize(sceneMeshes));
    text.streamTo(objFile);
    text.append("# Export of " + world().activeSceneName() + "\n");
    if (generateMaterials) text.append("mtllib " + base + ".mtl\n");
    try {
        std::uint64_t offset = 0;
        sceneMeshes([&](std::size_t i, const MeshItem& m) {
            writeMesh(pass, m, i, offset);
            if (m.mesh) offset += m.mesh->vertices.size();
            text.publish();
        });
    } catch (...) {
        removeCreated();  // the OBJ's temporary file goes with objFile
        throw;
    }
    if (!text.finishStream(&error) || !objFile.commitNew(&error)) {
        if (objFile.taken()) {
            removeCreated();
            return {};
        }
        // A new OBJ that is in place whose folder could not be flushed is one of this
        // export's files.
        if (std::filesystem::exists(objPath, ec) && !objFile.taken())
            createdFiles_.push_back(objPath);
        failed();
    }
    endExport();
    return objPath;
}

void ModelExporter::beginExport(const std::string& objPath) {
    const std::filesystem::path obj(objPath);
    lastExportFolder = obj.parent_path().string();
    lastExportBase = obj.stem().string();
    endExport();
    lastMaterial_ = nullptr;
}

void ModelExporter::endExport() {
    createdFiles_.clear();
    writtenNames_.clear();
    writtenTextures_.clear();
}

void ModelExporter::removeCreated() {
    std::error_code ec;
    for (const std::string& file : createdFiles_) std::filesystem::remove(file, ec);
    endExport();
}

}  // namespace cw
