#pragma once

namespace hm::shaders {

// Bodies without a version line; ShaderSource adds the one for the running GL.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kNearCoverVertex;
extern const char* const kNearCoverFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace hm::shaders
