/*
 * Draws the current world's cameras, and then the GUI, through OpenGL. RenderScene turns each
 * camera into a pass of culled and sorted draw items, gathers the effect triangles and per-object
 * instances of all passes into shared buffers, uploads those, and only then draws pass by pass.
 * With a scene scale below 1 the cameras draw into a smaller target that is stretched over the
 * framebuffer at the end. DrawGui adds to the counters RenderScene reset, so it belongs after it
 * in a frame. Create loads the GL functions before anything else, and the GL context must be
 * current for each call that reaches GL, destruction included.
 */
#include "engine/render/gl/GlRenderer.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/DynamicGeometry.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlGuiPass.h"
#include "engine/render/gl/GlInstance.h"
#include "engine/render/gl/GlPrograms.h"
#include "engine/render/gl/GlResourceCache.h"
#include "engine/render/gl/GlStateCache.h"
#include "engine/render/gl/GlStreamBuffer.h"
#include "engine/resources/Asset.h"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

const char* const kShaderParticleAdditive = "particle-additive";
const char* const kShaderParticleAlpha    = "particle-alpha";
const char* const kShaderUnlit            = "unlit";
const char* const kShaderSkybox           = "skybox";
// With no light in the scene, light falls from above and a little from the side, so facets differ.
const glm::vec3 kDefaultLightDirection = glm::normalize(glm::vec3(0.35f, -1.0f, 0.5f));
constexpr int kSkySubdivisions = 2;  // a dome of 320 triangles: smooth enough for a per-vertex gradient
constexpr int kMaxStaleErrors = 16;
constexpr float kMinSceneScale = 0.25f;

// The scaled cameras' target: colour and depth renderbuffers of one size.
struct SceneTarget {
    // 0 means not made yet; BindSceneTarget and DropSceneTarget both rely on it.
    unsigned framebuffer = 0, color = 0, depth = 0;
    int      width = 0, height = 0;
};

// One thing to draw for one camera. The material and mesh pointers are borrowed from the scene,
// the cache or the renderer's defaults, so an item is good only for the frame that built it.
struct DrawItem {
    glm::mat4       model{1.0f};
    const Material* material = nullptr;
    const GlMesh*   mesh = nullptr;  // null: a range of the frame's dynamic geometry
    DynamicRange    range;
    float           depth = 0.0f;    // along the camera's forward
    GlProgramId     program = GlProgramId::MeshFlat;
    GlBlend         blend = GlBlend::Off;
    GlCull          cull = GlCull::Off;
    uint32_t        instance = 0;    // mesh programs: its GlInstance in the frame's instance buffer
};

// One camera's share of the frame. Passes are reused from frame to frame so the two lists keep
// their capacity; BuildPass clears them. When the viewport is empty the matrices and vectors below
// keep old values, which is why DrawPass makes the same size test.
struct CameraPass {
    const Camera* camera = nullptr;
    Rect      viewport;  // framebuffer pixels from the bottom left
    bool      wholeScreen = true;
    glm::mat4 view{1.0f}, projection{1.0f}, viewProj{1.0f};
    glm::vec3 position{0.0f}, forward{0.0f}, right{0.0f}, up{0.0f};
    std::vector<DrawItem> opaque, blended;
};

struct SceneLight {
    glm::vec3 direction = kDefaultLightDirection;
    glm::vec3 color{1.0f};
    glm::vec3 ambient{0.0f};
    glm::vec4 fog{0.0f};  // colour, density (0: off)
};

// The six clip planes of a view-projection matrix, for sphere tests.
struct Frustum {
    std::array<glm::vec4, 6> planes;

    // A point is inside the clip volume when -w <= x <= w, and likewise for y and z, so each pair
    // of planes is the w row plus and minus one other row. glm stores columns, hence
    // m[column][row] when picking out the rows.
    explicit Frustum(const glm::mat4& m) {
        const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]}, {m[0][1], m[1][1], m[2][1], m[3][1]},
                                  {m[0][2], m[1][2], m[2][2], m[3][2]}, {m[0][3], m[1][3], m[2][3], m[3][3]}};
        for (int i = 0; i < 3; ++i) {
            planes[2 * i] = row[3] + row[i];
            planes[2 * i + 1] = row[3] - row[i];
        }
        // Dividing by the length of the normal makes the plane test give a distance in world
        // units, which Sees compares with a radius.
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }
    // Rejects a sphere only when it lies wholly behind one plane: with radius 2, a signed distance
    // of -1.5 is kept and -2.5 is culled. A sphere near a corner of the view may be kept though
    // nothing of it shows, which costs a draw but loses no picture.
    bool Sees(const glm::vec3& center, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
        return true;
    }
};

bool IsParticleShader(const Material& m) { return m.shader == kShaderParticleAdditive || m.shader == kShaderParticleAlpha; }

bool IsLit(const Material& m) { return m.lit && m.shader != kShaderUnlit && m.shader != kShaderSkybox && !IsParticleShader(m); }

