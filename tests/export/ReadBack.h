// Reads an export back with two OBJ readers we did not write, tinyobjloader and Assimp, and
// checks their counts against the lines of the written text.
#pragma once

#include <gtest/gtest.h>

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <tiny_obj_loader.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

struct LineCounts {
    std::size_t v = 0, vn = 0, vt = 0, f = 0, newmtl = 0;
    std::set<std::string> materialNames;  // from "newmtl" and "usemtl" lines
};

inline LineCounts countLines(const std::string& obj, const std::string& mtl) {
    LineCounts c;
    std::istringstream in(obj);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("v ")) ++c.v;
        if (line.starts_with("vn ")) ++c.vn;
        if (line.starts_with("vt ")) ++c.vt;
        if (line.starts_with("f ")) ++c.f;
        if (line.starts_with("usemtl ")) c.materialNames.insert(line.substr(7));
    }
    std::istringstream m(mtl);
    for (std::string line; std::getline(m, line);)
        if (line.starts_with("newmtl ")) {
            ++c.newmtl;
            c.materialNames.insert(line.substr(7));
        }
    return c;
}

// What the readers saw: positions in file order (tinyobjloader) and the set of distinct
// positions Assimp's meshes hold.
struct ReadBackResult {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> assimpPositions;
    std::vector<std::string> materialNames;
    std::vector<glm::vec3> diffuse;  // per material, tinyobjloader's order
};

inline bool lessVec(const glm::vec3& a, const glm::vec3& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

inline std::vector<glm::vec3> distinct(std::vector<glm::vec3> v) {
    std::sort(v.begin(), v.end(), lessVec);
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// Both readers must accept the file and see every vertex, normal, texture coordinate, face and
// material that was written.
inline ReadBackResult readBack(const std::string& objPath, const LineCounts& written) {
    ReadBackResult r;
    tinyobj::ObjReader reader;
    tinyobj::ObjReaderConfig config;
    config.triangulate = false;
    config.vertex_color = false;
    EXPECT_TRUE(reader.ParseFromFile(objPath, config)) << reader.Error();
    EXPECT_EQ(reader.Error(), "");
    const tinyobj::attrib_t& a = reader.GetAttrib();
    EXPECT_EQ(a.vertices.size(), 3 * written.v);
    EXPECT_EQ(a.normals.size(), 3 * written.vn);
    EXPECT_EQ(a.texcoords.size(), 2 * written.vt);
    std::size_t faces = 0;
    for (const auto& shape : reader.GetShapes()) {
        faces += shape.mesh.num_face_vertices.size();
        for (auto n : shape.mesh.num_face_vertices) EXPECT_EQ(n, 3);
        for (const auto& idx : shape.mesh.indices) {
            EXPECT_EQ(idx.vertex_index, idx.normal_index);
            EXPECT_EQ(idx.vertex_index, idx.texcoord_index);
        }
    }
    EXPECT_EQ(faces, written.f);
    for (std::size_t i = 0; i + 2 < a.vertices.size(); i += 3)
        r.positions.emplace_back(a.vertices[i], a.vertices[i + 1], a.vertices[i + 2]);
    for (const auto& m : reader.GetMaterials()) {
        if (m.name.empty())
            continue;  // tinyobjloader reports an empty MTL file as one unnamed material
        r.materialNames.push_back(m.name);
        r.diffuse.emplace_back(m.diffuse[0], m.diffuse[1], m.diffuse[2]);
    }

    Assimp::Importer importer;
    const aiScene* scene = importer.ReadFile(objPath, 0);
    EXPECT_EQ(r.materialNames.size(), written.newmtl);
    if (written.f == 0)
        return r;  // Assimp refuses a file without faces; tinyobjloader's view stands
    EXPECT_NE(scene, nullptr) << importer.GetErrorString();
    if (!scene) return r;
    std::size_t assimpFaces = 0;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        assimpFaces += mesh->mNumFaces;
        EXPECT_TRUE(mesh->HasNormals());
        for (unsigned v = 0; v < mesh->mNumVertices; ++v)
            r.assimpPositions.emplace_back(mesh->mVertices[v].x, mesh->mVertices[v].y,
                                           mesh->mVertices[v].z);
    }
    EXPECT_EQ(assimpFaces, written.f);
    // Assimp lists its own default material besides the file's, and makes one for each name a
    // "usemtl" line gives that the MTL file does not define.
    std::set<std::string> named;
    for (unsigned m = 0; m < scene->mNumMaterials; ++m)
        if (scene->mMaterials[m]->GetName() != aiString("DefaultMaterial"))
            named.insert(scene->mMaterials[m]->GetName().C_Str());
    EXPECT_EQ(named, written.materialNames);
    r.assimpPositions = distinct(r.assimpPositions);
    return r;
}
