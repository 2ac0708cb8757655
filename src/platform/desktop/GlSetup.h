// The texture and vertex-attribute set-up that the drawers share, so each states only what
// differs (filters, the layout of its vertex records).
#pragma once

#include <cstddef>

#include "platform/desktop/Gl.h"

namespace engine {

// A buffer offset in the pointer argument that GL takes for it.
inline const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// A new 2D texture, left bound, clamped at its edges, linear; with `mipmaps` it minifies
// through its mipmap chain (upload every level of it after each upload of level 0).
GLuint makeTexture(bool mipmaps);

// Tightly packed 8-bit RGB or RGBA rows into mipmap level `level` of the bound texture (rows
// need no 4-byte alignment).
void uploadTexture(int width, int height, bool rgba, const void* pixels, int level = 0);

// Attribute `index` enabled and read from the bound array buffer: `count` components of
// `type` at byte `offset` of records `stride` bytes long; integer types read as 0..1 when
// `normalized`. `perInstance` advances it once an instance instead of once a vertex.
void vertexAttribute(GLuint index, GLint count, GLenum type, std::size_t stride, std::size_t offset,
                     bool normalized = false, bool perInstance = false);

}  // namespace engine
