// A linked GLSL program from one vertex and one fragment source written for both OpenGL 3.3
// core and OpenGL ES 3.0: the sources carry no #version line; the constructor puts the right
// one first (and a default float precision for ES). A source that does not compile or link
// throws std::runtime_error with the driver's log. Needs a current context; deletes on destruction.
#pragma once

#include <string>
#include <string_view>

#include "platform/desktop/Gl.h"

namespace engine {

class ShaderProgram {
public:
    ShaderProgram(std::string_view vertex, std::string_view fragment, bool gles);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    static const char* versionLine(bool gles);
    void use() const { glUseProgram(program_); }
    // -1 for a uniform the program does not have (the driver may drop unused ones).
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    GLuint id() const { return program_; }

private:
    GLuint program_ = 0;
};

}  // namespace engine