// The particle test goes first, since those shaders use one program with or without a texture. Of
// the rest, an unlit material ignores flatShaded.
GlProgramId ProgramFor(const Material& m) {
    if (IsParticleShader(m)) return GlProgramId::Particle;
    const bool textured = m.mainTexture != nullptr;
    if (!IsLit(m)) return textured ? GlProgramId::MeshUnlitTextured : GlProgramId::MeshUnlit;
    if (m.flatShaded) return textured ? GlProgramId::MeshFlatTextured : GlProgramId::MeshFlat;
    return textured ? GlProgramId::MeshSmoothTextured : GlProgramId::MeshSmooth;
}

// The particle shaders name their blending; other materials say it in `blend`. Particles and lines
// are never opaque: their sprites rely on alpha.
GlBlend BlendFor(const Material& m, bool effect) {
    if (m.shader == kShaderParticleAdditive) return GlBlend::Additive;
    if (m.shader == kShaderParticleAlpha) return GlBlend::Alpha;
    switch (m.blend) {
    case BlendMode::Additive:    return GlBlend::Additive;
    case BlendMode::Transparent: return GlBlend::Alpha;
    case BlendMode::Opaque:      return effect ? GlBlend::Alpha : GlBlend::Off;
    }
    return GlBlend::Off;
}

// The columns of the upper 3 x 3 part are the scaled axes, so the longest one gives the largest
// scale: scaling by (1, 3, 2) gives 3. Squared lengths are compared so that one square root is
// enough.
float MaxAxisScale(const glm::mat4& m) {
    return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                               glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

bool UsesInstances(const DrawItem& item) { return item.mesh && item.program != GlProgramId::Particle; }

// Items that can share one instanced draw call.
bool SameBatch(const DrawItem& a, const DrawItem& b) {
    return UsesInstances(a) && a.program == b.program && a.mesh == b.mesh && a.cull == b.cull &&
           a.material->mainTexture == b.material->mainTexture;
}

// Effect items of the frame's dynamic geometry that one draw call can show: everything the effect
// program takes from the material is the same.
bool SameEffectDraw(const DrawItem& a, const DrawItem& b) {
    if (a.mesh || b.mesh || a.program != b.program || a.blend != b.blend || a.cull != b.cull) return false;
    const Material& m = *a.material;
    const Material& n = *b.material;
    return &m == &n || (m.mainTexture == n.mainTexture && m.tintColor == n.tintColor && m.textureScale == n.textureScale &&
                        m.textureOffset == n.textureOffset);
}

// The keys before depth are the ones SameBatch compares, so items that can share a draw call end
// up next to each other. A key added to one must be added to the other, or batches fall apart.
bool OpaqueOrder(const DrawItem& a, const DrawItem& b) {
    // Batches together, then front to back so hidden fragments fail the depth test early.
    if (a.program != b.program) return a.program < b.program;
    // Comparing addresses gives an order with no meaning of its own, but it puts equal meshes
    // together, which is all that batching needs.
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.cull != b.cull) return a.cull < b.cull;
    if (a.material->mainTexture != b.material->mainTexture) return a.material->mainTexture < b.material->mainTexture;
    return a.depth < b.depth;
}

// Must stay a strict comparison for std::sort; items of equal depth come out in no particular
// order.
bool BackToFront(const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; }

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// The function table is declared first because the caches, the GUI pass and the stream buffers are
// built with a reference to it. Members are destroyed in reverse order, so it also outlives them.
struct GlRenderer::Impl {
    GlApi           gl;
    GlPrograms      programs;
    GlResourceCache cache{gl};
    GlStateCache    state{gl};
    GlGuiPass       gui{gl};
    DynamicGeometry dynamic;
    std::vector<DynamicRange> joinRanges;  // scratch of JoinEffectNeighbours
    GlStreamBuffer  dynamicVertices{gl, GL_ARRAY_BUFFER};
    GlStreamBuffer  dynamicIndices{gl, GL_ELEMENT_ARRAY_BUFFER};
    GlStreamBuffer  instanceBuffer{gl, GL_ARRAY_BUFFER};
    std::vector<GlInstance> instances;
    std::vector<CameraPass> passes;
    std::vector<uint8_t>    readback;
    Material                  defaultMaterial;
    std::shared_ptr<Material> defaultEffectMaterial = ParticleSystem::DefaultMaterial();
    SceneLight  light;
    Stats       stats;
    std::string deviceName;
    std::array<int, static_cast<size_t>(GlProgramId::Count)> programPass{};  // pass whose camera uniforms it holds
    // DrawPass raises this before drawing, so the first pass is 1 and matches none of the zeroes
    // in programPass.
    int passSerial = 0;
    unsigned dynamicVao = 0;
    unsigned skyVao = 0, skyVbo = 0;
    int      skyVertexCount = 0;
    unsigned repeatSampler = 0, clampSampler = 0;
    float       sceneScale = 1.0f;
    SceneTarget target;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

    ~Impl();
    bool Init(bool gles, std::string& error);
    void InitDynamic();
    void InitSky();
    void InitSamplers();
    bool BindSceneTarget(int width, int height);
    void DropSceneTarget();
    void ResolveSceneTarget(int width, int height);

