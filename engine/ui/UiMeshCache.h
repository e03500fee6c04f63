#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/UiMesh.h"

namespace hm {

// Builds the current World's interface mesh frame after frame, populating again only the
// graphics and world labels whose look changed: each one's quads are copied from the last
// frame's mesh while its key (its kind, its place on the screen, opacity, clip and rectangle,
// its colour, tint and own settings, and for world labels the camera) stays the same. Graphics
// whose quads change by themselves (particles) are populated every frame. A frame in which
// everything is as it was keeps the last mesh as it is.
class UiMeshCache {
public:
    const UiMesh& Build();
    const UiMesh& mesh() const { return meshes_[current_]; }
    // Graphics and labels populated since the cache was made; the others were copied.
    uint64_t populated() const { return populated_; }

private:
    struct Part {
        const void* owner = nullptr;
        std::string key;
        uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        Rect opaque;
    };
    // Appends an element's quads for the key in key_: last frame's when it had the same key,
    // else what populate appends to an empty mesh.
    template <class Populate>
    void Add(const void* owner, bool reusable, Populate&& populate);
    // Last frame's part of owner, or null.
    Part* Find(const void* owner);
    // Ends the run of parts that stand where they stood last frame: they are copied into the
    // new mesh, which takes over from there.
    void Diverge();

    UiMesh meshes_[2];
    int current_ = 0;
    // Last frame's parts and this frame's, in drawing order.
    std::vector<Part> parts_, next_;
    std::unordered_map<const void*, size_t> index_;  // into parts_, made when the order changed
    bool indexed_ = false;
    size_t cursor_ = 0;  // where in parts_ the next element is looked for first
    bool same_ = true;   // every part so far stands as it did last frame
    Rect sameOpaque_;    // the largest opaque quad of those parts
    UiMesh scratch_;
    std::string key_;
    uint64_t populated_ = 0;
};

}  // namespace hm
