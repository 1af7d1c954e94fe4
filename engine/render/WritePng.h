#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes RGBA8 pixels (row 0 at the top) as a PNG file. False when the size does not match or the
// file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