    void BeginFrameState(int width, int height);
    void ReadLight();
    void BuildPass(const Camera& camera, int width, int height, CameraPass& pass);
    void AddMeshes(CameraPass& pass, const Frustum& frustum);
    void AddEffects(CameraPass& pass);
    void JoinEffectNeighbours(std::vector<DrawItem>& items);
    void PackInstances(std::vector<DrawItem>& items);
    void Upload();
    void DrawPass(const CameraPass& pass);
    void Clear(const Camera& camera, const glm::vec4& color);
    void DrawSky(const CameraPass& pass, const Material& sky, unsigned cube);
    void UseProgram(GlProgramId id, const CameraPass& pass);
    void DrawItemNow(const DrawItem& item, const CameraPass& pass);
    void DrawInstanced(const DrawItem& first, int count, const CameraPass& pass);
    void DrawItems(const std::vector<DrawItem>& items, const CameraPass& pass, bool batch);
};

// Also runs for a renderer whose Create failed half way. Names are then still 0 and some GL
// functions may not have been loaded, so each name is tested before its delete function is called.
GlRenderer::Impl::~Impl() {
    programs.Destroy(gl);
    if (dynamicVao) gl.DeleteVertexArrays(1, &dynamicVao);
    if (skyVao) gl.DeleteVertexArrays(1, &skyVao);
    if (skyVbo) gl.DeleteBuffers(1, &skyVbo);
    const unsigned samplers[] = {repeatSampler, clampSampler};
    for (unsigned s : samplers)
        if (s) gl.DeleteSamplers(1, &s);
    DropSceneTarget();
}

// Builds the GL objects once, through the table that Create has loaded. A shader failure returns
// at once with the message from Build.
bool GlRenderer::Impl::Init(bool gles, std::string& error) {
    if (!programs.Build(gl, gles, error)) return false;
    cache.Init();
    gui.Init();
    InitDynamic();
    InitSky();
    InitSamplers();
    const unsigned char* name = gl.GetString(GL_RENDERER);
    // GetString can return null on an error, and a std::string must not be built from null.
    deviceName = name ? reinterpret_cast<const char*>(name) : "";
    // GL keeps an error flag until it is read, so one check here covers the setup steps above.
    if (const unsigned e = gl.GetError(); e != GL_NO_ERROR) {
        char text[48];
        std::snprintf(text, sizeof text, "GL error 0x%04x while setting up", e);
        error = text;
        return false;
    }
    return true;
}

// Records the dynamic geometry's layout in a vertex array once. Later frames only refill the two
// buffers, so this depends on the buffers keeping the names they have here.
void GlRenderer::Impl::InitDynamic() {
    dynamicVertices.Init();
    dynamicIndices.Init();
    instanceBuffer.Init();
    gl.GenVertexArrays(1, &dynamicVao);
    gl.BindVertexArray(dynamicVao);
    // VertexAttribPointer remembers the array buffer bound at the time of the call, so this
    // binding has to come before the attribute setup.
    gl.BindBuffer(GL_ARRAY_BUFFER, dynamicVertices.id());
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIndices.id());
    const int stride = sizeof(DynamicVertex);
    gl.EnableVertexAttribArray(kAttribPosition);
    gl.VertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DynamicVertex, position)));
    gl.EnableVertexAttribArray(kAttribUv);
    gl.VertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DynamicVertex, uv)));
    gl.EnableVertexAttribArray(kAttribColor);
    // GL_TRUE normalises the bytes: 255 reaches the shader as 1.0 and 0 as 0.0.
    gl.VertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(DynamicVertex, color)));
    // Unbound so that a later element buffer binding does not replace the one stored in this
    // vertex array.
    gl.BindVertexArray(0);
}

void GlRenderer::Impl::InitSky() {
    const auto dome = Meshes::Icosphere(kSkySubdivisions);
    std::vector<glm::vec3> corners;
    // The indices are expanded into plain corners, so the sky needs no index buffer: 320 triangles
    // become 960 corners, and DrawSky recovers the triangle count by dividing by 3.
    for (uint32_t i : dome->indices) corners.push_back(dome->positions[i] * 2.0f);
    skyVertexCount = static_cast<int>(corners.size());
    gl.GenVertexArrays(1, &skyVao);
    gl.GenBuffers(1, &skyVbo);
    gl.BindVertexArray(skyVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, skyVbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<long>(corners.size() * sizeof(glm::vec3)), corners.data(), GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(kAttribPosition);
    gl.VertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
    gl.BindVertexArray(0);
}

void GlRenderer::Impl::InitSamplers() {
    // Scene textures tile (line textures, animated offsets); GUI images and the sky must not wrap.
    gl.GenSamplers(1, &repeatSampler);
    // A sampler bound to a unit overrides the filter and wrap settings of whatever texture is
    // there, so one texture can be tiled in the scene and clamped in the GUI.
    gl.GenSamplers(1, &clampSampler);
    const std::pair<unsigned, int> wraps[] = {{repeatSampler, GL_REPEAT}, {clampSampler, GL_CLAMP_TO_EDGE}};
    for (const auto& [sampler, wrap] : wraps) {
        // The wrap mode picks the filter as well: the repeating sampler is linear, the clamping
        // one nearest. Neither filter reads mipmaps, so textures without them still sample
        // correctly.
        gl.SamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, wrap == GL_REPEAT ? GL_LINEAR : GL_NEAREST);
        gl.SamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, wrap == GL_REPEAT ? GL_LINEAR : GL_NEAREST);
        gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
        gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
        gl.SamplerParameteri(sampler, GL_TEXTURE_WRAP_R, wrap);
    }
}

