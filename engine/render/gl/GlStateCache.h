#pragma once

#include "engine/render/gl/GlApi.h"

namespace engine {

enum class GlBlend { Off, Alpha, Additive };
enum class GlCull { Off, Back, BackMirrored };  // mirrored: a negative-scale transform flips the winding

// The few pieces of GL state that change between draws, set only when they differ. Invalidate()
// forgets what it knows, for when something else has touched the context.
class GlStateCache {
public:
    explicit GlStateCache(const GlApi& gl) : gl_(gl) {}

    void Invalidate();
    void SetBlend(GlBlend blend);
    void SetCull(GlCull cull);
    void SetDepthTest(bool on);
    void SetDepthWrite(bool on);
    void SetScissor(bool on);
    void UseProgram(unsigned program);
    void BindVertexArray(unsigned vao);
    void BindTexture2D(unsigned texture);  // on the main unit

private:
    enum : int { kUnknown = -1 };
    const GlApi& gl_;
    int blend_ = kUnknown, cull_ = kUnknown, depthTest_ = kUnknown, depthWrite_ = kUnknown, scissor_ = kUnknown;
    long program_ = kUnknown, vao_ = kUnknown, texture_ = kUnknown;
};

}  // namespace engine
