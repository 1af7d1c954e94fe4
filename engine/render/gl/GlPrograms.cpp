/*
 * Holds the GLSL text of the renderer's programs and turns it into linked GL programs. A table
 * pairs vertex and fragment text with a set of defines, so the mesh variants come from one source.
 * Build walks that table in id order, and for each entry compiles two shaders, links them, and
 * looks up the uniform locations that the drawing code later reads. An error text travels up
 * through the same string from the failing step. Destroy must run while the GL context still
 * exists.
 */
#include "engine/render/gl/GlPrograms.h"

#include <GLES3/gl3.h>

#include <vector>

namespace engine {

namespace {

// GLSL wants the version directive ahead of everything but comments and white space, so it is kept
// apart from the shader bodies and passed as the first source string.
const char* const kEsVersion      = "#version 300 es\n";
const char* const kDesktopVersion = "#version 330 core\n";

// Per-object values come as instance attributes (GlInstance). Smooth meshes are lit per vertex.
// Flat-shaded ones take a facet normal from the screen-space derivatives of the position, so any
// mesh shows hard facets without splitting its vertices: a software rasteriser pays per vertex and
// per triangle far more than per pixel. Untextured smooth or unlit meshes finish their colour here
// and leave the fragment shader a plain copy.
const char* const kMeshCommon = R"(
#if defined(TEXTURED) || defined(FLAT)
#define FINISH_IN_FRAGMENT
#endif
)";

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormalMatrix;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec3 iEmission;
layout(location = 13) in vec4 iUvTransform;  // scale in xy, offset in zw
uniform mat4 uViewProj;
uniform highp vec3 uCameraPos;
uniform vec4 uFog;  // colour in rgb, density in a (0: off)
#if defined(LIT) && !defined(FLAT)
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#endif
out mediump vec4 vColor;
#ifdef FINISH_IN_FRAGMENT
out mediump vec4 vEmissionFog;  // emission in rgb, fog factor in a
#endif
#ifdef TEXTURED
out mediump vec2 vUv;
#endif
#ifdef FLAT
out highp vec3 vWorld;
#endif
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    gl_Position = uViewProj * world;
    vec4 albedo = iColor * aColor;
#if defined(LIT) && !defined(FLAT)
    vec3 n = normalize(iNormalMatrix * aNormal);
    albedo.rgb *= uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
#endif
    float fog = 1.0;
    if (uFog.a > 0.0) {
        float f = length(uCameraPos - world.xyz) * uFog.a;
        fog = exp(-f * f);
    }
#ifdef FINISH_IN_FRAGMENT
    vColor = albedo;
    vEmissionFog = vec4(iEmission, fog);
#else
    vColor = vec4(mix(uFog.rgb, albedo.rgb + iEmission, fog), albedo.a);
#endif
#ifdef TEXTURED
    vec2 uv = aUv * iUvTransform.xy + iUvTransform.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);  // uv (0, 0) is the image's bottom left; texture rows start at the top
#endif
#ifdef FLAT
    vWorld = world.xyz;
#endif
}
)";

// Emission is added after lighting (and after the texture), so it glows whatever the light.
const char* const kMeshFragment = R"(
precision mediump float;
in mediump vec4 vColor;
#ifdef FINISH_IN_FRAGMENT
in mediump vec4 vEmissionFog;
uniform vec3 uFogColor;
#endif
#ifdef TEXTURED
in mediump vec2 vUv;
uniform sampler2D uMainTex;
#endif
#ifdef FLAT
in highp vec3 vWorld;
uniform highp vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#endif
out vec4 fragColor;
void main() {
#ifdef FINISH_IN_FRAGMENT
    vec4 c = vColor;
#ifdef TEXTURED
    c *= texture(uMainTex, vUv);
#endif
#ifdef FLAT
    highp vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uCameraPos - vWorld) < 0.0) n = -n;  // whichever way the screen axes run
    c.rgb *= uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
#endif
    fragColor = vec4(mix(uFogColor, c.rgb + vEmissionFog.rgb, vEmissionFog.a), c.a);
#else
    fragColor = vColor;
#endif
}
)";

// Effects: twice the tint times texture times vertex colour, so a tint of 0.5 leaves colours as they are.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
uniform vec4 uTint;
out mediump vec2 vUv;
out mediump vec4 vColor;
void main() {
    vec2 uv = aUv * uUvTransform.xy + uUvTransform.zw;
    vUv = vec2(uv.x, 1.0 - uv.y);
    vColor = 2.0 * uTint * aColor;
    gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
}
)";