// Binds the scaled target, made or resized to `width` x `height`; false (the framebuffer stays bound)
// when the driver cannot make it.
bool GlRenderer::Impl::BindSceneTarget(int width, int height) {
    // A size change rebuilds the target from nothing; an unchanged size goes straight to the bind
    // at the end.
    if (target.framebuffer && (target.width != width || target.height != height)) DropSceneTarget();
    if (!target.framebuffer) {
        gl.GenFramebuffers(1, &target.framebuffer);
        gl.GenRenderbuffers(1, &target.color);
        gl.GenRenderbuffers(1, &target.depth);
        gl.BindRenderbuffer(GL_RENDERBUFFER, target.color);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        gl.BindRenderbuffer(GL_RENDERBUFFER, target.depth);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
        gl.BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target.color);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
        target.width = width;
        target.height = height;
        // Checked once, when the target is made. On failure the half-made objects are deleted,
        // which leaves the name at 0 so that RenderScene draws this same frame into the
        // framebuffer at full size.
        if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
            DropSceneTarget();
            // Without this each later frame would try and fail again. A later SetSceneScale below
            // 1 does cause a new try.
            sceneScale = 1.0f;  // not offered here: draw at full size from now on
            return false;
        }
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    return true;
}

// Can be called at any time, even with no target. Resetting the struct puts the names and the size
// back to 0, so the next BindSceneTarget starts afresh.
void GlRenderer::Impl::DropSceneTarget() {
    if (target.framebuffer) gl.DeleteFramebuffers(1, &target.framebuffer);
    const unsigned buffers[] = {target.color, target.depth};
    for (unsigned b : buffers)
        if (b) gl.DeleteRenderbuffers(1, &b);
    target = SceneTarget{};
}

