#include "engine/render/ImageFile.h"

#include "engine/resources/Resources.h"

#include <stb/stb_image.h>

#include <climits>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr int kChannels = 4;

// Fully transparent pixels take the alpha-weighted colour of their visible neighbours. Blending is
// straight alpha with linear filtering, so an edge sample mixes in the colour of the invisible pixel
// beside it: black there would draw a dark fringe around every light icon.
void BleedColourIntoTransparent(Texture& t) {
    const std::vector<uint8_t> source = t.pixels;
    const auto at = [&](int x, int y) { return &source[(static_cast<size_t>(y) * t.width + x) * kChannels]; };
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            if (at(x, y)[3] != 0) continue;
            unsigned sum[3] = {0, 0, 0}, weight = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= t.width || ny >= t.height) continue;
                    const uint8_t* n = at(nx, ny);
                    for (int c = 0; c < 3; ++c) sum[c] += n[c] * n[3];
                    weight += n[3];
                }
            if (weight == 0) continue;
            uint8_t* out = &t.pixels[(static_cast<size_t>(y) * t.width + x) * kChannels];
            for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(sum[c] / weight);
        }
}

}  // namespace

std::shared_ptr<Texture> ImageFile::FromBytes(const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return nullptr;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int   size = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    // The header alone first: a damaged size field must not make the decoder allocate gigabytes.
    if (!stbi_info_from_memory(data, size, &width, &height, &channels)) return nullptr;
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) return nullptr;
    stbi_uc* pixels = stbi_load_from_memory(data, size, &width, &height, &channels, kChannels);
    if (pixels == nullptr) return nullptr;
    auto texture    = std::make_shared<Texture>();
    texture->width  = width;
    texture->height = height;
    texture->pixels.assign(pixels, pixels + static_cast<size_t>(width) * height * kChannels);
    stbi_image_free(pixels);
    BleedColourIntoTransparent(*texture);
    texture->revision = 1;
    return texture;
}

std::shared_ptr<Texture> ImageFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return FromBytes(bytes);
}

void ImageFile::RegisterResourceLoaders() {
    const Resources::FileLoader load = [](const std::string& file) -> std::shared_ptr<Asset> { return Load(file); };
    Resources::AddFileLoader("png", load);
    Resources::AddFileLoader("jpg", load);
}

}  // namespace engine
