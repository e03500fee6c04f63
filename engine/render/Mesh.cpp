#include "engine/render/Mesh.h"

#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"

namespace hm {

Mesh::~Mesh() {
    // GL names die with their context; free them only while that context still draws.
    if (gpu.serial != 0 && gpu.serial == Renderer::ContextSerial() && Renderer::Current()) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
    }
}

void Mesh::MarkChanged() {
    ++version_;
    if (vertices.empty()) {
        boundsMin_ = boundsMax_ = glm::vec3(0.f);
        return;
    }
    boundsMin_ = boundsMax_ = vertices[0].position;
    for (const Vertex& v : vertices) {
        boundsMin_ = glm::min(boundsMin_, v.position);
        boundsMax_ = glm::max(boundsMax_, v.position);
    }
}

}  // namespace hm
