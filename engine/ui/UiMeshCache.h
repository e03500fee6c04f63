#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/ui/UiMesh.h"

namespace hm {

// Builds the current World's interface mesh frame after frame, populating again only the
// graphics and world labels whose look changed: each one's quads are copied from the last
// frame's mesh while its key (its kind, its place on the screen, opacity, clip and rectangle,
// its colour, tint and own settings, and for world labels the camera) stays the same. Graphics
// whose quads change by themselves (particles) are populated every frame.
class UiMeshCache {
public:
    const UiMesh& Build();
    const UiMesh& mesh() const { return meshes_[current_]; }
    // Graphics and labels populated since the cache was made; the others were copied.
    uint64_t populated() const { return populated_; }

private:
    struct Part {
        std::string key;
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        Rect opaque;
    };
    // Appends an element's quads for the key in key_: last frame's when it had the same key,
    // else what populate appends to an empty mesh.
    template <class Populate>
    void Add(const void* owner, bool reusable, Populate&& populate);

    UiMesh meshes_[2];
    int current_ = 0;
    std::unordered_map<const void*, Part> parts_, next_;
    UiMesh scratch_;
    std::string key_;
    uint64_t populated_ = 0;
};

}  // namespace hm