// Stretches the scaled picture over the framebuffer, which is bound again for what follows.
void GlRenderer::Impl::ResolveSceneTarget(int width, int height) {
    state.SetScissor(false);  // the blit is clipped by the scissor
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Only colour is copied. GL allows linear filtering here for colour alone; adding the depth
    // bit would make the call an error.
    gl.BlitFramebuffer(0, 0, target.width, target.height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Sets the GL state that the rest of the frame takes for granted. The cached state is forgotten
// first, since other code may have changed the real state since the last frame.
void GlRenderer::Impl::BeginFrameState(int width, int height) {
    state.Invalidate();
    gl.Viewport(0, 0, width, height);
    // Less-or-equal lets a fragment at the same depth as an earlier one through, so drawing the
    // same surface again still shows.
    gl.DepthFunc(GL_LEQUAL);
    gl.CullFace(GL_BACK);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.BindSampler(kUnitMain, repeatSampler);
    gl.BindSampler(kUnitSky, clampSampler);
    state.SetScissor(false);
}

// Starts from the defaults each frame, so a light that has gone leaves nothing behind. Only the
// first light counts; its intensity is multiplied into the colour, so channels can exceed 1.
void GlRenderer::Impl::ReadLight() {
    light = SceneLight{};
    if (const Light* l = Light::First()) {
        light.direction = l->direction();
        light.color = glm::vec3(l->color) * l->intensity;
    }
    light.ambient = glm::vec3(RenderSettings::ambientLight());
    // With fog off the whole vector stays zero, and the zero density in w is what tells the
    // shaders.
    if (RenderSettings::fog) light.fog = glm::vec4(glm::vec3(RenderSettings::fogColor()), RenderSettings::fogDensity());
}

// Collects and orders what one camera sees. It adds to the shared dynamic geometry, so it has to
// run for each camera before Upload.
void GlRenderer::Impl::BuildPass(const Camera& camera, int width, int height, CameraPass& pass) {
    const Transform& t = camera.transform();
    pass.camera = &camera;
    pass.viewport = camera.PixelRectFor(width, height);
    pass.wholeScreen = pass.viewport == Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    // Cleared before the early return, so that a camera with an empty rect does not keep last
    // frame's items and their stale pointers.
    pass.opaque.clear();
    pass.blended.clear();
    if (pass.viewport.width <= 0.0f || pass.viewport.height <= 0.0f) return;  // a rect off the screen draws nothing
    pass.view = camera.worldToCameraMatrix();
    // The aspect ratio is that of the camera's own rect, not of the window: the left half of 800 x
    // 600 gives 400 / 600, about 0.67. The return above keeps the height from being zero.
    pass.projection = camera.ProjectionMatrixFor(pass.viewport.width / pass.viewport.height);
    pass.viewProj = pass.projection * pass.view;
    pass.position = t.position();
    pass.forward = t.forward();
    pass.right = t.right();
    pass.up = t.up();
    AddMeshes(pass, Frustum(pass.viewProj));
    AddEffects(pass);
    std::sort(pass.opaque.begin(), pass.opaque.end(), OpaqueOrder);
    std::sort(pass.blended.begin(), pass.blended.end(), BackToFront);
    // Has to follow the sort, because only neighbours in the final drawing order may be joined.
    JoinEffectNeighbours(pass.blended);
}

// Neighbours in drawing order that look alike become one draw: the order of their triangles, and so
// the blended result, stays the same. Explosions and trails sharing a material are the common case.
void GlRenderer::Impl::JoinEffectNeighbours(std::vector<DrawItem>& items) {
    // The list is compacted in place. `out` never passes `i`, so no unread item is overwritten:
    // neighbours A A B A become A, B, A, and the last A stays apart because B must be drawn
    // between them.
    size_t out = 0;
    for (size_t i = 0; i < items.size();) {
        size_t end = i + 1;
        while (end < items.size() && SameEffectDraw(items[i], items[end])) ++end;
        // The joined draw takes its depth from its first item; sorting is over by now, so that
        // value no longer matters.
        DrawItem joined = items[i];
        if (end - i > 1) {
            joinRanges.clear();
            for (size_t k = i; k < end; ++k) joinRanges.push_back(items[k].range);
            joined.range = dynamic.Join(joinRanges);
        }
        items[out++] = joined;
        i = end;
    }
    items.resize(out);
}

void GlRenderer::Impl::AddMeshes(CameraPass& pass, const Frustum& frustum) {
    for (const MeshRenderer* r : MeshRenderer::AllRenderers()) {
        if (!r->mesh || !pass.camera->DrawsLayer(r->GetObject()->layer())) continue;
        DrawItem item;
        item.material = r->sharedMaterial() ? r->sharedMaterial().get() : &defaultMaterial;
        const GlMesh* mesh = cache.GetMesh(*r->mesh);
        if (!mesh) continue;
        item.model = r->transform().localToWorld();
        // The bounding sphere is moved to world space. Using the largest axis scale for its radius
        // keeps an unevenly stretched mesh from being culled too early.
        const glm::vec3 center(item.model * glm::vec4(mesh->boundsCenter, 1.0f));
        if (!frustum.Sees(center, mesh->boundsRadius * MaxAxisScale(item.model))) continue;
        item.mesh = mesh;
        // Depth is measured along the view direction rather than as a straight distance, so
        // objects side by side in a plane facing the camera get equal depths.
        item.depth = glm::dot(center - pass.position, pass.forward);
        item.program = ProgramFor(*item.material);
        item.blend = BlendFor(*item.material, false);
        // Effect shaders show both sides, as sprites do; everything else hides its back faces.
        const bool mirrored = glm::determinant(glm::mat3(item.model)) < 0.0f;
        item.cull = item.program == GlProgramId::Particle ? GlCull::Off : mirrored ? GlCull::BackMirrored : GlCull::Back;
        (item.blend == GlBlend::Off ? pass.opaque : pass.blended).push_back(item);
    }
}

void GlRenderer::Impl::AddEffects(CameraPass& pass) {
    // One item serves both loops. Its model matrix stays the identity and its mesh null, because
    // the vertices are already in world space; the loops set each field that varies.
    DrawItem item;
    item.program = GlProgramId::Particle;
    for (const ParticleSystem* s : ParticleSystem::AllSystems()) {
        if (s->particleCount() == 0 || !pass.camera->DrawsLayer(s->GetObject()->layer())) continue;
        item.material = s->material ? s->material.get() : defaultEffectMaterial.get();
        item.range = dynamic.AddParticles(*s, pass.right, pass.up);
        // A whole system sorts as one item by its own position, so particles of two overlapping
        // systems are not interleaved.
        item.depth = glm::dot(s->transform().position() - pass.position, pass.forward);
        item.blend = BlendFor(*item.material, true);
        pass.blended.push_back(item);
    }
    for (const LineRenderer* l : LineRenderer::AllLines()) {
        // A line needs two points to have a segment, and the test also makes front() and back()
        // below valid.
        if (l->positionCount() < 2 || !pass.camera->DrawsLayer(l->GetObject()->layer())) continue;
        item.material = l->material ? l->material.get() : defaultEffectMaterial.get();
        item.range = dynamic.AddLine(*l, pass.position, pass.up);
        // The point halfway between the ends stands for the whole line when sorting; it is brought
        // to world space first if the points are local.
        const glm::vec3 middle = (l->positions().front() + l->positions().back()) * 0.5f;
        const glm::vec3 world = l->useWorldSpace ? middle : l->transform().TransformPoint(middle);
        item.depth = glm::dot(world - pass.position, pass.forward);
        item.blend = BlendFor(*item.material, true);
        pass.blended.push_back(item);
    }
}

// Numbers the items in their drawing order, so the items of one batch occupy consecutive instances
// and DrawInstanced needs just the first index and a count. Sorting again after this would break
// that.
void GlRenderer::Impl::PackInstances(std::vector<DrawItem>& items) {
    for (DrawItem& item : items) {
        if (!UsesInstances(item)) continue;
        item.instance = static_cast<uint32_t>(instances.size());
        instances.emplace_back(item.model, *item.material);
    }
}

// Sends the whole frame's instances and effect triangles before the first draw. An empty list is
// skipped, as no item then refers to its buffer.
void GlRenderer::Impl::Upload() {
    if (!instances.empty()) instanceBuffer.Fill(instances.data(), instances.size() * sizeof(GlInstance));
    if (dynamic.indices().empty()) return;
    state.BindVertexArray(dynamicVao);  // the index buffer binding belongs to it
    dynamicVertices.Fill(dynamic.vertices().data(), dynamic.vertices().size() * sizeof(DynamicVertex));
    dynamicIndices.Fill(dynamic.indices().data(), dynamic.indices().size() * sizeof(uint32_t));
}

// Expects the scissor to be set already, since it alone confines the clear to the camera's rect.
// Depth clears only the depth buffer, which lets a camera draw on top of the picture of an earlier
// one.
void GlRenderer::Impl::Clear(const Camera& camera, const glm::vec4& c) {
    unsigned mask = 0;
    switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT; break;
    case CameraClearFlags::Depth:      mask = GL_DEPTH_BUFFER_BIT; break;
    case CameraClearFlags::Nothing:    return;
    }
    gl.ClearColor(c.r, c.g, c.b, c.a);
    gl.ClearDepthf(1.0f);
    state.SetDepthWrite(true);  // a masked depth buffer would not clear
    gl.Clear(mask);
}

void GlRenderer::Impl::DrawSky(const CameraPass& pass, const Material& sky, unsigned cube) {
    const GlProgram& p = programs.Get(cube ? GlProgramId::SkyCube : GlProgramId::SkyGradient);
    state.UseProgram(p.id);
    // The sky is infinitely far: an orthographic camera sees it through its field of view, as its
    // parallel rays would show one flat colour and a dome round the camera would not fill the view.
    const Camera& camera = *pass.camera;
    const glm::mat4 projection =
        camera.orthographic ? glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), pass.viewport.width / pass.viewport.height,
                                                    camera.nearClipPlane, camera.farClipPlane)
                            : pass.projection;
    // Reducing the view to its 3 x 3 part drops the translation, so the dome stays centred on the
    // camera wherever it moves.
    const glm::mat4 rotationOnly = projection * glm::mat4(glm::mat3(pass.view));
    gl.UniformMatrix4fv(p.viewProj, 1, GL_FALSE, &rotationOnly[0][0]);
    // Both gradient colours are set for either program; GL ignores a uniform whose location is -1.
    gl.Uniform4fv(p.skyTop, 1, &sky.skyTopColor[0]);
    gl.Uniform4fv(p.skyBottom, 1, &sky.skyBottomColor[0]);
    if (cube) {
        gl.Uniform4fv(p.tint, 1, &sky.tintColor[0]);
        gl.ActiveTexture(GL_TEXTURE0 + kUnitSky);
        gl.BindTexture(GL_TEXTURE_CUBE_MAP, cube);
        // 2D textures are bound to the active unit, so the main unit has to be active again before
        // the scene draws.
        gl.ActiveTexture(GL_TEXTURE0 + kUnitMain);
    }
    // The sky neither tests nor writes depth. It covers the rect and leaves the cleared depth as
    // it was, so the scene drawn next appears in front.
    state.SetDepthTest(false);
    state.SetDepthWrite(false);
    state.SetCull(GlCull::Off);
    state.SetBlend(GlBlend::Off);
    state.BindVertexArray(skyVao);
    gl.DrawArrays(GL_TRIANGLES, 0, skyVertexCount);
    stats.drawCalls++;
    stats.triangles += skyVertexCount / 3;
}

