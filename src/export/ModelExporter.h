// The model exporter: writes meshes as a Wavefront OBJ file with its MTL material file (and the
// materials' textures as PNG) into the folder "Models" of the app data folder.
// Depends on the engine only (render, store, core). One call builds each text in memory and
// writes each file with one write; the x coordinate is negated on output, turning the engine's
// left-handed world into the right-handed one of OBJ readers. Numbers use writeG7.
// Not handled: texture properties holding anything but a 2D image.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace engine {
class GameObject;
class Material;
struct Mesh;
class Renderer;
class Texture;
class World;
}  // namespace engine

namespace cw {

class ObjText;

class ModelExporter : public engine::Cloneable<ModelExporter> {
public:
    // Public settings (both true when the component is created).
    bool generateMaterials = true;  // write the MTL file and reference it; collect materials
    bool splitObjects = true;       // a "g" line per mesh
    // Set: positions and turns are taken relative to this object (the model root), so the file
    // is in the model's own frame and the turn of the view above it never enters; none: the
    // world.
    engine::ObjectRef modelFrame;
    // Set: each material's map_Kd is its main texture tinted by its colour, written beside
    // the MTL as <OBJ base>_<material>.png and named by that file name. Readers that take
    // the map instead of Kd (Blender) then show the colour too; Kd still carries it for
    // readers that use no map.
    bool tintMainTexture = false;

    // One colour group for ExportSurface: its material (MTL entry, usemtl; opaque when its
    // colour's alpha is 1), the name of its "g" line, and its lattice cells in the model's
    // frame (cell (x, y, z) is the block at (x + 0.5, y, z + 0.5)).
    struct SurfaceGroup {
        const engine::Material* material = nullptr;
        std::string name;
        std::vector<glm::ivec3> cells;
    };

    // The app data folder of `world` + "/Models/"; empty when the world has no usable data
    // folder.
    static std::string modelSavePath(const engine::World& world);
    // The local time now as "yyyy-MM-dd_HH-mm-ss", the stamp of every export's name.
    static std::string timeStamp();

    // Creates modelSavePath if missing; a failure is logged and left to Export to report.
    void onStart() override;

    // One mesh to write: its materials (material j draws sub-mesh j; null ones are skipped in
    // the MTL and named after the owner in usemtl), its owner's name and its pose in the
    // model frame (the world when there is none).
    struct MeshItem {
        const engine::Mesh* mesh = nullptr;
        std::span<const engine::Material* const> materials;
        std::string_view name;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
    };
    // Hands every mesh in file order to visit with its index (its "g" line's number); asked
    // more than once an export, so it must hand the same meshes each time.
    using MeshVisit = std::function<void(std::size_t index, const MeshItem&)>;
    using MeshSource = std::function<void(const MeshVisit&)>;

    // Writes pathName + ".obj" (and ".mtl" when generateMaterials) into modelSavePath and
    // returns the OBJ file's full path. Each entry of sceneMeshes is a renderer standing for
    // the mesh component of its object (its mesh, the object's name and world pose, and its
    // materials); a renderer without a mesh contributes no geometry. Never replaces an
    // earlier export: when pathName's files exist, the first free pathName + "_2", "_3", ...
    // is written instead (the returned path says which). The MTL names its textures by their
    // bare file names (they lie beside it). Throws std::runtime_error naming the file when
    // the folder is missing or a file cannot be written; the files it made are then removed.
    std::string Export(std::span<const engine::Renderer* const> sceneMeshes,
                       const std::string& pathName);
    // The same from meshes handed by `meshes` (a model's blocks without objects of their own).
    std::string Export(const MeshSource& meshes, const std::string& pathName);

    // Start-up: removes what killed exports left in `folder` (an MTL file without its OBJ,
    // with the textures it names that no other MTL file there names), leaving alone the
    // exports a running writer is still making. Returns how many files went.
    static int removeExportLeftovers(const std::string& folder);

    static constexpr int kMaxSuffix = 1000;

