#include "engine/render/Gl.h"

#include <SDL2/SDL.h>

namespace hm {

bool LoadGlFunctions() {
    return gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress)) != 0;
}

std::string ShaderSource(std::string_view body, bool isEs) {
    std::string out = isEs ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                           : "#version 330 core\n";
    out += body;
    return out;
}

}  // namespace hm
