#pragma once

namespace hm {

// Shapes a sprite draws without a texture; edges are smoothed in the shader.
enum class BillboardShape {
    Square,
    RoundedSquare,
    Circle,
    Ring,     // a circle outline (ground markers)
    SoftDot,  // a round dot that fades to its edge (sparkles, dust)
    Texture,  // the material's texture
};

}  // namespace hm
