#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/packing.hpp>
#include <glm/packing.hpp>

namespace hm {

// A unit normal in 10:10:10:2 signed normalised bits (x lowest), as the GL reads
// GL_INT_2_10_10_10_REV: a steps of 1/511 a component, finer than flat-shaded faces show.
struct PackedNormal {
    uint32_t bits = 511u << 10;  // straight up

    PackedNormal() = default;
    PackedNormal(const glm::vec3& n) : bits(glm::packSnorm3x10_1x2(glm::vec4(n, 0.f))) {}
    operator glm::vec3() const { return glm::vec3(glm::unpackSnorm3x10_1x2(bits)); }
    friend bool operator==(PackedNormal, PackedNormal) = default;
};

// An RGBA colour in four bytes (red lowest), each channel clamped to 0..1.
struct PackedColor {
    uint32_t bits = 0xFFFFFFFFu;  // opaque white

    PackedColor() = default;
    PackedColor(const glm::vec4& c) : bits(glm::packUnorm4x8(c)) {}
    operator glm::vec4() const { return glm::unpackUnorm4x8(bits); }
    friend bool operator==(PackedColor, PackedColor) = default;
};

// Texture coordinates as two half floats (u lowest).
struct PackedUv {
    uint32_t bits = 0;

    PackedUv() = default;
    PackedUv(const glm::vec2& uv) : bits(glm::packHalf2x16(uv)) {}
    operator glm::vec2() const { return glm::unpackHalf2x16(bits); }
    friend bool operator==(PackedUv, PackedUv) = default;
};

// One corner of a lit mesh, 24 bytes: the farm's woods and fields hold hundreds of thousands of
// them, once on the CPU and once in the driver.
struct Vertex {
    glm::vec3 position{0.f};
    PackedNormal normal;
    PackedColor color;
    PackedUv uv;
};
static_assert(sizeof(Vertex) == 24);

}  // namespace hm
