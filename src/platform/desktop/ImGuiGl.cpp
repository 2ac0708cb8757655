/*
 * Copies ImGui's vertex and index lists into GL buffers and issues an indexed draw for each
 * command whose clip rectangle is not empty. The constructor records the vertex layout in a vertex
 * array and gives ImGui the font texture's GL name as its texture ID; render casts each command's
 * ID back to a name to bind it.
 */
#include "platform/desktop/ImGuiGl.h"

#include <cstdint>

#include <imgui.h>

#include "platform/desktop/GlSetup.h"
#include "platform/desktop/Shaders.h"

namespace engine {

namespace {}  // namespace

// program_ must stay declared before the uniform locations, since members initialise in
// declaration order and the lookups need the built program.
ImGuiGl::ImGuiGl(bool gles)
    : program_(kUiVertexSource, kUiFragmentSource, gles),
      uProjection_(program_.uniform("uProjection")), uTexture_(program_.uniform("uTexture")) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    vertexAttribute(0, 2, GL_FLOAT, sizeof(ImDrawVert), offsetof(ImDrawVert, pos));
    vertexAttribute(1, 2, GL_FLOAT, sizeof(ImDrawVert), offsetof(ImDrawVert, uv));
    vertexAttribute(2, 4, GL_UNSIGNED_BYTE, sizeof(ImDrawVert), offsetof(ImDrawVert, col), true);
    // The vertex array remembers this index buffer binding, so it is made while the array is bound
    // and is not undone before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    fontTexture_ = makeTexture(false);
    // One byte a texel, read as white with that alpha: what ImGui's RGBA copy would hold, at a
    // quarter of the upload and without making the copy.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(fontTexture_)));
}

ImGuiGl::~ImGuiGl() {
    glDeleteTextures(1, &fontTexture_);
    glDeleteBuffers(1, &indices_);
    glDeleteBuffers(1, &vertices_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void ImGuiGl::render(const ImDrawData& data, int framebufferHeight) {
    drawCalls_ = 0;
    const float w = data.DisplaySize.x, h = data.DisplaySize.y;
    // An empty display also has to stop here because the projection divides by its width and
    // height.
    if (w <= 0.0f || h <= 0.0f || data.CmdListsCount == 0) return;
    // For an 800 x 600 display at 0, 0 the matrix takes x 0 to -1 and 800 to 1, and y 0 to 1 and
    // 600 to -1.
    const float l = data.DisplayPos.x, r = l + w, t = data.DisplayPos.y, b = t + h;
    // Orthographic, y down: ImGui's top-left pixel origin.
    const float projection[16] = {
        2.0f / (r - l),    0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r),
        (t + b) / (b - t), 0, 1};
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own source factor so that an opaque target stays opaque: 0.5 drawn over 1
    // gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    program_.use();
    glUniformMatrix4fv(uProjection_, 1, GL_FALSE, projection);
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_);
    // The vertex array does not restore the GL_ARRAY_BUFFER binding, which the uploads below write
    // through.
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.VtxBuffer.Size) * sizeof(ImDrawVert),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list.IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                // The reset marker is a special value and not a real function, so it is compared
                // and never called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState)
                    cmd.UserCallback(&list, &cmd);
                continue;
            }
            const ImVec2 cmin(cmd.ClipRect.x - l, cmd.ClipRect.y - t),
                cmax(cmd.ClipRect.z - l, cmd.ClipRect.w - t);
            // An inverted rectangle would hand glScissor a negative size, which is a GL error.
            if (cmax.x <= cmin.x || cmax.y <= cmin.y) continue;
            // Flips y: in a framebuffer 600 high, a clip from y 100 to 250 becomes a scissor box
            // at 600 - 250 = 350, 150 high.
            glScissor(static_cast<GLint>(cmin.x),
                      static_cast<GLint>(static_cast<float>(framebufferHeight) - cmax.y),
                      static_cast<GLsizei>(cmax.x - cmin.x), static_cast<GLsizei>(cmax.y - cmin.y));
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
            // No vertex offsets are asked for (RendererHasVtxOffset is not set), so plain
            // glDrawElements serves; ImGui splits lists past 64k vertices itself.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           byteOffset(cmd.IdxOffset * sizeof(ImDrawIdx)));
            ++drawCalls_;
        }
    }
    glBindVertexArray(0);
    // The scissor test also limits clears and framebuffer blits, so leaving it on would crop
    // FrameTarget's copies to the last clip rectangle.
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
