/*
 * Turns meshes, textures and sky materials into GL objects, kept in maps keyed by asset uid. Init
 * makes the white fallback texture and has to run before the first lookup; BeginFrame then sets
 * the clock that the Get calls stamp on each entry they return, and now and then evicts entries
 * with old stamps. A Get call compares the recorded revision with the asset's and uploads only on
 * a mismatch. Unusable input is answered with a null mesh, the white texture or cube 0. All of it,
 * the destructor included, needs the GL context current.
 */
#include "engine/render/gl/GlResourceCache.h"

#include "engine/render/Meshes.h"
#include "engine/render/gl/GlInstance.h"
#include "engine/render/gl/GlPrograms.h"
#include "engine/resources/Asset.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// Eviction runs at most once per interval, so an unused entry can outlive kEvictSeconds by about
// this much.
constexpr double kSweepInterval = 1.0;
const uint8_t kWhitePixel[4] = {255, 255, 255, 255};

// One interleaved vertex as it lies in the buffer: 12 + 12 + 8 + 4 = 36 bytes. BindMeshLayout
// takes its offsets from here, so a new field needs an attribute there too.
struct MeshVertex {
    glm::vec3   position;
    glm::vec3   normal;
    glm::vec2   uv;
    glm::u8vec4 color;
};

glm::u8vec4 ToBytes(const glm::vec4& c) { return glm::u8vec4(glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

bool WellFormed(const Texture& t) {
    const_cast<Texture&>(t).EnsurePainted();  // textures are shared non-const; only their pixels are made here
    // The sign checks come first so that a negative size never reaches the cast; a 2 x 2 texture
    // must hold exactly 16 bytes, which the uploads read in full.
    return t.width > 0 && t.height > 0 && t.pixels.size() == static_cast<size_t>(t.width) * t.height * 4;
}

// Drops a whole triangle when one of its indices is out of range, and ignores one or two left-over
// indices at the end. Returns the number of indices kept, not triangles: with 4 vertices, 0 1 2 0
// 2 9 gives 3.
template <class Index>
int CopyValidTriangles(const std::vector<uint32_t>& indices, size_t vertexCount, std::vector<uint8_t>& out) {
    out.resize(indices.size() * sizeof(Index));
    Index* dst = reinterpret_cast<Index*>(out.data());
    int count = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount) continue;
        for (int k = 0; k < 3; ++k) dst[count++] = static_cast<Index>(indices[i + k]);
    }
    out.resize(count * sizeof(Index));
    return count;
}

// Tells whether the indices run 0, 1, 2 and so on. Equal counts mean nothing was dropped, so
// checking the source list also holds for the uploaded copy.
bool IsSequential(const std::vector<uint32_t>& indices, int validCount) {
    if (static_cast<size_t>(validCount) != indices.size()) return false;
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] != i) return false;
    return true;
}

// The vertex array and its vertex buffer must already be bound, because each pointer call records
// the buffer bound at that moment.
void BindMeshLayout(const GlApi& gl) {
    const int stride = sizeof(MeshVertex);
    gl.EnableVertexAttribArray(kAttribPosition);
    gl.VertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    gl.EnableVertexAttribArray(kAttribNormal);
    gl.VertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    gl.EnableVertexAttribArray(kAttribUv);
    gl.VertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    gl.EnableVertexAttribArray(kAttribColor);
    // Normalised, so the shader sees byte 255 as 1.0.
    gl.VertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
    GlInstance::EnableAttributes(gl);
}

// Leaves the new texture bound, which Init relies on for its upload.
unsigned NewTexture(const GlApi& gl, unsigned target) {
    unsigned id = 0;
    gl.GenTextures(1, &id);
    gl.BindTexture(target, id);
    // Samplers override these; they keep the texture complete when none is bound.
    gl.TexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace

GlResourceCache::~GlResourceCache() {
    for (auto& [uid, e] : meshes_) ReleaseMesh(e.mesh);
    for (auto& [uid, e] : textures_) gl_.DeleteTextures(1, &e.id);
    for (auto& [uid, e] : cubes_) gl_.DeleteTextures(1, &e.id);
    if (white_) gl_.DeleteTextures(1, &white_);
}

void GlResourceCache::Init() {
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    white_ = NewTexture(gl_, GL_TEXTURE_2D);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, kWhitePixel);
}

