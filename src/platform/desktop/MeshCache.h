// GL copies of engine meshes: per mesh one vertex array with positions, normals and uvs (a
// missing normal or uv reads as zero), the sub-meshes' index lists back to back in one index
// buffer, and attributes 3..6 reading a model matrix per instance from the instance buffer the
// cache is given (the caller refills that buffer before each instanced draw). Meshes are taken
// as immutable; copies of meshes that no one holds any more go at sweep(). Needs a current context.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/desktop/Gl.h"
#include "platform/render/Mesh.h"

namespace engine {

class MeshCache {
public:
    struct SubMesh {
        GLsizei count = 0;       // indices
        std::size_t offset = 0;  // bytes into the index buffer
    };
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        std::vector<SubMesh> submeshes;
    };

    explicit MeshCache(GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {}
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    const GpuMesh& get(const std::shared_ptr<const Mesh>& mesh);
    void sweep();

private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        GpuMesh gpu;
    };
    GpuMesh build(const Mesh& mesh) const;
    static void release(GpuMesh& gpu);

    GLuint instanceBuffer_;
    std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace engine
