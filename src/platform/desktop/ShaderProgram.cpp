/*
 * Compiles both stages behind the header of the chosen dialect and links them into one program. A
 * failure at any step releases the GL objects made so far and throws with the driver's log.
 */
#include "platform/desktop/ShaderProgram.h"

#include <stdexcept>
#include <vector>

#include "platform/desktop/Shaders.h"

namespace engine {

namespace {

std::string infoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing zero. With no log it is 0, and the single zero byte kept here
    // makes the result an empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return log.data();
}

GLuint compile(GLenum stage, std::string_view source, bool gles) {
    // GLSL wants #version ahead of all other code, hence the header in front. Line numbers in the
    // driver's log count it too.
    const std::string text = std::string(ShaderProgram::versionLine(gles)) + std::string(source);
    GLuint shader = glCreateShader(stage);
    const char* data = text.c_str();
    glShaderSource(shader, 1, &data, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = infoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

const char* ShaderProgram::versionLine(bool gles) {
    return gles ? kGlslHeaderEs : kGlslHeaderGl;
}

ShaderProgram::ShaderProgram(std::string_view vertex, std::string_view fragment, bool gles) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex, gles);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragment, gles);
    } catch (...) {
        // Nothing else would delete the vertex shader when the fragment stage throws.
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = infoLog(program_, true);
        // A constructor that throws gets no destructor call, so the program is deleted here, after
        // its log is read.
        glDeleteProgram(program_);
        throw std::runtime_error("shader program does not link: " + log);
    }
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program_); }

}  // namespace engine
