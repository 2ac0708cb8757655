/*
 * Allocates the renderbuffers a frame is drawn into and passes the finished picture on by blit or
 * read-back. A frame goes through resize, bindForDrawing, the draws, then resolve, which only
 * marks that a frame exists; resolveNow makes the multisample copy once blitTo or read needs it.
 * With samples_ at 0 there is no drawFbo_, so drawing lands in resolveFbo_ and that copy drops
 * out.
 */
#include "platform/desktop/FrameTarget.h"

#include <algorithm>

namespace engine {

namespace {

constexpr GLint kWantedSamples = 4;

// Leaves the new renderbuffer bound but does not touch the framebuffer binding, so resize can
// attach the result to the framebuffer it bound before.
GLuint renderbuffer(GLenum format, int samples, int w, int h) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    return rb;
}

}  // namespace

FrameTarget::FrameTarget() {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::min(kWantedSamples, maxSamples);
    // A driver maximum of 0 or 1 selects the path without multisampling; a maximum of 2 gives 2
    // samples, and 8 still gives 4.
    if (samples_ < 2) samples_ = 0;
}

FrameTarget::~FrameTarget() { release(); }

// Zeroing the names makes a second call delete nothing, and the 0 x 0 size makes the next resize
// to a real size allocate again.
void FrameTarget::release() {
    const GLuint fbos[] = {drawFbo_, resolveFbo_};
    const GLuint rbs[] = {drawColor_, drawDepth_, resolveColor_, resolveDepth_};
    for (GLuint f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    for (GLuint r : rbs)
        if (r) glDeleteRenderbuffers(1, &r);
    drawFbo_ = drawColor_ = drawDepth_ = resolveFbo_ = resolveColor_ = resolveDepth_ = 0;
    width_ = height_ = 0;
    hasFrame_ = false;
    resolved_ = false;
}

void FrameTarget::resize(int width, int height) {
    if (width == width_ && height == height_) return;
    release();
    // release() has already set the size to 0 x 0, so a bad size such as -1 x 600 is reported as
    // width 0, which FrameRenderer tests before drawing.
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    resolveColor_ = renderbuffer(GL_RGBA8, 0, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    if (samples_ > 0) {
        glGenFramebuffers(1, &drawFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
        drawColor_ = renderbuffer(GL_RGBA8, samples_, width, height);
        drawDepth_ = renderbuffer(GL_DEPTH24_STENCIL8, samples_, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  drawColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  drawDepth_);
    } else {
        // Without multisampling the resolved image is drawn into directly.
        resolveDepth_ = renderbuffer(GL_DEPTH24_STENCIL8, 0, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  resolveDepth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::bindForDrawing() {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_ ? drawFbo_ : resolveFbo_);
    glViewport(0, 0, width_, height_);
}

void FrameTarget::resolve() {
    if (!resolveFbo_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    hasFrame_ = true;
    // Without multisampling the frame was drawn into the resolved image itself.
    resolved_ = drawFbo_ == 0;
}

void FrameTarget::resolveNow() {
    // Without multisampling resolve() has already set resolved_, so the blit below never takes
    // drawFbo_ 0, the default framebuffer, as its source.
    if (resolved_ || !hasFrame_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // A multisampled source must be copied at its own size, which is why any scaling waits for the
    // second blit in blitTo.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    resolved_ = true;
}

void FrameTarget::blitTo(GLuint framebuffer, int w, int h) {
    if (!resolveFbo_ || w <= 0 || h <= 0) return;
    resolveNow();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    const bool same = w == width_ && h == height_;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, w, h, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool FrameTarget::read(int x, int y, int w, int h, std::vector<std::uint8_t>& rgba) {
    // Summed in 64 bits because x = 2147483647 with w = 1 would overflow an int; here it gives
    // 2147483648, which fails the test against width_.
    const long long right = static_cast<long long>(x) + w, top = static_cast<long long>(y) + h;
    if (!hasFrame_ || w <= 0 || h <= 0 || x < 0 || y < 0 || right > width_ || top > height_)
        return false;
    resolveNow();
    rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

}  // namespace engine
