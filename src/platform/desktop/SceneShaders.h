// The GLSL of the scene renderer, from shaders/scene.vert and shaders/scene.frag (the build
// embeds the files). No #version line: ShaderProgram adds the one of the running context.
#pragma once

namespace engine {

extern const char* const kSceneVertexSource;
extern const char* const kSceneFragmentSource;

}  // namespace engine
