#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Vertex.h"

namespace hm {

// Triangles in the object's local space, with per-vertex colour. The CPU copy is the truth; the
// renderer uploads it when first drawn and again after MarkChanged. Meshes are shared through
// shared_ptr (one crop mesh for every field cell).
class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    // Call after editing vertices or indices: refreshes the bounds and re-uploads on next draw.
    void MarkChanged();
    glm::vec3 boundsMin() const { return boundsMin_; }
    glm::vec3 boundsMax() const { return boundsMax_; }
    uint64_t version() const { return version_; }

    // GL names owned by this mesh in the context numbered serial (see Renderer::ContextSerial).
    struct Gpu {
        unsigned vao = 0, vbo = 0, ibo = 0;
        uint64_t serial = 0;
        uint64_t version = 0;
        int indexCount = 0;
    };
    mutable Gpu gpu;

private:
    glm::vec3 boundsMin_{0.f};
    glm::vec3 boundsMax_{0.f};
    uint64_t version_ = 0;
};

}  // namespace hm