// The doubled tint is already part of vColor, which leaves one texture read and one product per
// pixel.
const char* const kParticleFragment = R"(
precision mediump float;
in mediump vec2 vUv;
in mediump vec4 vColor;
uniform sampler2D uMainTex;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uMainTex, vUv);
}
)";

// A dome around the camera, drawn first with no depth; z lands just inside the far plane. The
// gradient is worked out per vertex, so a sky without faces costs the fill of a plain colour.
const char* const kSkyVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;  // rotation only
uniform vec4 uSkyTop;
uniform vec4 uSkyBottom;
out mediump vec4 vColor;
#ifdef CUBE
out highp vec3 vDirection;
#endif
void main() {
    vColor = mix(uSkyBottom, uSkyTop, normalize(aPosition).y * 0.5 + 0.5);
#ifdef CUBE
    vDirection = aPosition;
#endif
    vec4 p = uViewProj * vec4(aPosition, 1.0);
    gl_Position = vec4(p.xy, p.w * 0.9999, p.w);
}
)";

// With CUBE the faces are added on top of the gradient rather than replacing it, so black gradient
// colours show the cube map alone. Alpha is forced to 1 whatever the colours carry.
const char* const kSkyFragment = R"(
precision mediump float;
in mediump vec4 vColor;
#ifdef CUBE
in highp vec3 vDirection;
uniform samplerCube uSky;
uniform vec4 uTint;
#endif
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#ifdef CUBE
    c += 2.0 * uTint * texture(uSky, vDirection);
#endif
    fragColor = vec4(c.rgb, 1.0);
}
)";

// Maps top-left pixels to clip space, turning y over: on an 800 x 600 screen the point (200, 150)
// lands at (-0.5, 0.5). Unlike the mesh shader it passes the uv on unflipped, so GUI coordinates
// count v from the first texture row.
const char* const kGuiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform vec2 uScreenSize;
out mediump vec2 vUv;
out lowp vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

// Font atlases keep coverage in alpha only: their colour comes from the vertex alone.
const char* const kGuiFragment = R"(
precision mediump float;
in mediump vec2 vUv;
in lowp vec4 vColor;
uniform sampler2D uMainTex;
uniform float uAlphaTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uMainTex, vUv);
    fragColor = vColor * mix(t, vec4(1.0, 1.0, 1.0, t.a), uAlphaTexture);
}
)";

// The defines are pasted straight between the version line and the shader text, so each one has to
// end with its own newline.
struct ProgramSource {
    const char* vertex;
    const char* fragment;
    const char* defines;
};

// Comparing addresses is enough, as the table stores the very pointer kMeshVertex and no copy of
// its text.
bool IsMeshSource(const ProgramSource& src) { return src.vertex == kMeshVertex; }

// Indexed by GlProgramId.
const ProgramSource kSources[] = {
    {kMeshVertex, kMeshFragment, "#define LIT\n#define FLAT\n"},
    {kMeshVertex, kMeshFragment, "#define LIT\n#define FLAT\n#define TEXTURED\n"},
    {kMeshVertex, kMeshFragment, "#define LIT\n"},
    {kMeshVertex, kMeshFragment, "#define LIT\n#define TEXTURED\n"},
    {kMeshVertex, kMeshFragment, ""},
    {kMeshVertex, kMeshFragment, "#define TEXTURED\n"},
    {kParticleVertex, kParticleFragment, ""},
    {kSkyVertex, kSkyFragment, ""},
    {kSkyVertex, kSkyFragment, "#define CUBE\n"},
    {kGuiVertex, kGuiFragment, ""},
};
// Catches a program id added without a source, or the reverse. It cannot notice two entries in the
// wrong order.
static_assert(sizeof(kSources) / sizeof(kSources[0]) == static_cast<size_t>(GlProgramId::Count));

