#include "presentation/ModelMeshes.h"

#include "game/ProceduralNoise.h"

#include "engine/render/Meshes.h"
#include "engine/resources/Asset.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using engine::Mesh;

std::shared_ptr<Mesh> NewMesh(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->SetName(name);
    return m;
}

uint32_t AddVertex(Mesh& m, const glm::vec3& p, const glm::vec4& color) {
    m.positions.push_back(p);
    m.colors.push_back(color);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

// A triangle wound so that its front faces away from `inside`.
void AddTriangleAwayFrom(Mesh& m, uint32_t a, uint32_t b, uint32_t c, const glm::vec3& inside) {
    const glm::vec3 &pa = m.positions[a], &pb = m.positions[b], &pc = m.positions[c];
    const glm::vec3 front = glm::cross(pb - pa, pc - pa);
    if (glm::dot(front, (pa + pb + pc) / 3.0f - inside) < 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A facet with its own vertices, so flat shading needs no further split.
void AddFacet(Mesh& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color,
              const glm::vec3& inside) {
    AddTriangleAwayFrom(m, AddVertex(m, a, color), AddVertex(m, b, color), AddVertex(m, c, color), inside);
}

void Finish(Mesh& m) {
    engine::Meshes::FlatShade(m);
    m.revision++;
}

glm::vec4 Shade(const glm::vec3& color, float factor) { return {glm::clamp(color * factor, 0.0f, 1.0f), 1.0f}; }

// A triangle wound to face the centre of the sphere it lies on (seen from inside).
void AddInwardTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    const glm::vec3 &pa = m.positions[a], &pb = m.positions[b], &pc = m.positions[c];
    if (glm::dot(glm::cross(pb - pa, pc - pa), pa + pb + pc) > 0.0f) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A deterministic stream of 0..1 values for scattering.
class Scatter {
public:
    explicit Scatter(uint32_t seed) : state_((seed * 2654435761u + 1u) | 1u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    glm::vec3 Direction() {
        const float z = Next() * 2.0f - 1.0f, phi = Next() * glm::two_pi<float>();
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return {r * std::cos(phi), r * std::sin(phi), z};
    }

private:
    uint32_t state_;
};

// A direction near the great circle around `axis`, spread by about `spread` radians.
glm::vec3 NearBand(Scatter& rng, const glm::vec3& axis, float spread) {
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 u = glm::normalize(glm::cross(axis, helper)), v = glm::cross(axis, u);
    const float around = rng.Next() * glm::two_pi<float>();
    const float off = (rng.Next() + rng.Next() + rng.Next() - 1.5f) * spread;  // bunched towards the middle
    return glm::normalize((u * std::cos(around) + v * std::sin(around)) * std::cos(off) + axis * std::sin(off));
}

// How close a direction lies to the band's great circle: 1 on it, falling to 0 about 25 degrees off.
float BandWeight(const glm::vec3& d, const glm::vec3& axis) {
    if (glm::dot(axis, axis) <= 0.0f) return 0.0f;
    const float off = std::abs(glm::dot(d, glm::normalize(axis)));
    return std::exp(-off * off * 12.0f);
}

struct Crater {
    glm::vec3 centre;  // direction
    float     radius;  // angular, radians

    // Where a direction lies on it: below 1 inside the bowl, from 1 to kRimEnd on the rim.
    float PlaceOf(const glm::vec3& dir) const { return std::acos(std::clamp(glm::dot(dir, centre), -1.0f, 1.0f)) / radius; }
};
constexpr float kRimEnd = 1.45f;

// 0 at a rim's inner and outer edges, 1 along its crest.
float RimCrest(float place) { return std::sin((place - 1.0f) / (kRimEnd - 1.0f) * glm::pi<float>()); }

std::vector<Crater> PlaceCraters(const ModelMeshes::RockLook& look) {
    std::vector<Crater> craters;
    for (int c = 0; c < look.craters; ++c) {
        auto h = [&](int k) { return ProceduralNoise::Hash(c, k, 7, look.seed); };
        const glm::vec3 centre = glm::normalize(glm::vec3(h(0), h(1), h(2)) * 2.0f - 1.0f + glm::vec3(1e-3f));
        craters.push_back({centre, look.craterSize * (0.55f + 0.45f * h(3))});
    }
    return craters;
}

// Where a direction lies among the craters: on the one it lies deepest in.
float CraterPlace(const glm::vec3& dir, const std::vector<Crater>& craters) {
    float place = kRimEnd;
    for (const Crater& c : craters) place = std::min(place, c.PlaceOf(dir));
    return place;
}

// The radial displacement a crater makes, as a share of the radius: a bowl, then a low rim.
float CraterRelief(float place, float radius) {
    constexpr float kDepth = 0.32f, kRimHeight = 0.1f;  // relative to the crater's own angular radius
    if (place < 1.0f) return -kDepth * radius * (1.0f - place * place);
    if (place < kRimEnd) return kRimHeight * radius * RimCrest(place);
    return 0.0f;
}

// Darkest at a crater's centre, back to plain at its edge, lightest along the rim.
float CraterShade(float place, float floorShade, float rimShade) {
    if (place < 1.0f) return glm::mix(floorShade, 1.0f, place * place);
    if (place < kRimEnd) return glm::mix(1.0f, rimShade, RimCrest(place));
    return 1.0f;
}

}  // namespace

std::shared_ptr<Mesh> ModelMeshes::Rock(const RockLook& look) {
    constexpr float kLumpScale = 1.3f;     // lumps per unit of the direction
    constexpr float kCraterShade = 0.62f;  // crater floors
    constexpr float kRimShade = 1.2f;
    auto m = engine::Meshes::Icosphere(look.subdivisions);
    m->SetName("Rock");
    const std::vector<Crater> craters = PlaceCraters(look);
    for (glm::vec3& p : m->positions) {
        const glm::vec3 dir = glm::normalize(p);
        const float lump = ProceduralNoise::Fractal(dir * kLumpScale + 10.0f, 4, look.seed) * 2.0f - 1.0f;
        float radius = 1.0f + lump * look.roughness;
        for (const Crater& c : craters) radius += CraterRelief(c.PlaceOf(dir), c.radius);
        radius *= 1.0f - look.waist * std::exp(-dir.x * dir.x * 9.0f);
        p = dir * 0.5f * radius * look.stretch;
    }
    // Each chip is a plane a little inside the surface; what lies beyond it is pressed onto it.
    for (int c = 0; c < look.chips; ++c) {
        auto h = [&](int k) { return ProceduralNoise::Hash(c, k, 99, look.seed) * 2.0f - 1.0f; };
        const glm::vec3 normal = glm::normalize(glm::vec3(h(0), h(1), h(2)) + glm::vec3(1e-3f));
        const float depth = 0.36f + 0.06f * h(3);
        for (glm::vec3& p : m->positions) p -= normal * std::max(0.0f, glm::dot(p, normal) - depth);
    }
    float mean = 0.0f;
    for (const glm::vec3& p : m->positions) mean += glm::length(p) / static_cast<float>(m->positions.size());
    for (glm::vec3& p : m->positions) p *= RockMeanRadius / mean;

    m->uvs.clear();
    m->normals.clear();
    engine::Meshes::FlatShade(*m);
    m->colors.resize(m->positions.size());
    for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
        const glm::vec3 centre = (m->positions[m->indices[i]] + m->positions[m->indices[i + 1]] + m->positions[m->indices[i + 2]]) / 3.0f;
        // From the facet's normal, so the triangles of one flat chip share their shade.
        const float grain = ProceduralNoise::Value(m->normals[m->indices[i]] * 5.0f + 3.0f, look.seed) * 2.0f - 1.0f;
        const float place = CraterPlace(glm::normalize(centre / look.stretch), craters);  // direction only: any scale
        const float crater = CraterShade(place, kCraterShade, kRimShade);
        const glm::vec4 c = Shade(look.color, (1.0f + grain * look.colorJitter) * crater);
        for (int k = 0; k < 3; ++k) m->colors[m->indices[i + k]] = c;
    }
    m->revision++;
    return m;
}

std::shared_ptr<Mesh> ModelMeshes::Lathe(const std::vector<glm::vec2>& profile, int segments, const glm::vec4& colorA,
                                         const glm::vec4& colorB) {
    auto m = NewMesh("Lathe");
    segments = std::max(3, segments);
    auto at = [&](const glm::vec2& rp, int s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        return glm::vec3(rp.x * std::sin(a), rp.y, rp.x * std::cos(a));
    };
    float meanHeight = 0.0f;
    for (const glm::vec2& rp : profile) meanHeight += rp.y / static_cast<float>(profile.size());
    const glm::vec3 inside(0.0f, meanHeight, 0.0f);  // inside the solid for the profiles we turn
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        for (int s = 0; s < segments; ++s) {
            const glm::vec4& color = (s % 2 == 0) ? colorA : colorB;
            const glm::vec3 a = at(profile[i], s), b = at(profile[i], s + 1);
            const glm::vec3 c = at(profile[i + 1], s), d = at(profile[i + 1], s + 1);
            if (profile[i].x > 0.0f) AddFacet(*m, a, b, d, color, inside);
            if (profile[i + 1].x > 0.0f) AddFacet(*m, a, d, c, color, inside);
        }
    }
    Finish(*m);
    return m;
}

std::shared_ptr<Mesh> ModelMeshes::ArrowheadHull() {
    auto m = NewMesh("ArrowheadHull");
    const glm::vec4 white{0.9f, 0.92f, 0.95f, 1.0f}, light{0.7f, 0.74f, 0.8f, 1.0f}, steel{0.42f, 0.46f, 0.54f, 1.0f};
    const glm::vec4 dark{0.18f, 0.2f, 0.25f, 1.0f}, orange{1.0f, 0.5f, 0.1f, 1.0f};
    const glm::vec4 nose{1.0f, 0.93f, 0.72f, 1.0f};  // the brightest part of the hull, so the heading reads from afar
    auto facet = [&](const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color, const glm::vec3& facing) {
        AddFacet(*m, a, b, c, color, (a + b + c) / 3.0f - facing);
    };
    const glm::vec3 up(0.0f, 1.0f, 0.0f), down(0.0f, -1.0f, 0.0f);

    // Fuselage: six-sided rings along z, flattened, from the needle nose to the engine block.
    struct Ring { float z, halfWidth, top, bottom; const glm::vec4* color; };
    const Ring rings[] = {{1.28f, 0.0f, 0.04f, 0.04f, &nose}, {0.95f, 0.1f, 0.12f, -0.02f, &nose},
                          {0.45f, 0.22f, 0.22f, -0.08f, &white},  {-0.2f, 0.27f, 0.26f, -0.12f, &light},
                          {-0.62f, 0.24f, 0.2f, -0.1f, &steel},   {-0.72f, 0.0f, 0.05f, 0.05f, &dark}};
    auto corner = [](const Ring& r, int k) {  // k: 0 top, 1 upper right, 2 lower right, 3 bottom, 4 lower left, 5 upper left
        const float mid = (r.top + r.bottom) * 0.5f;
        const float x[6] = {0.0f, r.halfWidth, r.halfWidth * 0.8f, 0.0f, -r.halfWidth * 0.8f, -r.halfWidth};
        const float y[6] = {r.top, mid + (r.top - mid) * 0.4f, r.bottom + (mid - r.bottom) * 0.3f, r.bottom,
                            r.bottom + (mid - r.bottom) * 0.3f, mid + (r.top - mid) * 0.4f};
        return glm::vec3(x[k], y[k], r.z);
    };
    for (size_t i = 0; i + 1 < std::size(rings); ++i) {
        const glm::vec3 axis(0.0f, (rings[i].top + rings[i].bottom) * 0.25f + (rings[i + 1].top + rings[i + 1].bottom) * 0.25f,
                             (rings[i].z + rings[i + 1].z) * 0.5f);
        for (int k = 0; k < 6; ++k) {
            const bool underside = k == 2 || k == 3;
            const glm::vec4& color = underside ? dark : (k == 0 || k == 5 ? *rings[i].color : (*rings[i].color) * 0.85f);
            const glm::vec3 a = corner(rings[i], k), b = corner(rings[i], (k + 1) % 6);
            const glm::vec3 c = corner(rings[i + 1], k), d = corner(rings[i + 1], (k + 1) % 6);
            if (rings[i].halfWidth > 0.0f) AddFacet(*m, a, b, d, glm::vec4(glm::vec3(color), 1.0f), axis);
            if (rings[i + 1].halfWidth > 0.0f || rings[i].halfWidth <= 0.0f) AddFacet(*m, a, d, c, glm::vec4(glm::vec3(color), 1.0f), axis);
        }
    }

    for (float side : {-1.0f, 1.0f}) {
        auto at = [side](float x, float y, float z) { return glm::vec3(x * side, y, z); };
        // Swept wing: a ridge along its root, an orange stripe on the leading edge, a dark underside.
        const glm::vec3 rootFront = at(0.2f, 0.04f, 0.38f), rootBack = at(0.26f, 0.02f, -0.62f);
        const glm::vec3 ridge = at(0.3f, 0.12f, -0.2f), tip = at(1.18f, -0.05f, -0.88f);
        const glm::vec3 stripe = at(0.62f, 0.03f, -0.3f), notch = at(0.62f, -0.02f, -0.7f);
        facet(rootFront, ridge, stripe, orange, up);
        facet(stripe, ridge, tip, white, up);
        facet(ridge, notch, tip, light, up);
        facet(ridge, rootBack, notch, steel, up);
        facet(rootFront, stripe, tip, orange * 0.8f, glm::vec3(side * 0.3f, 0.2f, 1.0f));
        const glm::vec3 under = at(0.3f, -0.06f, -0.25f);
        facet(rootFront, under, tip, dark, down);
        facet(under, notch, tip, dark, down);
        facet(under, rootBack, notch, dark, down);
        // Tail fin standing on the wing root, leaning out.
        const glm::vec3 finFoot = at(0.3f, 0.1f, -0.28f), finTop = at(0.42f, 0.5f, -0.72f), finBack = at(0.3f, 0.06f, -0.66f);
        facet(finFoot, finTop, finBack, light, at(1.0f, 0.1f, 0.0f));
        facet(finFoot, finTop, finBack, steel, at(-1.0f, 0.1f, 0.0f));
        // Engine pod under the wing root.
        const glm::vec3 podFront = at(0.38f, -0.02f, -0.25f), podTop = at(0.38f, 0.08f, -0.72f);
        const glm::vec3 podOut = at(0.5f, -0.04f, -0.72f), podIn = at(0.28f, -0.04f, -0.72f);
        facet(podFront, podTop, podOut, steel, at(1.0f, 1.0f, 0.0f));
        facet(podFront, podIn, podTop, light, at(-1.0f, 1.0f, 0.0f));
        facet(podFront, podOut, podIn, dark, down);
        facet(podTop, podOut, podIn, orange, glm::vec3(0.0f, 0.0f, -1.0f));  // the nozzle, glowing hot
    }
    Finish(*m);
    return m;
}

std::shared_ptr<Mesh> ModelMeshes::Bipyramid(int corners, float radius, float height, const glm::vec4& color) {
    auto m = NewMesh("Bipyramid");
    corners = std::max(3, corners);
    const glm::vec3 top(0.0f, height * 0.5f, 0.0f), bottom(0.0f, -height * 0.5f, 0.0f);
    for (int i = 0; i < corners; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(corners);
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(corners);
        const glm::vec3 p0(radius * std::sin(a0), 0.0f, radius * std::cos(a0));
        const glm::vec3 p1(radius * std::sin(a1), 0.0f, radius * std::cos(a1));
        AddFacet(*m, top, p0, p1, color, glm::vec3(0.0f));
        AddFacet(*m, bottom, p0, p1, color, glm::vec3(0.0f));
    }
    Finish(*m);
    return m;
}

std::shared_ptr<Mesh> ModelMeshes::Star4() {
    auto m = NewMesh("Star4");
    constexpr int kPoints = 4;
    constexpr float kTip = 0.5f, kWaist = 0.14f, kThick = 0.08f;
    const glm::vec4 white{1.0f};
    const glm::vec3 up(0.0f, kThick, 0.0f), down(0.0f, -kThick, 0.0f);
    for (int i = 0; i < kPoints * 2; ++i) {
        auto corner = [](int k) {
            const float a = glm::two_pi<float>() * static_cast<float>(k) / (kPoints * 2);
            const float r = (k % 2 == 0) ? kTip : kWaist;
            return glm::vec3(r * std::sin(a), 0.0f, r * std::cos(a));
        };
        AddFacet(*m, up, corner(i), corner(i + 1), white, glm::vec3(0.0f));
        AddFacet(*m, down, corner(i), corner(i + 1), white, glm::vec3(0.0f));
    }
    Finish(*m);
    return m;
}

std::shared_ptr<Mesh> ModelMeshes::SkyStars(const SkyLook& look) {
    constexpr float kMinSize = 0.0032f, kMaxSize = 0.0062f;  // quad side over distance: 0.2 to 0.35 degrees
    constexpr float kBandSpread = 0.22f;
    constexpr float kGlintFrom = 0.94f;   // the brightest stars get a thin cross of light
    constexpr float kGlintLength = 3.5f, kGlintWidth = 0.22f;
    auto m = NewMesh("SkyStars");
    Scatter rng(look.seed);
    const glm::vec3 axis = glm::dot(look.band, look.band) > 0.0f ? glm::normalize(look.band) : glm::vec3(0.0f);
    auto quad = [&](const glm::vec3& centre, const glm::vec3& u, const glm::vec3& v, const glm::vec4& c) {
        const uint32_t a = AddVertex(*m, centre - u - v, c), b = AddVertex(*m, centre - u + v, c);
        const uint32_t e = AddVertex(*m, centre + u + v, c), f = AddVertex(*m, centre + u - v, c);
        AddInwardTriangle(*m, a, b, e);
        AddInwardTriangle(*m, a, e, f);
    };
    for (int i = 0; i < look.stars; ++i) {
        const bool inBand = glm::dot(axis, axis) > 0.0f && rng.Next() < look.bandShare;
        const glm::vec3 d = inBand ? NearBand(rng, axis, kBandSpread) : rng.Direction();
        const float brightness = rng.Next();
        const float level = 0.25f + 0.75f * brightness * brightness * brightness;  // mostly faint, a few bright
        const float warm = (rng.Next() - 0.5f) * 0.3f;
        const glm::vec4 c(glm::clamp(glm::vec3(1.0f + warm, 1.0f, 1.0f - warm) * level * look.starTint, 0.0f, 1.0f), 1.0f);
        const float half = look.radius * glm::mix(kMinSize, kMaxSize, brightness * brightness) * 0.5f;
        const glm::vec3 helper = std::abs(d.y) < 0.9f ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
        const glm::vec3 u = glm::normalize(glm::cross(d, helper)), v = glm::normalize(glm::cross(d, u));
        const glm::vec3 centre = d * look.radius;
        quad(centre, u * half, v * half, c);
        if (brightness < kGlintFrom) continue;
        const glm::vec4 glint(glm::vec3(c) * 0.6f, 1.0f);
        quad(centre, u * half * kGlintLength, v * half * kGlintWidth, glint);
        quad(centre, u * half * kGlintWidth, v * half * kGlintLength, glint);
    }
    m->normals.assign(m->positions.size(), glm::vec3(0.0f, 1.0f, 0.0f));  // drawn unlit
    m->revision++;
    return m;
}

std::shared_ptr<Mesh> ModelMeshes::SkyClouds(const SkyLook& look) {
    constexpr int kSubdivisions = 4;        // about 5 degrees between vertices: smooth enough for soft clouds
    constexpr float kSoftEdge = 0.35f;      // noise range over which a cloud fades in
    auto sphere = engine::Meshes::Icosphere(kSubdivisions);
    auto m = NewMesh("SkyClouds");
    const float radius = SkyCloudRadius(look);
    const float threshold = 1.0f - look.coverage;
    std::vector<float> density(sphere->positions.size());
    for (size_t i = 0; i < sphere->positions.size(); ++i) {
        const glm::vec3 d = glm::normalize(sphere->positions[i]);
        // Broad fractal clouds, lifted along the band (if any), streaked by ridged noise into wisps.
        float n = ProceduralNoise::Fractal(d * look.cloudScale + 7.0f, 4, look.seed);
        n = n * 1.6f - 0.3f + 0.3f * BandWeight(d, look.band);
        // The chase camera looks 15 degrees down: what lies far below the horizon fills the lower half
        // of its view, so clouds thin out there and leave it to the stars (every cloud pixel costs).
        n -= 0.6f * std::clamp((-d.y - 0.2f) / 0.3f, 0.0f, 1.0f);
        const float t = std::clamp((n - threshold) / kSoftEdge, 0.0f, 1.0f);
        const float ridge = 1.0f - std::abs(ProceduralNoise::Fractal(d * look.cloudScale * 2.3f + 13.0f, 3, look.seed + 9u) * 2.0f - 1.0f);
        density[i] = t * t * (3.0f - 2.0f * t);
        const float glow = density[i] * (0.35f + 0.65f * ridge * ridge);
        const float blend = ProceduralNoise::Fractal(d * look.cloudScale * 1.7f + 31.0f, 3, look.seed + 5u);
        const glm::vec3 cloud = glm::mix(look.cloudA, look.cloudB, std::clamp(blend * 1.8f - 0.4f, 0.0f, 1.0f));
        const glm::vec3 c = look.base + cloud * glow + look.knots * glow * glow * glow * glow;
        m->positions.push_back(d * radius);
        m->colors.push_back(glm::vec4(glm::clamp(c, 0.0f, 1.0f), 1.0f));
    }
    for (size_t i = 0; i + 2 < sphere->indices.size(); i += 3) {
        const uint32_t a = sphere->indices[i], b = sphere->indices[i + 1], c = sphere->indices[i + 2];
        if (std::max({density[a], density[b], density[c]}) <= 0.0f) continue;  // clear sky: the clear colour shows
        AddInwardTriangle(*m, a, b, c);
    }
    m->normals.assign(m->positions.size(), glm::vec3(0.0f, 1.0f, 0.0f));  // drawn unlit
    m->revision++;
    return m;
}

std::shared_ptr<Mesh> ModelMeshes::Studs(const std::vector<glm::vec3>& points, float edge, const std::vector<glm::vec4>& colors) {
    auto m = NewMesh("Studs");
    const auto cube = engine::Meshes::Cube();
    for (size_t i = 0; i < points.size(); ++i) {
        const glm::mat4 place = glm::scale(glm::translate(glm::mat4(1.0f), points[i]), glm::vec3(edge));
        Append(*m, *cube, place, colors.empty() ? glm::vec4(1.0f) : colors[i % colors.size()]);
    }
    return m;
}

void ModelMeshes::Append(Mesh& into, const Mesh& part, const glm::mat4& place, const glm::vec4& color) {
    const uint32_t base = static_cast<uint32_t>(into.positions.size());
    const glm::mat3 turn = glm::transpose(glm::inverse(glm::mat3(place)));
    const bool hasNormals = part.normals.size() == part.positions.size();
    // Keep the attribute arrays aligned: a mesh either has an attribute for every vertex or none.
    const bool keepUvs = part.uvs.size() == part.positions.size() && into.uvs.size() == into.positions.size();
    if (into.normals.size() != into.positions.size()) engine::Meshes::ComputeNormals(into);
    if (into.colors.size() != into.positions.size()) into.colors.assign(into.positions.size(), glm::vec4(1.0f));
    for (size_t i = 0; i < part.positions.size(); ++i) {
        into.positions.push_back(glm::vec3(place * glm::vec4(part.positions[i], 1.0f)));
        into.normals.push_back(hasNormals ? glm::normalize(turn * part.normals[i]) : glm::vec3(0.0f, 1.0f, 0.0f));
        into.colors.push_back(color);
    }
    if (keepUvs) into.uvs.insert(into.uvs.end(), part.uvs.begin(), part.uvs.end());
    else into.uvs.clear();
    for (uint32_t index : part.indices) into.indices.push_back(base + index);
    into.revision++;
}

void ModelMeshes::Paint(Mesh& mesh, const glm::vec4& color) {
    mesh.colors.assign(mesh.positions.size(), color);
    mesh.revision++;
}
