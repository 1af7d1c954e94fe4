#pragma once

#include "engine/render/gl/GlApi.h"

#include <array>
#include <string>

namespace engine {

enum class GlProgramId {
    MeshFlat, MeshFlatTextured, MeshSmooth, MeshSmoothTextured, MeshUnlit, MeshUnlitTextured,
    Particle, SkyGradient, SkyCube, Gui, Count
};

// Attribute locations shared by every program, so one vertex layout serves several of them. Mesh
// programs also read per-object data (GlInstance) from the instance locations.
enum GlAttribute : unsigned {
    kAttribPosition = 0, kAttribNormal = 1, kAttribUv = 2, kAttribColor = 3,
    kAttribInstanceModel = 4,    // 4 columns
    kAttribInstanceNormal = 8,   // 3 columns
    kAttribInstanceColor = 11, kAttribInstanceEmission = 12, kAttribInstanceUvTransform = 13,
};
// Texture units: the 2D texture on 0, the sky cube map on 1 (a unit never mixes sampler types).
enum GlTextureUnit : int { kUnitMain = 0, kUnitSky = 1 };

// A linked program and its uniform locations (-1 where the program has no such uniform).
struct GlProgram {
    unsigned id = 0;
    int model = -1, normalMatrix = -1, viewProj = -1, uvTransform = -1;
    int color = -1, emission = -1, tint = -1, mainTex = -1, skyTex = -1;
    int lightDir = -1, lightColor = -1, ambient = -1, cameraPos = -1, fog = -1, fogColor = -1;
    int skyTop = -1, skyBottom = -1, screenSize = -1, alphaTexture = -1;
};

// Every shader program of the renderer, written in GLSL ES 3.00 and built once at start-up. On a
// desktop GL context the version line becomes "#version 330 core"; the rest is the same text.
class GlPrograms {
public:
    bool Build(const GlApi& gl, bool gles, std::string& error);
    void Destroy(const GlApi& gl);
    const GlProgram& Get(GlProgramId id) const { return programs_[static_cast<size_t>(id)]; }

private:
    std::array<GlProgram, static_cast<size_t>(GlProgramId::Count)> programs_{};
};

}  // namespace engine
