#include "export/ModelExporter.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <ctime>
#include <filesystem>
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

namespace cw {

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

namespace {

constexpr std::size_t kVectorLine = 48;  // "vn " + 3 numbers of at most 13 characters + separators
constexpr std::size_t kFaceLine = 3 + 3 * 70;  // three corners of ConstructOBJString

char* copy(char* p, std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

char* vectorLine(char* p, std::string_view prefix, const glm::vec3& v, NumberMemo& memo) {
    p = copy(p, prefix);
    p = memo.write(p, -v.x);
    *p++ = ' ';
    p = memo.write(p, v.y);
    *p++ = ' ';
    p = memo.write(p, v.z);
    *p++ = '\n';
    return p;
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
std::size_t estimatedSize(std::span<const engine::Renderer* const> meshes) {
    std::size_t vertices = 0, triangles = 0, names = 0;
    for (const engine::Renderer* r : meshes) {
        if (!r) continue;
        names += 2 * r->gameObject().name().size() + 32;
        if (const engine::Mesh* m = r->mesh().get()) {
            vertices += m->vertices.size() + m->normals.size() + m->uv.size();
            triangles += m->triangleCount();
            names += 32 * m->submeshes.size();
        }
    }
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
            const std::string path = TryExportTexture(property, m);
            if (path != "false") s += prefix + path + "\n";
        }
    }
    s += "illum 2\n";
    return s;
}

void ModelExporter::collectMaterials(std::string& mtl, const engine::Renderer& r) {
    for (std::size_t j = 0; j < r.materialCount(); ++j) {
        const engine::Material* m = r.material(j).get();
        if (!m || m == lastMaterial_) continue;
        lastMaterial_ = m;
        if (!writtenNames_.insert(m->name()).second) continue;
        mtl += MaterialToString(*m);
        mtl += '\n';
    }
}

void ModelExporter::writeMesh(ObjText& obj, NumberMemo& memo, std::string& mtl,
                              const engine::Renderer& r, std::size_t i, std::uint64_t offset) {
    const engine::GameObject& owner = r.gameObject();
    const std::string& name = owner.name();
    if (splitObjects) {
        char* p = obj.room(name.size() + 32);
        p = copy(p, "g ");
        p = copy(p, name);
        if (objNameAddIdNum) {
            *p++ = '_';
            p = std::to_chars(p, p + 20, i).ptr;
        }
        *p++ = '\n';
        obj.setEnd(p);
    }
    if (generateMaterials) collectMaterials(mtl, r);

    const engine::Mesh* mesh = r.mesh().get();
    if (!mesh) return;
    const glm::vec3 scale = composedScale(owner);
    const float product = scale.x * scale.z;
    // Clamped to [-1, 1] and truncated toward zero: only a full mirror reverses (NaN keeps).
    const int faceOrder = product <= -1.0f ? -1 : (product >= 1.0f ? 1 : 0);
    const glm::quat rotation = owner.transform().rotation();
    const glm::vec3 position = owner.transform().position();
    const glm::vec3 zero(0.0f);
    // Turning by the identity or scaling by one changes no digit, so those steps can go.
    const bool turn = applyRotation && rotation != glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const bool grow = applyScale && scale != glm::vec3(1.0f);

    char* p = obj.room(mesh->vertices.size() * kVectorLine);
    for (glm::vec3 v : mesh->vertices) {
        if (grow) v = MultiplyVec3s(v, scale);
        if (turn) v = RotateAroundPoint(v, zero, rotation);
        if (applyPosition) v += position;
        p = vectorLine(p, "v ", v, memo);
    }
    obj.setEnd(p);

    // Normals and texture coordinates do not depend on the position: a mesh turned and scaled
    // like the one before writes the same lines, so they are copied rather than formatted.
    const glm::vec3 direction = glm::normalize(scale);
    if (!lastNormals_.matches(mesh, direction, rotation)) {
        lastNormals_ = {mesh, direction, rotation, obj.size(), 0};
        p = obj.room(mesh->normals.size() * kVectorLine);
        for (glm::vec3 n : mesh->normals) {
            if (applyScale) n = MultiplyVec3s(n, direction);  // not one even for a unit scale
            if (turn) n = RotateAroundPoint(n, zero, rotation);
            p = vectorLine(p, "vn ", n, memo);
        }
        obj.setEnd(p);
        lastNormals_.length = obj.size() - lastNormals_.from;
    } else {
        obj.repeat(lastNormals_.from, lastNormals_.length);
    }

    if (lastUvs_.mesh != mesh) {
        lastUvs_ = {mesh, {}, {}, obj.size(), 0};
        p = obj.room(mesh->uv.size() * kVectorLine);
        for (const glm::vec2& t : mesh->uv) {
            p = copy(p, "vt ");
            p = writeG7(p, t.x);
            *p++ = ' ';
            p = writeG7(p, t.y);
            *p++ = '\n';
        }
        obj.setEnd(p);
        lastUvs_.length = obj.size() - lastUvs_.from;
    } else {
        obj.repeat(lastUvs_.from, lastUvs_.length);
    }

    for (std::size_t j = 0; j < mesh->submeshes.size(); ++j) {
        const engine::Material* m = j < r.materialCount() ? r.material(j).get() : nullptr;
        p = obj.room((m ? m->name().size() : 0) + name.size() + 48);
        p = copy(p, "usemtl ");
        if (m) {
            p = copy(p, m->name());
        } else {
            p = copy(p, name);
            p = copy(p, "_sm");
            p = std::to_chars(p, p + 20, j).ptr;
        }
        *p++ = '\n';
        obj.setEnd(p);

        const std::vector<std::uint32_t>& tris = mesh->submeshes[j];
        p = obj.room(tris.size() / 3 * kFaceLine);
        const std::uint64_t base = offset + 1;
        const bool stored = faceOrder < 0;
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            const std::uint64_t a = base + tris[t], b = base + tris[t + 1], c = base + tris[t + 2];
            *p++ = 'f';
            *p++ = ' ';
            p = ConstructOBJString(p, stored ? a : c);
            *p++ = ' ';
            p = ConstructOBJString(p, b);
            *p++ = ' ';
            p = ConstructOBJString(p, stored ? c : a);
            *p++ = '\n';
        }
        obj.setEnd(p);
    }
}

std::string ModelExporter::Export(std::span<const engine::Renderer* const> sceneMeshes,
                                  const std::string& pathName) {
    const std::string folder = modelSavePath(world());
    if (folder.empty())
        throw std::runtime_error("Export(): no app data folder to write '" + pathName +
                                 ".obj' into");
    const std::string objPath = folder + pathName + ".obj";
    const std::filesystem::path obj(objPath);
    lastExportFolder = obj.parent_path().string();
    const std::string base = obj.stem().string();
    writtenNames_.clear();
    createdFiles_.clear();
    lastMaterial_ = nullptr;
    lastNormals_ = {};
    lastUvs_ = {};

    ObjText text;
    NumberMemo memo;
    text.reserve(estimatedSize(sceneMeshes));
    std::string mtl;
    text.append("# Export of " + world().activeSceneName() + "\n");
    if (generateMaterials) text.append("mtllib " + base + ".mtl\n");
    std::uint64_t offset = 0;
    for (std::size_t i = 0; i < sceneMeshes.size(); ++i) {
        const engine::Renderer* r = sceneMeshes[i];
        if (!r) continue;
        writeMesh(text, memo, mtl, *r, i, offset);
        if (r->mesh()) offset += r->mesh()->vertices.size();
    }

    // The MTL first, so an OBJ on disk never names a material file that is not there.
    std::string error;
    bool written = true;
    std::string mtlPath;
    if (generateMaterials) {
        // Only the extension changes: a ".obj" inside a folder name must not move the MTL file
        // away from the OBJ file that names it.
        mtlPath = objPath.substr(0, objPath.size() - 4) + ".mtl";
        written = writeNewFile(mtlPath, mtl, &error);
    }
    if (written) written = writeNewFile(objPath, text.bytes(), &error);
    if (!written) {
        // Nothing of a failed export stays: the files it made go again (earlier files it
        // replaced, like a texture shared with the last export, stay).
        std::error_code ec;
        for (const std::string& file : createdFiles_) std::filesystem::remove(file, ec);
        createdFiles_.clear();
        writtenNames_.clear();
        lastNormals_ = lastUvs_ = {};
        throw std::runtime_error("Export(): " + error);
    }
    createdFiles_.clear();
    writtenNames_.clear();
    lastNormals_ = lastUvs_ = {};
    return objPath;
}

}  // namespace cw