// Uniform values stay with their program, so the camera and light values are sent once per program
// and pass. Two cameras with fifty draws each in one program cost two uploads, not a hundred.
void GlRenderer::Impl::UseProgram(GlProgramId id, const CameraPass& pass) {
    const GlProgram& p = programs.Get(id);
    state.UseProgram(p.id);
    int& stamp = programPass[static_cast<size_t>(id)];
    if (stamp == passSerial) return;
    stamp = passSerial;
    gl.UniformMatrix4fv(p.viewProj, 1, GL_FALSE, &pass.viewProj[0][0]);
    if (p.cameraPos < 0) return;  // the effect program needs no lighting
    gl.Uniform3fv(p.cameraPos, 1, &pass.position[0]);
    gl.Uniform3fv(p.lightDir, 1, &light.direction[0]);
    gl.Uniform3fv(p.lightColor, 1, &light.color[0]);
    gl.Uniform3fv(p.ambient, 1, &light.ambient[0]);
    gl.Uniform4fv(p.fog, 1, &light.fog[0]);
    // Takes the first three floats of the fog vector, its colour; the density went out with the
    // full vector above.
    if (p.fogColor >= 0) gl.Uniform3fv(p.fogColor, 1, &light.fog[0]);
}

// The effect program: particles, lines and meshes with a particle shader, one draw each.
void GlRenderer::Impl::DrawItemNow(const DrawItem& item, const CameraPass& pass) {
    const GlProgram& p = programs.Get(item.program);
    UseProgram(item.program, pass);
    const Material& m = *item.material;
    gl.UniformMatrix4fv(p.model, 1, GL_FALSE, &item.model[0][0]);
    gl.Uniform4fv(p.tint, 1, &m.tintColor[0]);
    const glm::vec4 uvTransform(m.textureScale, m.textureOffset);
    gl.Uniform4fv(p.uvTransform, 1, &uvTransform[0]);
    state.BindTexture2D(cache.GetTexture(m.mainTexture.get()));
    state.SetBlend(item.blend);
    state.SetCull(item.cull);
    if (item.mesh) {
        state.BindVertexArray(item.mesh->vao);
        GlInstance::PointAttributes(gl, instanceBuffer.id(), 0);  // unread, but never left dangling
        // A sequential mesh has its corners in drawing order, so it is drawn without an index
        // buffer.
        if (item.mesh->sequential)
            gl.DrawArrays(GL_TRIANGLES, 0, item.mesh->indexCount);
        else
            gl.DrawElements(GL_TRIANGLES, item.mesh->indexCount, item.mesh->indexType, nullptr);
        stats.triangles += item.mesh->indexCount / 3;
    } else {
        state.BindVertexArray(dynamicVao);
        // The offset is given in bytes from the start of the bound index buffer: a range starting
        // at index 12 starts at byte 48.
        gl.DrawElements(GL_TRIANGLES, static_cast<int>(item.range.indexCount), GL_UNSIGNED_INT,
                        reinterpret_cast<const void*>(static_cast<uintptr_t>(item.range.indexOffset) * sizeof(uint32_t)));
        stats.triangles += static_cast<int>(item.range.indexCount / 3);
    }
    stats.drawCalls++;
}

