#pragma once

#include "engine/resources/Asset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// PNG and JPEG pictures as Textures: RGBA8, straight alpha, row 0 at the top (as the file stores
// it, and as painted textures and the GUI's uv expect). Null for a missing, truncated or corrupt
// file, or one larger than maxSide on a side; never throws.
class ImageFile {
public:
    static constexpr int maxSide = 8192;

    static std::shared_ptr<Texture> Load(const std::string& path);
    static std::shared_ptr<Texture> FromBytes(const std::vector<uint8_t>& bytes);
    static void                     RegisterResourceLoaders();  // "png" and "jpg" files load as Texture
};

}  // namespace engine