    // The surface OBJ: pathName + ".obj" with the same MTL as Export, holding only the faces
    // of the groups' cells that no opaque cell covers, each one quad over four vertices that
    // neighbouring faces share, with one normal per direction (unit length) and the cube's
    // texture corners; x negated as in Export. Named, returned and refused as Export does.
    std::string ExportSurface(std::span<const SurfaceGroup> groups, const std::string& pathName);

private:
    // One try at the OBJ path objPath (and its MTL): the path, or "" when one of the names
    // was taken meanwhile (nothing of the try is left then).
    std::string ExportAs(const MeshSource& meshes, const std::string& objPath);
    std::string ExportSurfaceAs(std::span<const SurfaceGroup> groups, const std::string& objPath);
    static bool nameTaken(const std::string& path);
    // A texture path written into lastExportFolder as the MTL names it: its bare file name.
    std::string besideMtl(const std::string& path) const;
    // Entry of material m: "newmtl", colour lines, map lines, "illum 2" (no empty line after).
    std::string MaterialToString(const engine::Material& m);
    // The PNG path written for the texture under propertyName of m, or "false" when m has no
    // texture there.
    std::string TryExportTexture(const std::string& propertyName, const engine::Material& m);
    // Writes t as an RGBA PNG into lastExportFolder, once per export; its path, or "null"
    // (logged) on failure.
    std::string ExportTexture(const engine::Texture& t);
    std::string WriteTexture(const engine::Texture& t);
    // The main texture t of m times m's colour as <lastExportBase>_<m's name>.png, once per
    // material and export; its file name, or "null" (logged) on failure.
    std::string TintedTexture(const engine::Material& m, const engine::Texture& t);
    static glm::vec3 MultiplyVec3s(const glm::vec3& a, const glm::vec3& b) { return a * b; }
    static glm::vec3 RotateAroundPoint(const glm::vec3& point, const glm::vec3& pivot,
                                       const glm::quat& angle) {
        return pivot + angle * (point - pivot);
    }
    // Writes the index in decimal three times, separated by "/" (one face corner), at out;
    // returns the end. Needs 70 bytes of room (text and scratch).
    static char* ConstructOBJString(char* out, std::uint64_t index);
    // One export's texts and what its writers reuse; where one mesh puts its vertices.
    struct Pass;
    struct Pose;
    // Steps for one mesh: the "g" line, new material entries, v, vn, vt, usemtl and f lines.
    void writeMesh(Pass& pass, const MeshItem& m, std::size_t i, std::uint64_t offset);
    // The writers of those lines.
    void writeGroupLine(ObjText& obj, std::string_view name, std::size_t i) const;
    // Where owner stands in the model frame (or the world), into m's pose.
    void placeOf(const engine::GameObject& owner, MeshItem& m) const;
    Pose poseOf(const MeshItem& m) const;
    void writeVertices(Pass& pass, const engine::Mesh& mesh, const Pose& pose) const;
    void writeNormals(Pass& pass, const engine::Mesh& mesh, const Pose& pose) const;
    static void writeUvs(Pass& pass, const engine::Mesh& mesh);
    static void writeUseMtl(ObjText& obj, const engine::Material* m, std::string_view owner,
                            std::size_t j);
    static void writeFaces(ObjText& obj, std::span<const std::uint32_t> tris, std::uint64_t base,
                           bool mirrored);
    void collectMaterials(std::string& mtl, const MeshItem& m);
    // writeWholeFile, noting the files this export made anew so that a failure can take them
    // away again.
    bool writeNewFile(const std::string& path, std::span<const char> bytes, std::string* error);

    bool applyPosition = true;     // move vertices by the object's world position
    bool applyRotation = true;     // turn vertices and normals by the world rotation
    bool applyScale = true;        // scale vertices by the world scale, normals by its direction
    bool objNameAddIdNum = false;  // append "_" + mesh index to group names
    bool exportTextures = true;    // write texture maps as PNG and reference them

    // Folder of the current export's OBJ file, without a trailing separator, and the OBJ's
    // file name without its extension.
    std::string lastExportFolder;
    std::string lastExportBase;
    // Names of the materials already in the MTL text of the running export, and the last
    // material met (blocks of a group share one, so most lookups stop there).
    std::unordered_set<std::string> writtenNames_;
    // The textures the running export has written, with what ExportTexture answered for them.
    std::unordered_map<const engine::Texture*, std::string> writtenTextures_;
    std::vector<std::string> createdFiles_;
    const engine::Material* lastMaterial_ = nullptr;

    // Every export starts from nothing written and ends, landed or not, with nothing kept.
    void beginExport(const std::string& objPath);
    void endExport();
    // Nothing of a failed export stays: the files it made go again (earlier files it
    // replaced, like a texture shared with the last export, stay).
    void removeCreated();
};

}  // namespace cw
