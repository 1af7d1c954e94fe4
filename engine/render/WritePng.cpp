/*
 * Checks the pixel buffer against the stated size, then passes it to stb_image_write as tightly
 * packed RGBA rows.
 */
#include "engine/render/WritePng.h"

#include <stb/stb_image_write.h>

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    constexpr int kChannels = 4;
    // The exact match keeps the encoder from reading past the buffer. Casting the width first
    // makes the product size_t, not int.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * kChannels) return false;
    return stbi_write_png(path.c_str(), width, height, kChannels, rgba.data(), width * kChannels) != 0;
}

}  // namespace engine