// `count` mesh items from `first` on, sharing mesh, program, texture and culling.
void GlRenderer::Impl::DrawInstanced(const DrawItem& first, int count, const CameraPass& pass) {
    const GlProgram& p = programs.Get(first.program);
    UseProgram(first.program, pass);
    if (p.mainTex >= 0) state.BindTexture2D(cache.GetTexture(first.material->mainTexture.get()));
    state.SetBlend(first.blend);
    state.SetCull(first.cull);
    const GlMesh& mesh = *first.mesh;
    state.BindVertexArray(mesh.vao);
    // OpenGL ES 3.0 has no base instance in its draw calls, so the attribute pointers are moved to
    // the batch's first instance instead.
    GlInstance::PointAttributes(gl, instanceBuffer.id(), first.instance);
    if (mesh.sequential)  // flat-shaded copies: every corner is its own vertex
        gl.DrawArraysInstanced(GL_TRIANGLES, 0, mesh.indexCount, count);
    else
        gl.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, mesh.indexType, nullptr, count);
    stats.drawCalls++;
    // A 36-index mesh drawn for 10 objects counts as one draw call and 120 triangles.
    stats.triangles += mesh.indexCount / 3 * count;
}

// In order; with `batch`, neighbours that can share a draw call do.
void GlRenderer::Impl::DrawItems(const std::vector<DrawItem>& items, const CameraPass& pass, bool batch) {
    for (size_t i = 0; i < items.size();) {
        const DrawItem& item = items[i];
        if (!UsesInstances(item)) {
            // An effect can yield an empty range, which is passed over without a draw call.
            if (item.mesh || item.range.indexCount > 0) DrawItemNow(item, pass);
            ++i;
            continue;
        }
        // Without `batch` the run stays one item long, which keeps blended meshes strictly in
        // their sorted order.
        size_t end = i + 1;
        while (batch && end < items.size() && SameBatch(item, items[end])) ++end;
        DrawInstanced(item, static_cast<int>(end - i), pass);
        i = end;
    }
}

void GlRenderer::Impl::DrawPass(const CameraPass& pass) {
    if (pass.viewport.width <= 0.0f || pass.viewport.height <= 0.0f) return;
    // A new serial makes the stamps in programPass out of date, so each program gets this camera's
    // matrices on its first use.
    ++passSerial;
    // The viewport places the picture; the scissor keeps the clear (which ignores the viewport) and
    // any wide primitive inside the camera's rect.
    const Rect& v = pass.viewport;
    gl.Viewport(static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.width), static_cast<int>(v.height));
    // Set before Clear, which would otherwise wipe the pictures of other cameras outside this
    // rect.
    state.SetScissor(!pass.wholeScreen);
    if (!pass.wholeScreen) gl.Scissor(static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.width), static_cast<int>(v.height));
    // A sky of one colour and no faces is only a clear colour: a software rasteriser would spend a
    // millisecond or more filling the screen with it.
    const Camera& camera = *pass.camera;
    const Material* sky = camera.clearFlags == CameraClearFlags::Skybox ? RenderSettings::skybox().get() : nullptr;
    const unsigned cube = sky ? cache.GetSkyCube(*sky) : 0;
    // Equal top and bottom colours with no cube make the sky plain; Clear then uses that colour in
    // place of the background and DrawSky is skipped.
    const bool plainSky = sky && !cube && sky->skyTopColor == sky->skyBottomColor;
    Clear(camera, plainSky ? sky->skyTopColor : camera.backgroundColor);
    if (sky && !plainSky) DrawSky(pass, *sky, cube);
    state.SetDepthTest(true);
    // DrawSky may have switched off both depth testing and depth writing, and the opaque items
    // need them on.
    state.SetDepthWrite(true);
    DrawItems(pass.opaque, pass, true);
    // Blended things go one by one, back to front, and leave depth alone, so they never hide each other.
    state.SetDepthWrite(false);
    DrawItems(pass.blended, pass, false);
}

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

// The table must be loaded before Init, which calls through it. On failure `error` holds the
// reason, null is returned and the partly built renderer is destroyed on the way out.
std::unique_ptr<GlRenderer> GlRenderer::Create(GlLoader loader, bool gles, std::string& error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    if (!renderer->impl_->gl.Load(loader, error)) return nullptr;
    if (!renderer->impl_->Init(gles, error)) return nullptr;
    return renderer;
}

