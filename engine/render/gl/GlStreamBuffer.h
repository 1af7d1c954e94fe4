#pragma once

#include "engine/render/gl/GlApi.h"

#include <cstddef>

namespace engine {

// A buffer object refilled every frame. Its storage only grows (doubling), and each fill writes into
// the storage it has: re-specifying the buffer each frame would make a software driver map and fault
// in fresh pages every frame.
class GlStreamBuffer {
public:
    GlStreamBuffer(const GlApi& gl, unsigned target) : gl_(gl), target_(target) {}
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    void Init();
    unsigned id() const { return id_; }
    void Fill(const void* data, size_t bytes);  // binds it to its target first

private:
    const GlApi& gl_;
    unsigned target_;
    unsigned id_ = 0;
    size_t   capacity_ = 0;
};

}  // namespace engine
