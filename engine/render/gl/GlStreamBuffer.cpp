/*
 * Owns one GL buffer and refills it from offset 0; Init must run before the first Fill, with the
 * context current.
 */
#include "engine/render/gl/GlStreamBuffer.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace engine {

namespace {
constexpr size_t kMinimumCapacity = 64 * 1024;
}

GlStreamBuffer::~GlStreamBuffer() {
    if (id_) gl_.DeleteBuffers(1, &id_);
}

void GlStreamBuffer::Init() { gl_.GenBuffers(1, &id_); }

void GlStreamBuffer::Fill(const void* data, size_t bytes) {
    gl_.BindBuffer(target_, id_);
    if (bytes > capacity_) {
        // From empty, 100 bytes allocate 65536; 70000 then allocate 131072; 300000 after that
        // allocate exactly 300000.
        capacity_ = std::max({bytes, capacity_ * 2, kMinimumCapacity});
        gl_.BufferData(target_, static_cast<long>(capacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes > 0) gl_.BufferSubData(target_, 0, static_cast<long>(bytes), data);
}

}  // namespace engine
