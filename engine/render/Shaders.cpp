/*
 * Holds the GLSL for lit meshes, shadow depth, the near-plane cover and sprites, as vertex and
 * fragment pairs. The mesh, depth and sprite stages read the position at location 0 and the model
 * matrix's columns at 4-7. The depth pair draws casters through uLightViewProj and ShadowLight
 * compares against that depth, so both need the same matrix. The lit pair squares colours to
 * approximate linear light and takes the root on output. The cover's vertices 0, 1 and 2 land at
 * (-1,-1), (3,-1) and (-1,3), which encloses the whole -1..1 square.
 */
#include "engine/render/Shaders.h"

namespace hm::shaders {

// Per-vertex attributes 0-3, per-instance model matrix 4-7 and tint 8. Compiled in variants:
// TEXTURED, SHADOWED and UNLIT (see kLitFragment).
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iTint;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef SHADOWED
out vec4 vShadowPos;
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 m = mat3(model);
    // The inverse transpose of a rotation-and-scale matrix is the matrix over the squared scale.
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / scale2));
    vNormal = n;
    vColor = aColor * iTint;
#ifdef TEXTURED
    vUv = aUv;
#endif
    vWorldPos = world.xyz;
#ifdef SHADOWED
    // Looking up the shadow a little off the surface keeps flat ground free of acne.
    vShadowPos = uLightViewProj * vec4(world.xyz + n * uNormalOffset, 1.0);
#endif
    gl_Position = uViewProj * world;
}
)";

// The software rasteriser runs both sides of a branch for every pixel, uniform or not, so what a
// material leaves out is compiled out: TEXTURED samples uTexture, SHADOWED looks up the shadow
// map, UNLIT skips the light.
const char* const kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
#ifdef TEXTURED
in vec2 vUv;
#endif
#ifdef SHADOWED
in vec4 vShadowPos;
#endif
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform float uShadowStrength;
uniform float uShadowRadius;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;

#ifdef SHADOWED
float ShadowLight() {
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.z >= 1.0) return 1.0;
    vec2 edge = min(p.xy, 1.0 - p.xy);
    if (min(edge.x, edge.y) <= 0.0) return 1.0;
    vec2 texel = uShadowRadius / vec2(textureSize(uShadowMap, 0));
    // Five bilinear comparisons: each already blends 2x2 texels, together a soft edge.
    float s = texture(uShadowMap, p) * 2.0;
    s += texture(uShadowMap, vec3(p.xy + vec2(-texel.x, -texel.y), p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(texel.x, -texel.y), p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-texel.x, texel.y), p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(texel.x, texel.y), p.z));
    s /= 6.0;
    // Shadows fade out towards the edge of the map instead of ending in a line.
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, s, fade);
}
#endif

void main() {
    vec4 base = vColor * uColor;
#ifdef TEXTURED
    base *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
#endif
    vec3 albedo = base.rgb * base.rgb;
#ifdef UNLIT
    vec3 color = albedo;
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float direct = max(dot(n, -uLightDir), 0.0);
#ifdef SHADOWED
    direct *= mix(1.0, ShadowLight(), uShadowStrength);
#endif
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 color = albedo * (ambient + uLightColor * direct);
#endif
    color += uEmission;
    float fog = clamp((distance(vWorldPos, uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) * uFog.z;
    color = mix(color, uFogColor, fog);
    fragColor = vec4(sqrt(max(color, vec3(0.0))), base.a);
}
)";

// A triangle over the whole target at the near plane, from the vertex index alone: with colour
// writes off, it marks the depth of what a scissor leaves as nearer than anything in the scene.
const char* const kNearCoverVertex = R"(
void main() {
    gl_Position = vec4(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0, -1.0, 1.0);
}
)";

// What counts in this pass is the depth, which comes from the vertex stage: z = -1 with w = 1 is
// window depth 0 under GL's default depth range. The colour written here has no part in the
// result.
const char* const kNearCoverFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(0.0); }
)";

// Places a shadow caster in the light's clip space. It reads the attribute locations that
// kLitVertex uses for position and matrix, so one buffer layout can serve both, and it leaves out
// normal, colour, UV and tint because depth does not depend on them. uNormalOffset is absent on
// purpose: only the lookup in kLitVertex moves off the surface, and moving the casters along as
// well would cancel the gap that prevents acne.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uLightViewProj;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uLightViewProj * model * vec4(aPosition, 1.0);
}
)";

// The rasteriser supplies the depth that the shadow lookup reads later, so the constant colour
// carries no information. Nothing is discarded either: a caster's whole triangles cast shadow,
// whatever its colour's alpha.
const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A unit quad (corners at +-0.5 in XY) placed by the instance matrix.
const char* const kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iTint;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorldPos;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vUv = aPosition.xy + 0.5;
    vColor = iTint;
    vWorldPos = world.xyz;
    gl_Position = uViewProj * world;
}
)";

// Shapes the quad by alpha, with p running from -1 to 1 across it. Edge takes a signed distance,
// negative inside, and blends over about a pixel each way. Shape 1 is a rounded box: at p = (1,
// 0), q is (0.4, -0.6) and the distance 0.4 - 0.4 = 0, just on the edge. Shape 2 is a disc, 3 a
// ring from radius 0.7 to 1, 4 a soft glow, 5 the texture with v flipped for top-row-first pixels;
// other values fill the quad. Colours here stay unsquared, hence the root of uFogColor, which
// kLitFragment mixes in before its own root.
const char* const kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorldPos;
uniform int uShape;
uniform sampler2D uTexture;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 fragColor;

float Edge(float d) {
    float w = max(fwidth(d), 1e-4);
    return 1.0 - smoothstep(-w, w, d);
}

void main() {
    vec2 p = vUv * 2.0 - 1.0;
    vec4 c = vColor;
    if (uShape == 1) {
        vec2 q = abs(p) - vec2(0.6);
        c.a *= Edge(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - 0.4);
    } else if (uShape == 2) {
        c.a *= Edge(length(p) - 1.0);
    } else if (uShape == 3) {
        c.a *= Edge(abs(length(p) - 0.85) - 0.15);
    } else if (uShape == 4) {
        float a = clamp(1.0 - length(p), 0.0, 1.0);
        c.a *= a * a * (3.0 - 2.0 * a);
    } else if (uShape == 5) {
        c *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
    }
    if (c.a <= 0.002) discard;
    float fog = clamp((distance(vWorldPos, uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) * uFog.z;
    c.rgb = mix(c.rgb, sqrt(uFogColor), fog);
    fragColor = c;
}
)";

}  // namespace hm::shaders
