/*
 * Declares a table of OpenGL function pointers from a single macro list. The list is expanded
 * twice with different macros: here to declare one pointer per function, and in Load to look each
 * one up by name and store it. A function added to the list therefore gets both its field and its
 * loading code, and the two cannot drift apart. Load must succeed before the table is used, since
 * an unset entry is a null pointer.
 */
#pragma once

#include <string>

namespace engine {

using GlLoader = void* (*)(const char*);

// The OpenGL ES 3.0 entry points the renderer uses, loaded through the context's loader, so no GL
// library is linked. Parameter types are spelled as the plain C types behind GLenum, GLuint, GLsizei
// and so on (GlApi.cpp checks they agree), which keeps GL headers out of every header.
#define SKARVERS_GL_FUNCTIONS(X)                                                                                    \
    X(void, ActiveTexture, (unsigned texture))                                                                      \
    X(void, AttachShader, (unsigned program, unsigned shader))                                                      \
    X(void, BindBuffer, (unsigned target, unsigned buffer))                                                         \
    X(void, BindFramebuffer, (unsigned target, unsigned framebuffer))                                             \
    X(void, BindRenderbuffer, (unsigned target, unsigned renderbuffer))                                           \
    X(void, BindSampler, (unsigned unit, unsigned sampler))                                                         \
    X(void, BindTexture, (unsigned target, unsigned texture))                                                       \
    X(void, BindVertexArray, (unsigned array))                                                                      \
    X(void, BlitFramebuffer, (int srcX0, int srcY0, int srcX1, int srcY1, int dstX0, int dstY0, int dstX1,        \
                              int dstY1, unsigned mask, unsigned filter))                                         \
    X(void, BlendFuncSeparate, (unsigned srcRgb, unsigned dstRgb, unsigned srcAlpha, unsigned dstAlpha))            \
    X(void, BufferData, (unsigned target, long size, const void* data, unsigned usage))                             \
    X(void, BufferSubData, (unsigned target, long offset, long size, const void* data))                             \
    X(unsigned, CheckFramebufferStatus, (unsigned target))                                                        \
    X(void, Clear, (unsigned mask))                                                                                 \
    X(void, ClearColor, (float r, float g, float b, float a))                                                       \
    X(void, ClearDepthf, (float depth))                                                                             \
    X(void, ColorMask, (unsigned char r, unsigned char g, unsigned char b, unsigned char a))                        \
    X(void, CompileShader, (unsigned shader))                                                                       \
    X(unsigned, CreateProgram, ())                                                                                  \
    X(unsigned, CreateShader, (unsigned type))                                                                      \
    X(void, CullFace, (unsigned mode))                                                                              \
    X(void, DeleteBuffers, (int n, const unsigned* buffers))                                                        \
    X(void, DeleteFramebuffers, (int n, const unsigned* framebuffers))                                            \
    X(void, DeleteProgram, (unsigned program))                                                                      \
    X(void, DeleteRenderbuffers, (int n, const unsigned* renderbuffers))                                          \
    X(void, DeleteSamplers, (int n, const unsigned* samplers))                                                      \
    X(void, DeleteShader, (unsigned shader))                                                                        \
    X(void, DeleteTextures, (int n, const unsigned* textures))                                                      \
    X(void, DeleteVertexArrays, (int n, const unsigned* arrays))                                                    \
    X(void, DepthFunc, (unsigned func))                                                                             \
    X(void, DepthMask, (unsigned char flag))                                                                        \
    X(void, Disable, (unsigned cap))                                                                                \
    X(void, DrawArrays, (unsigned mode, int first, int count))                                                      \
    X(void, DrawArraysInstanced, (unsigned mode, int first, int count, int instances))                             \
    X(void, DrawElements, (unsigned mode, int count, unsigned type, const void* indices))                           \
    X(void, DrawElementsInstanced, (unsigned mode, int count, unsigned type, const void* indices, int instances))   \
    X(void, Enable, (unsigned cap))                                                                                 \
    X(void, EnableVertexAttribArray, (unsigned index))                                                              \
    X(void, Finish, ())                                                                                             \
    X(void, FramebufferRenderbuffer, (unsigned target, unsigned attachment, unsigned rbTarget, unsigned rb))      \
    X(void, FrontFace, (unsigned mode))                                                                             \
    X(void, GenBuffers, (int n, unsigned* buffers))                                                                 \
    X(void, GenFramebuffers, (int n, unsigned* framebuffers))                                                     \
    X(void, GenRenderbuffers, (int n, unsigned* renderbuffers))                                                   \
    X(void, GenSamplers, (int n, unsigned* samplers))                                                               \
    X(void, GenTextures, (int n, unsigned* textures))                                                               \
    X(void, GenVertexArrays, (int n, unsigned* arrays))                                                             \
    X(unsigned, GetError, ())                                                                                       \
    X(void, GetProgramInfoLog, (unsigned program, int bufSize, int* length, char* log))                             \
    X(void, GetProgramiv, (unsigned program, unsigned pname, int* params))                                          \
    X(void, GetShaderInfoLog, (unsigned shader, int bufSize, int* length, char* log))                               \
    X(void, GetShaderiv, (unsigned shader, unsigned pname, int* params))                                            \
    X(const unsigned char*, GetString, (unsigned name))                                                             \
    X(int, GetUniformLocation, (unsigned program, const char* name))                                                \
    X(void, LinkProgram, (unsigned program))                                                                        \
    X(void, PixelStorei, (unsigned pname, int param))                                                               \
    X(void, RenderbufferStorage, (unsigned target, unsigned internalFormat, int width, int height))              \
    X(void, ReadPixels, (int x, int y, int width, int height, unsigned format, unsigned type, void* pixels))        \
    X(void, SamplerParameteri, (unsigned sampler, unsigned pname, int param))                                       \
    X(void, Scissor, (int x, int y, int width, int height))                                                         \
    X(void, ShaderSource, (unsigned shader, int count, const char* const* strings, const int* lengths))             \
    X(void, TexImage2D, (unsigned target, int level, int internalFormat, int width, int height, int border,         \
                         unsigned format, unsigned type, const void* pixels))                                       \
    X(void, TexParameteri, (unsigned target, unsigned pname, int param))                                            \
    X(void, TexSubImage2D, (unsigned target, int level, int x, int y, int width, int height, unsigned format,       \
                            unsigned type, const void* pixels))                                                     \
    X(void, Uniform1f, (int location, float v))                                                                     \
    X(void, Uniform1i, (int location, int v))                                                                       \
    X(void, Uniform2f, (int location, float x, float y))                                                            \
    X(void, Uniform3fv, (int location, int count, const float* v))                                                  \
    X(void, Uniform4fv, (int location, int count, const float* v))                                                  \
    X(void, UniformMatrix3fv, (int location, int count, unsigned char transpose, const float* v))                   \
    X(void, UniformMatrix4fv, (int location, int count, unsigned char transpose, const float* v))                   \
    X(void, UseProgram, (unsigned program))                                                                         \
    X(void, VertexAttribDivisor, (unsigned index, unsigned divisor))                                                \
    X(void, VertexAttribPointer, (unsigned index, int size, unsigned type, unsigned char normalized, int stride,    \
                                  const void* pointer))                                                             \
    X(void, Viewport, (int x, int y, int width, int height))

// Each GlApi object carries its own set of pointers, all null until Load runs. Load doesn't stop
// at the first absent function: it goes through the whole list, so `error` names everything
// missing and the functions that were found remain set. A null loader is refused before any entry
// is touched. After a false return some entries may be null, and calling one of those is undefined
// behaviour. What the loader returns may depend on the current GL context, so create the context
// and make it current before loading.
struct GlApi {
// Turns a list entry into a member: X(void, Clear, (unsigned mask)) becomes void (*Clear)(unsigned
// mask) = nullptr. The field drops the "gl" prefix, and Load puts it back to form the lookup name
// "glClear", so a list name must match the GL function's exact spelling after the prefix. Load
// casts each address to the field's own type, so a wrong parameter list here would compile and
// then misbehave when called. The checks in GlApi.cpp cover the basic types, such as long for
// GLsizeiptr, but not the individual signatures.
#define SKARVERS_GL_FIELD(ret, name, params) ret(*name) params = nullptr;
    SKARVERS_GL_FUNCTIONS(SKARVERS_GL_FIELD)
#undef SKARVERS_GL_FIELD

    // Fills every entry; false with the missing names listed in `error` when any is absent.
    bool Load(GlLoader loader, std::string& error);
};

}  // namespace engine
