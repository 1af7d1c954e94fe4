#pragma once

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;

// Anything loadable by path. The name is the last part of its path. The uid is unique for the
// process's lifetime, so caches outside (GPU buffers, say) can key on it without fearing address reuse.
class Asset {
public:
    Asset();
    virtual ~Asset() = default;
    Asset(const Asset& other);
    Asset& operator=(const Asset& other);
    const std::string& name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    uint64_t uid() const { return uid_; }

private:
    std::string name_;
    uint64_t    uid_;
};

class TextAsset : public Asset {
public:
    explicit TextAsset(std::string text = {}) : text(std::move(text)) {}
    std::string text;
};

// Raw bytes (".bytes" files), for assets that are neither text nor media.
class DataAsset : public Asset {
public:
    std::vector<uint8_t> bytes;
};

// An object template: Instantiate builds a fresh object tree in the current scene.
class Prefab : public Asset {
public:
    explicit Prefab(std::function<Object*()> build) : build_(std::move(build)) {}
    Object* Instantiate() const { return build_ ? build_() : nullptr; }

private:
    std::function<Object*()> build_;
};

// RGBA8 pixels, row 0 at the top. The renderer uploads them on first use and tracks changes by revision.
class Texture : public Asset {
public:
    int width  = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
    uint32_t revision = 0;        // bump after editing pixels

    // A transparent black texture of the given size, to be painted.
    static std::shared_ptr<Texture> Blank(const std::string& name, int width, int height) {
        auto t = std::make_shared<Texture>();
        t->SetName(name);
        t->width = width;
        t->height = height;
        t->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
        return t;
    }

    // A procedural texture may leave its pixels to be made when something first needs them (the
    // renderer's upload): a headless run then never spends the memory.
    std::function<void(Texture&)> paint;
    void EnsurePainted() {
        if (!paint || !pixels.empty()) return;
        auto painter = std::move(paint);
        paint = nullptr;
        painter(*this);
    }
};

// Triangle mesh. Normals and colours are optional (empty) and then derived or white.
class Mesh : public Asset {
public:
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<uint32_t>  indices;
    uint32_t revision = 0;
    float BoundingRadius() const;
};

enum class BlendMode { Opaque, Transparent, Additive };

class Material : public Asset {
public:
    glm::vec4 color{1.0f};                 // main colour
    glm::vec4 tintColor{0.5f, 0.5f, 0.5f, 0.5f};
    glm::vec4 emission{0.0f};              // added after lighting, so effects glow
    std::shared_ptr<Texture> mainTexture;
    glm::vec2 textureOffset{0.0f};
    glm::vec2 textureScale{1.0f};
    BlendMode blend     = BlendMode::Opaque;
    bool      flatShaded = true;
    bool      lit        = true;
    std::string shader   = "standard";
    // Skybox materials (shader "skybox"): a vertical gradient from skyBottomColor (straight down) to
    // skyTopColor (straight up), plus a cube map made of the six faces (+x, -x, +y, -y, +z, -z) times
    // 2 x tintColor. Each face is the view from the cube's centre with +y up (the +y face as seen
    // pitching up from +z, the -y face pitching down). Missing faces: the gradient alone, and with
    // equal colours a plain clear. Faces fill the screen with texture lookups: dear on software GL.
    std::array<std::shared_ptr<Texture>, 6> skyFaces;
    glm::vec4 skyTopColor{0.0f};
    glm::vec4 skyBottomColor{0.0f};
};

// Sound samples as signed 16-bit, interleaved by channel.
class AudioClip : public Asset {
public:
    int sampleRate = 44100;
    int channels   = 1;
    std::vector<int16_t> samples;
    float length() const {
        return (sampleRate > 0 && channels > 0) ? static_cast<float>(samples.size()) / (sampleRate * channels) : 0.0f;
    }
};

}  // namespace engine
