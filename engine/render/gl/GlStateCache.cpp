/*
 * Filters GL state calls: a setter compares the wanted value with the last one recorded and calls
 * GL when they differ. The record is a belief about the context, so GL calls made around this
 * class leave it wrong until Invalidate runs. The setters don't depend on each other and can be
 * called in any order before a draw.
 */
#include "engine/render/gl/GlStateCache.h"

#include "engine/render/gl/GlPrograms.h"

#include <GLES3/gl3.h>

namespace engine {

namespace {
// True when the cached value must change; records the new one.
template <class T, class U>
bool Changes(T& cached, U value) {
    if (cached == static_cast<T>(value)) return false;
    cached = static_cast<T>(value);
    return true;
}

void Toggle(const GlApi& gl, unsigned cap, bool on) { on ? gl.Enable(cap) : gl.Disable(cap); }
}  // namespace

void GlStateCache::Invalidate() {
    // -1 equals no mode or flag, so the next setter call reaches GL whatever it asks for. Nothing
    // is sent to GL here.
    blend_ = cull_ = depthTest_ = depthWrite_ = scissor_ = kUnknown;
    program_ = vao_ = texture_ = kUnknown;
}

void GlStateCache::SetBlend(GlBlend blend) {
    if (!Changes(blend_, static_cast<int>(blend))) return;
    Toggle(gl_, GL_BLEND, blend != GlBlend::Off);
    // Destination alpha stays meaningful (coverage) for screenshots and compositing.
    if (blend == GlBlend::Alpha) gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Adds colour but keeps destination alpha: 0 x source + 1 x destination.
    if (blend == GlBlend::Additive) gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
}

void GlStateCache::SetCull(GlCull cull) {
    if (!Changes(cull_, static_cast<int>(cull))) return;
    Toggle(gl_, GL_CULL_FACE, cull != GlCull::Off);
    // Meshes wind clockwise seen from the front; the projection keeps that on screen.
    gl_.FrontFace(cull == GlCull::BackMirrored ? GL_CCW : GL_CW);
}

void GlStateCache::SetDepthTest(bool on) {
    if (Changes(depthTest_, on)) Toggle(gl_, GL_DEPTH_TEST, on);
}

void GlStateCache::SetDepthWrite(bool on) {
    if (Changes(depthWrite_, on)) gl_.DepthMask(on ? GL_TRUE : GL_FALSE);
}

void GlStateCache::SetScissor(bool on) {
    if (Changes(scissor_, on)) Toggle(gl_, GL_SCISSOR_TEST, on);
}

void GlStateCache::UseProgram(unsigned program) {
    if (Changes(program_, program)) gl_.UseProgram(program);
}

void GlStateCache::BindVertexArray(unsigned vao) {
    if (Changes(vao_, vao)) gl_.BindVertexArray(vao);
}

void GlStateCache::BindTexture2D(unsigned texture) {
    if (!Changes(texture_, texture)) return;
    // The unit is selected just when the texture changes, so callers can't count on it being
    // active afterwards.
    gl_.ActiveTexture(GL_TEXTURE0 + kUnitMain);
    gl_.BindTexture(GL_TEXTURE_2D, texture);
}

}  // namespace engine
