// Draws Dear ImGui's draw data with our own small OpenGL program, written to the subset that
// OpenGL 3.3 core and OpenGL ES 3.0 share (the packaged OpenGL3 backend is built for desktop
// GL only and finds its entry points through GLX). Uploads the current context's font atlas
// (its alpha texels, kept by the atlas for the next context) at construction. Counts its draw calls. Needs a current GL context and an ImGui context.
#pragma once

#include "platform/desktop/Gl.h"
#include "platform/desktop/ShaderProgram.h"

struct ImDrawData;

namespace engine {

class ImGuiGl {
public:
    explicit ImGuiGl(bool gles);
    ~ImGuiGl();
    ImGuiGl(const ImGuiGl&) = delete;
    ImGuiGl& operator=(const ImGuiGl&) = delete;

    // Into the bound framebuffer, whose height in pixels is `framebufferHeight` (ImGui's
    // origin is the top-left, GL's scissor the bottom-left). Leaves blending on, depth off.
    void render(const ImDrawData& data, int framebufferHeight);
    int drawCalls() const { return drawCalls_; }

private:
    ShaderProgram program_;
    GLint uProjection_, uTexture_;
    GLuint vertexArray_ = 0, vertices_ = 0, indices_ = 0;
    GLuint fontTexture_ = 0;
    int drawCalls_ = 0;
};

}  // namespace engine
