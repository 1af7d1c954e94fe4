#pragma once

#include "engine/render/gl/GlApi.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Material;
class Mesh;
class Texture;

struct GlMesh {
    unsigned  vao = 0, vbo = 0, ibo = 0;
    unsigned  indexType = 0;  // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT
    int       indexCount = 0;
    bool      sequential = false;  // indices are 0, 1, 2, ...: drawn without the index buffer
    glm::vec3 boundsCenter{0.0f};  // local space
    float     boundsRadius = 0.0f;
};

// GPU copies of meshes, textures and sky cube maps, keyed by Asset::uid(). An entry is made on first
// use, remade when the asset's revision changes, and dropped when unused for kEvictSeconds, so assets
// that are gone free their GPU memory without the renderer holding them.
class GlResourceCache {
public:
    static constexpr double kEvictSeconds = 5.0;

    explicit GlResourceCache(const GlApi& gl) : gl_(gl) {}
    ~GlResourceCache();
    GlResourceCache(const GlResourceCache&) = delete;
    GlResourceCache& operator=(const GlResourceCache&) = delete;

    void Init();                  // the white texture
    void BeginFrame(double now);  // every so often, evicts what went unused
    const GlMesh* GetMesh(const Mesh& mesh);  // null for a mesh with nothing to draw
    unsigned GetTexture(const Texture* texture);  // null or malformed: white
    unsigned GetSkyCube(const Material& skybox);  // 0 unless it has six square faces of one size
    unsigned whiteTexture() const { return white_; }

    size_t meshCount() const { return meshes_.size(); }
    size_t textureCount() const { return textures_.size(); }

private:
    struct MeshEntry    { GlMesh mesh; uint32_t revision = 0; double lastUsed = 0; bool empty = false; };
    struct TextureEntry { unsigned id = 0; uint32_t revision = 0; int width = 0, height = 0; double lastUsed = 0; };
    struct CubeEntry    { unsigned id = 0; uint64_t faces[6] = {}; uint32_t revisions[6] = {}; double lastUsed = 0; };

    void UploadMesh(const Mesh& mesh, MeshEntry& entry);
    void ReleaseMesh(GlMesh& mesh);
    void UploadTexture(const Texture& texture, TextureEntry& entry);
    bool CubeIsCurrent(const Material& skybox, const CubeEntry& entry) const;
    void UploadCube(const Material& skybox, CubeEntry& entry);
    void Evict();

    const GlApi& gl_;
    std::unordered_map<uint64_t, MeshEntry>    meshes_;
    std::unordered_map<uint64_t, TextureEntry> textures_;
    std::unordered_map<uint64_t, CubeEntry>    cubes_;
    std::vector<uint8_t>  vertexScratch_;
    std::vector<uint8_t>  indexScratch_;
    unsigned white_ = 0;
    double   now_ = 0.0;
    double   lastSweep_ = 0.0;
};

}  // namespace engine