void GlResourceCache::BeginFrame(double now) {
    // Set before the early return, since lookups stamp entries with it even in frames without a
    // sweep.
    now_ = now;
    if (now_ - lastSweep_ < kSweepInterval) return;
    lastSweep_ = now_;
    Evict();
}

// An entry stamped exactly at the cutoff stays. GL objects are deleted before the map entry, which
// holds their only names; pointers from GetMesh to an evicted entry die with it.
void GlResourceCache::Evict() {
    const double cutoff = now_ - kEvictSeconds;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.lastUsed >= cutoff) { ++it; continue; }
        ReleaseMesh(it->second.mesh);
        it = meshes_.erase(it);
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.lastUsed >= cutoff) { ++it; continue; }
        gl_.DeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
    }
    for (auto it = cubes_.begin(); it != cubes_.end();) {
        if (it->second.lastUsed >= cutoff) { ++it; continue; }
        gl_.DeleteTextures(1, &it->second.id);
        it = cubes_.erase(it);
    }
}

// Null means the mesh has no valid triangle. That result is cached as well, so such a mesh is not
// processed again until its revision changes.
const GlMesh* GlResourceCache::GetMesh(const Mesh& mesh) {
    auto [it, added] = meshes_.try_emplace(mesh.uid());
    MeshEntry& e = it->second;
    if (added || e.revision != mesh.revision) UploadMesh(mesh, e);
    e.lastUsed = now_;
    return e.empty ? nullptr : &e.mesh;
}

void GlResourceCache::ReleaseMesh(GlMesh& m) {
    if (m.vao) gl_.DeleteVertexArrays(1, &m.vao);
    if (m.vbo) gl_.DeleteBuffers(1, &m.vbo);
    if (m.ibo) gl_.DeleteBuffers(1, &m.ibo);
    // Zeroed names keep a second release harmless and make a later upload generate new objects.
    m = GlMesh{};
}

void GlResourceCache::UploadMesh(const Mesh& original, MeshEntry& e) {
    e.revision = original.revision;
    // Meshes without normals get smooth ones, as Asset.h promises; only the upload pays for the copy.
    Mesh derived;
    // Any mismatch in count, not just an empty list, replaces the normals, because the loop below
    // reads one per position.
    const bool needsNormals = original.normals.size() != original.positions.size();
    if (needsNormals) {
        derived.positions = original.positions;
        derived.indices = original.indices;
        Meshes::ComputeNormals(derived);
    }
    const Mesh& source = original;
    const size_t n = source.positions.size();
    const std::vector<glm::vec3>& normals = needsNormals ? derived.normals : source.normals;

    vertexScratch_.resize(n * sizeof(MeshVertex));
    MeshVertex* v = reinterpret_cast<MeshVertex*>(vertexScratch_.data());
    // Inverted limits let the first vertex set both corners. With no vertices they stay inverted,
    // but then no triangle is valid and the function returns before using them.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (size_t i = 0; i < n; ++i) {
        v[i].position = source.positions[i];
        v[i].normal = normals[i];
        // Short or missing uv and colour lists are filled with zero and white.
        v[i].uv = i < source.uvs.size() ? source.uvs[i] : glm::vec2(0.0f);
        v[i].color = i < source.colors.size() ? ToBytes(source.colors[i]) : glm::u8vec4(255);
        lo = glm::min(lo, v[i].position);
        hi = glm::max(hi, v[i].position);
    }
    // With at most 65535 vertices the highest index is 65534, so it fits 16 bits and never equals
    // 65535, the 16-bit primitive restart index.
    const bool small = n <= std::numeric_limits<uint16_t>::max();
    const int count = small ? CopyValidTriangles<uint16_t>(source.indices, n, indexScratch_)
                            : CopyValidTriangles<uint32_t>(source.indices, n, indexScratch_);
    // Objects from an earlier revision stay in the entry, hidden by this flag, until a later
    // upload reuses them or the entry is released.
    e.empty = count == 0;
    if (e.empty) return;

    GlMesh& g = e.mesh;
    g.boundsCenter = (lo + hi) * 0.5f;
    g.boundsRadius = 0.0f;
    // The farthest vertex can give a tighter sphere than the box corner: points at 1 and -1 on x
    // and y give radius 1, not 1.41.
    for (size_t i = 0; i < n; ++i) g.boundsRadius = std::max(g.boundsRadius, glm::length(v[i].position - g.boundsCenter));
    g.indexCount = count;
    g.sequential = IsSequential(source.indices, count);
    g.indexType = small ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    if (!g.vao) {
        gl_.GenVertexArrays(1, &g.vao);
        gl_.GenBuffers(1, &g.vbo);
        gl_.GenBuffers(1, &g.ibo);
    }
    // Bound before the index buffer, whose binding is stored in the vertex array.
    gl_.BindVertexArray(g.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<long>(vertexScratch_.size()), vertexScratch_.data(), GL_STATIC_DRAW);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<long>(indexScratch_.size()), indexScratch_.data(), GL_STATIC_DRAW);
    BindMeshLayout(gl_);
    // Unbinding keeps later index buffer binds from changing this mesh's vertex array.
    gl_.BindVertexArray(0);
}

