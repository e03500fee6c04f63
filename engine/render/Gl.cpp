#include "engine/render/Gl.h"

#include <SDL2/SDL.h>

namespace hm {

bool LoadGlFunctions() {
    auto load = reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress);
    if (!gladLoadGL(load)) return false;
    // A GLES 3 context reads as GL 3.2 to the desktop loader, which then skips (and leaves as it
    // was, perhaps from an unloaded driver) the one GL 3.3 entry point the renderer needs and
    // GLES 3.0 has.
    glad_glVertexAttribDivisor =
        reinterpret_cast<PFNGLVERTEXATTRIBDIVISORPROC>(load("glVertexAttribDivisor"));
    return glad_glVertexAttribDivisor != nullptr;
}

std::string ShaderSource(std::string_view body, bool isEs) {
    std::string out = isEs ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                           : "#version 330 core\n";
    out += body;
    return out;
}

}  // namespace hm
