/*
 * Wraps the GL calls that create a texture, fill one of its levels and describe a vertex
 * attribute. The last two act on whatever is bound, so callers bind the texture, or the vertex
 * array and its buffer, first.
 */
#include "platform/desktop/GlSetup.h"

namespace engine {

GLuint makeTexture(bool mipmaps) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

void uploadTexture(int width, int height, bool rgba, const void* pixels, int level) {
    // A 3-pixel RGB row is 9 bytes; with an alignment of 4 GL would step 12 bytes to the next row
    // and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, level, rgba ? GL_RGBA8 : GL_RGB8, width, height, 0,
                 rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // GL's default, which other uploads expect
}

void vertexAttribute(GLuint index, GLint count, GLenum type, std::size_t stride, std::size_t offset,
                     bool normalized, bool perInstance) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, type, normalized ? GL_TRUE : GL_FALSE,
                          static_cast<GLsizei>(stride), byteOffset(offset));
    if (perInstance) glVertexAttribDivisor(index, 1);
}

}  // namespace engine
