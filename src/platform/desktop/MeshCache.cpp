/*
 * Builds a mesh's GL buffers when get() first asks for it and hands back the same copy afterwards.
 * Entries are keyed by the mesh's address, with a weak pointer beside the copy to tell whether
 * that address still belongs to the same mesh. A vertex array of 0 means that there is no copy,
 * the state release() puts back. sweep() erases the entries of dead meshes.
 */
#include "platform/desktop/MeshCache.h"

#include <cstdint>

#include <glm/glm.hpp>

#include "platform/desktop/GlSetup.h"

namespace engine {

namespace {

// One interleaved vertex; the attribute calls in build() take their stride and offsets from it.
struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

}  // namespace

MeshCache::~MeshCache() {
    for (auto& [key, e] : entries_) release(e.gpu);
}

void MeshCache::release(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vertexArray);
    glDeleteBuffers(1, &gpu.vertices);
    glDeleteBuffers(1, &gpu.indices);
    gpu = {};
}

MeshCache::GpuMesh MeshCache::build(const Mesh& mesh) const {
    std::vector<Vertex> vertices(mesh.vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = mesh.vertices[i];
        vertices[i].normal = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0.0f);
        vertices[i].uv = i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0.0f);
    }
    std::vector<std::uint32_t> indices;
    GpuMesh gpu;
    for (const auto& sub : mesh.submeshes) {
        // The offset is taken before the indices are appended: lists of 6 and 3 indices start at
        // bytes 0 and 24. An empty list still gets a record, so positions keep matching the mesh's
        // sub-meshes.
        gpu.submeshes.push_back(
            {static_cast<GLsizei>(sub.size()), indices.size() * sizeof(std::uint32_t)});
        indices.insert(indices.end(), sub.begin(), sub.end());
    }

    glGenVertexArrays(1, &gpu.vertexArray);
    glBindVertexArray(gpu.vertexArray);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    vertexAttribute(0, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, position));
    vertexAttribute(1, 3, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, normal));
    vertexAttribute(2, 2, GL_FLOAT, sizeof(Vertex), offsetof(Vertex, uv));

    // The instance's model matrix, one column an attribute.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // The array remembers the buffer's name, not its contents, so refilling that buffer later is
    // enough.
    for (GLuint column = 0; column < 4; ++column)
        vertexAttribute(3 + column, 4, GL_FLOAT, sizeof(glm::mat4), column * sizeof(glm::vec4),
                        false, true);

    glGenBuffers(1, &gpu.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);  // recorded in the vertex array
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return gpu;
}

// The mesh must not be null. The reference holds until sweep() erases the entry; adding other
// meshes does not move it.
const MeshCache::GpuMesh& MeshCache::get(const std::shared_ptr<const Mesh>& mesh) {
    Entry& e = entries_[mesh.get()];
    // A new mesh can be allocated at a dead one's address before a sweep, so a matching key alone
    // proves nothing.
    if (e.gpu.vertexArray != 0 && e.mesh.lock() != mesh) release(e.gpu);
    if (e.gpu.vertexArray == 0) {
        e.mesh = mesh;
        e.gpu = build(*mesh);
    }
    return e.gpu;
}

void MeshCache::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            release(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
