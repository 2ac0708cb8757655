// The GLSL of the renderer, from the files under shaders/ (the build embeds them). The sources
// have no #version line: ShaderProgram puts the header of the running context's dialect first.
#pragma once

namespace engine {

extern const char* const kGlslHeaderGl;  // "#version 330 core"
extern const char* const kGlslHeaderEs;  // "#version 300 es" and the default float precision
extern const char* const kSceneVertexSource;
extern const char* const kSceneFragmentSource;
extern const char* const kUiVertexSource;  // Dear ImGui's draw lists
extern const char* const kUiFragmentSource;

}  // namespace engine
