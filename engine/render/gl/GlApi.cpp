#include "engine/render/gl/GlApi.h"

#include <GLES3/gl3.h>

#include <type_traits>

namespace engine {

// The table spells GL's types as plain C types; they must be the same types for the calls to be right.
static_assert(std::is_same_v<GLenum, unsigned> && std::is_same_v<GLuint, unsigned> && std::is_same_v<GLbitfield, unsigned>);
static_assert(std::is_same_v<GLint, int> && std::is_same_v<GLsizei, int> && std::is_same_v<GLfloat, float>);
static_assert(std::is_same_v<GLboolean, unsigned char> && std::is_same_v<GLchar, char> && std::is_same_v<GLubyte, unsigned char>);
static_assert(std::is_same_v<GLsizeiptr, long> && std::is_same_v<GLintptr, long>);

bool GlApi::Load(GlLoader loader, std::string& error) {
    error.clear();
    if (!loader) {
        error = "no GL loader";
        return false;
    }
#define SKARVERS_GL_LOAD(ret, name, params)                                  \
    name = reinterpret_cast<decltype(name)>(loader("gl" #name));             \
    if (!name) error += (error.empty() ? "missing GL functions: gl" : ", gl") + std::string(#name);
    SKARVERS_GL_FUNCTIONS(SKARVERS_GL_LOAD)
#undef SKARVERS_GL_LOAD
    return error.empty();
}

}  // namespace engine