// GL's length includes the terminating zero. A length of 0 or 1 still gets a one-byte buffer, so
// the result is then an empty string and log.data() can be read in every case.
std::string InfoLog(const GlApi& gl, unsigned object, bool program) {
    int length = 0;
    (program ? gl.GetProgramiv : gl.GetShaderiv)(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    (program ? gl.GetProgramInfoLog : gl.GetShaderInfoLog)(object, static_cast<int>(log.size()), nullptr, log.data());
    return log.data();
}

// Returns a shader the caller must delete, or 0 with the stage and the compiler's log in `error`;
// a failed shader is deleted here.
unsigned Compile(const GlApi& gl, unsigned type, const char* version, const ProgramSource& src, std::string& error) {
    const unsigned shader = gl.CreateShader(type);
    const char* parts[] = {version, src.defines, IsMeshSource(src) ? kMeshCommon : "",
                           type == GL_VERTEX_SHADER ? src.vertex : src.fragment};
    // Null lengths tell GL that the four strings end in a zero, which is why the unused part is an
    // empty string and not a null pointer.
    gl.ShaderSource(shader, 4, parts, nullptr);
    gl.CompileShader(shader);
    int ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + InfoLog(gl, shader, false);
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns a program owned by the caller, or 0 with `error` filled. Each early exit deletes what
// was made before it, so a failed link leaves no GL objects behind.
unsigned Link(const GlApi& gl, const ProgramSource& src, const char* version, std::string& error) {
    const unsigned vs = Compile(gl, GL_VERTEX_SHADER, version, src, error);
    if (!vs) return 0;
    const unsigned fs = Compile(gl, GL_FRAGMENT_SHADER, version, src, error);
    if (!fs) {
        gl.DeleteShader(vs);
        return 0;
    }
    const unsigned program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    gl.DeleteShader(vs);  // flagged; freed with the program
    gl.DeleteShader(fs);
    int ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "link: " + InfoLog(gl, program, true);
        gl.DeleteProgram(program);
        return 0;
    }
    return program;
}

// Looks up the whole table of names in every program, through pointers to the int members. GL
// answers -1 for a name the program does not use, and callers test that value to learn what a
// program needs.
void FindUniforms(const GlApi& gl, GlProgram& p) {
    struct Entry { int GlProgram::*field; const char* name; };
    static const Entry kUniforms[] = {
        {&GlProgram::model, "uModel"},           {&GlProgram::normalMatrix, "uNormalMatrix"},
        {&GlProgram::viewProj, "uViewProj"},     {&GlProgram::uvTransform, "uUvTransform"},
        {&GlProgram::color, "uColor"},           {&GlProgram::emission, "uEmission"},
        {&GlProgram::tint, "uTint"},             {&GlProgram::mainTex, "uMainTex"},
        {&GlProgram::skyTex, "uSky"},            {&GlProgram::lightDir, "uLightDir"},
        {&GlProgram::lightColor, "uLightColor"}, {&GlProgram::ambient, "uAmbient"},
        {&GlProgram::cameraPos, "uCameraPos"},   {&GlProgram::fog, "uFog"},
        {&GlProgram::fogColor, "uFogColor"},
        {&GlProgram::skyTop, "uSkyTop"},         {&GlProgram::skyBottom, "uSkyBottom"},
        {&GlProgram::screenSize, "uScreenSize"}, {&GlProgram::alphaTexture, "uAlphaTexture"},
    };
    for (const Entry& e : kUniforms) p.*e.field = gl.GetUniformLocation(p.id, e.name);
    // Uniform1i acts on the program in use, hence the temporary switch. Sampler units are stored
    // in the program, so setting them once here lasts for its lifetime.
    gl.UseProgram(p.id);
    if (p.mainTex >= 0) gl.Uniform1i(p.mainTex, kUnitMain);
    if (p.skyTex >= 0) gl.Uniform1i(p.skyTex, kUnitSky);
    gl.UseProgram(0);
}

}  // namespace

// Stops at the first program that fails. Those built before it keep their ids in programs_ until
// Destroy is called, so a false result still needs that call.
bool GlPrograms::Build(const GlApi& gl, bool gles, std::string& error) {
    const char* version = gles ? kEsVersion : kDesktopVersion;
    for (size_t i = 0; i < programs_.size(); ++i) {
        GlProgram& p = programs_[i];
        p.id = Link(gl, kSources[i], version, error);
        if (!p.id) {
            // Prefixes the table index, so a message reads like "shader program 6: fragment
            // shader: ..." and leads back to the entry in kSources.
            error = "shader program " + std::to_string(i) + ": " + error;
            return false;
        }
        FindUniforms(gl, p);
    }
    return true;
}

void GlPrograms::Destroy(const GlApi& gl) {
    for (GlProgram& p : programs_) {
        if (p.id) gl.DeleteProgram(p.id);
        // Resetting the entry clears its id and puts the locations back to -1, so a second Destroy
        // finds nothing to delete.
        p = GlProgram{};
    }
}

}  // namespace engine
