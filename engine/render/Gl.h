#pragma once

// The one include for GL calls. The loader is generated at build time for GL 3.3 core (desktop)
// and GLES 3.0 (for a later mobile port); shaders are written once and get their version line
// from ShaderSource().
#include <glad/gl.h>

#include <string>
#include <string_view>

namespace hm {

// Loads the GL entry points through SDL for the context that is current; false if it fails.
bool LoadGlFunctions();

// Prefixes shader code with the version line of the running GL flavour (GLSL 330 core or
// GLSL ES 300 with default precisions).
std::string ShaderSource(std::string_view body, bool isEs = false);

}  // namespace hm