// Values are held to 0.25 to 1, so 0.1 becomes 0.25 and 3 becomes 1. The target itself is made or
// resized by the next RenderScene.
void GlRenderer::SetSceneScale(float scale) { impl_->sceneScale = std::clamp(scale, kMinSceneScale, 1.0f); }
float GlRenderer::sceneScale() const { return impl_->sceneScale; }

void GlRenderer::RenderScene(World& world, int fullWidth, int fullHeight) {
    (void)world;  // the component lists it walks belong to the current world
    Impl& r = *impl_;
    // Reset before the size check, so a frame that draws nothing reports zero.
    r.stats = Stats{};
    if (fullWidth <= 0 || fullHeight <= 0) return;
    r.cache.BeginFrame(SecondsSince(r.start));
    const std::vector<Camera*>& cameras = Camera::AllCameras();
    // An 800 x 600 frame at scale 0.5 draws into 400 x 300. The lower limit of 1 matters for tiny
    // windows: 1 pixel at 0.25 would round to 0.
    const bool scaled = r.sceneScale < 1.0f && !cameras.empty() &&
                        r.BindSceneTarget(std::max(1, static_cast<int>(std::lround(fullWidth * r.sceneScale))),
                                          std::max(1, static_cast<int>(std::lround(fullHeight * r.sceneScale))));
    // Frees the target's memory once the scale is back at 1 or there are no cameras.
    if (!scaled && r.target.framebuffer) r.DropSceneTarget();
    const int width = scaled ? r.target.width : fullWidth;
    const int height = scaled ? r.target.height : fullHeight;
    r.BeginFrameState(width, height);
    if (cameras.empty()) {
        // With no camera the frame is just black. Depth writes must be on or the depth clear would
        // have no effect.
        r.state.SetDepthWrite(true);
        r.gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        r.gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    r.ReadLight();
    r.dynamic.Clear();
    // The list only grows. The loops below run to the number of cameras, so passes left from a
    // frame with more cameras are not touched.
    if (r.passes.size() < cameras.size()) r.passes.resize(cameras.size());
    // Every camera's geometry first, so the dynamic buffers are filled once per frame.
    for (size_t i = 0; i < cameras.size(); ++i) r.BuildPass(*cameras[i], width, height, r.passes[i]);
    r.state.Invalidate();  // uploads while building bound buffers behind the cache's back
    r.instances.clear();
    for (size_t i = 0; i < cameras.size(); ++i) {
        r.PackInstances(r.passes[i].opaque);
        r.PackInstances(r.passes[i].blended);
    }
    r.Upload();
    for (size_t i = 0; i < cameras.size(); ++i) r.DrawPass(r.passes[i]);
    if (scaled) {
        r.ResolveSceneTarget(fullWidth, fullHeight);
        r.stats.drawCalls++;
    }
    r.gl.Viewport(0, 0, fullWidth, fullHeight);  // what follows (the GUI, a screenshot) sees the whole screen
    r.state.SetScissor(false);
}

// GUI images need the clamping sampler on the main unit. The repeating one is put back afterwards,
// so scene textures find the unit as BeginFrameState left it. The pass adds its own draws to the
// frame's counters.
void GlRenderer::DrawGui(const GuiDrawList& list, int width, int height) {
    Impl& r = *impl_;
    r.gl.BindSampler(kUnitMain, r.clampSampler);
    r.gui.Draw(list, width, height, r.programs.Get(GlProgramId::Gui), r.cache, r.state, r.stats.drawCalls, r.stats.triangles);
    r.gl.BindSampler(kUnitMain, r.repeatSampler);
}

// Blocks until GL has carried out the commands given so far.
void GlRenderer::Finish() { impl_->gl.Finish(); }

// Copies the framebuffer out as opaque RGBA with the top row first. On failure it returns false
// and leaves the caller's vector as it was, because the pixels go to a scratch buffer first.
bool GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgbaTopDown) {
    if (width <= 0 || height <= 0) return false;
    Impl& r = *impl_;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    r.readback.resize(rowBytes * height);
    // The loop is capped because a driver may go on reporting errors, for instance after losing
    // its context.
    for (int i = 0; i < kMaxStaleErrors && r.gl.GetError() != GL_NO_ERROR; ++i) {}  // earlier errors are not ours
    // Rows are to be packed without padding, as the copy below assumes. With an alignment of 8, a
    // row 3 pixels wide would take 16 bytes instead of 12.
    r.gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    r.gl.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, r.readback.data());
    if (r.gl.GetError() != GL_NO_ERROR) return false;
    rgbaTopDown.resize(r.readback.size());
    for (int y = 0; y < height; ++y)  // GL's rows start at the bottom
        std::memcpy(&rgbaTopDown[rowBytes * y], &r.readback[rowBytes * (height - 1 - y)], rowBytes);
    // Blending can leave any alpha in the framebuffer, so it is set to opaque; otherwise the saved
    // picture could show through in places.
    for (size_t i = 3; i < rgbaTopDown.size(); i += 4) rgbaTopDown[i] = 255;
    return true;
}

GlRenderer::Stats GlRenderer::lastFrameStats() const { return impl_->stats; }
const std::string& GlRenderer::deviceName() const { return impl_->deviceName; }

}  // namespace engine