// A missing or malformed texture yields white, which leaves whatever it is multiplied with
// unchanged.
unsigned GlResourceCache::GetTexture(const Texture* texture) {
    if (!texture || !WellFormed(*texture)) return white_;
    auto [it, added] = textures_.try_emplace(texture->uid());
    TextureEntry& e = it->second;
    if (added || e.revision != texture->revision || e.width != texture->width || e.height != texture->height)
        UploadTexture(*texture, e);
    e.lastUsed = now_;
    return e.id;
}

void GlResourceCache::UploadTexture(const Texture& t, TextureEntry& e) {
    // Taken before the id and size are updated below. Equal size lets the pixels go into the
    // existing storage; a new or resized texture needs TexImage2D to allocate it.
    const bool sameSize = e.id && e.width == t.width && e.height == t.height;
    if (!e.id) e.id = NewTexture(gl_, GL_TEXTURE_2D);
    gl_.BindTexture(GL_TEXTURE_2D, e.id);
    if (sameSize)
        gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.data());
    else
        gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.data());
    e.revision = t.revision;
    e.width = t.width;
    e.height = t.height;
}

// Compares the faces with what UploadCube recorded, a missing face counting as uid 0 and revision
// 0, so swapping, editing or removing one face triggers a new upload.
bool GlResourceCache::CubeIsCurrent(const Material& m, const CubeEntry& e) const {
    for (int f = 0; f < 6; ++f) {
        const Texture* t = m.skyFaces[f].get();
        if ((t ? t->uid() : 0) != e.faces[f] || (t ? t->revision : 0) != e.revisions[f]) return false;
    }
    return true;
}

unsigned GlResourceCache::GetSkyCube(const Material& skybox) {
    auto [it, added] = cubes_.try_emplace(skybox.uid());
    CubeEntry& e = it->second;
    if (added || !CubeIsCurrent(skybox, e)) UploadCube(skybox, e);
    e.lastUsed = now_;
    return e.id;
}

void GlResourceCache::UploadCube(const Material& m, CubeEntry& e) {
    // Recorded before the usability check, so an unusable set is remembered too and not tried
    // again on every lookup.
    for (int f = 0; f < 6; ++f) {
        const Texture* t = m.skyFaces[f].get();
        e.faces[f] = t ? t->uid() : 0;
        e.revisions[f] = t ? t->revision : 0;
    }
    // A cube map needs six square faces of one size; anything else shows the gradient alone.
    const Texture* first = m.skyFaces[0].get();
    bool usable = first && WellFormed(*first) && first->width == first->height;
    for (int f = 1; f < 6 && usable; ++f) {
        const Texture* t = m.skyFaces[f].get();
        usable = t && WellFormed(*t) && t->width == first->width && t->height == first->height;
    }
    if (!usable) {
        if (e.id) gl_.DeleteTextures(1, &e.id);
        // Zero tells the caller there is no cube, and makes a later usable set create a new
        // texture.
        e.id = 0;
        return;
    }
    if (!e.id) e.id = NewTexture(gl_, GL_TEXTURE_CUBE_MAP);
    gl_.BindTexture(GL_TEXTURE_CUBE_MAP, e.id);
    for (int f = 0; f < 6; ++f) {
        const Texture& t = *m.skyFaces[f];
        // The six face targets are consecutive values in the order +X, -X, +Y, -Y, +Z, -Z, so
        // skyFaces must follow that order.
        gl_.TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.data());
    }
}

}  // namespace engine
