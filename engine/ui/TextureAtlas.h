#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace hm {

// A CPU-side texture that hands out rectangles (skyline packing) and remembers what changed
// since the GPU copy was last refreshed. One channel (distance fields of glyphs and shapes) or
// four (premultiplied RGBA icons).
class TextureAtlas {
public:
    struct Region {
        glm::ivec2 position{0};
        glm::ivec2 size{0};
    };

    TextureAtlas(int width, int height, int channels, int padding);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // A free rectangle of the given size (the padding around it stays clear), or nothing when full.
    std::optional<Region> Allocate(int width, int height);
    // Copies rows of pixels (channels bytes each) into a region returned by Allocate.
    void Write(const Region& region, const uint8_t* pixels, int sourcePitch);

    // Texture coordinates of a region: (u0, v0, u1, v1), v0 at the region's first row.
    glm::vec4 UvRect(const Region& region) const;

    int width() const { return width_; }
    int height() const { return height_; }
    int channels() const { return channels_; }
    // width * usedRows() * channels bytes, row after row: the rows below are blank.
    const uint8_t* pixels() const { return pixels_.data(); }
    // Rows from the first that hold anything: regions fill the atlas from row 0 up, so the rest
    // is still blank, need not be uploaded and is not held.
    int usedRows() const { return usedRows_; }
    // What the pixels hold in memory.
    size_t heldBytes() const { return pixels_.capacity(); }
    // Increments whenever pixels change; the renderer re-uploads when it differs from its copy.
    uint64_t version() const { return version_; }

private:
    struct Packer;
    int width_;
    int height_;
    int channels_;
    int padding_;
    // The used rows only, grown as regions reach further down: a mostly empty atlas costs the
    // rows in use, not its whole size.
    std::vector<uint8_t> pixels_;
    std::unique_ptr<Packer> packer_;
    int usedRows_ = 0;
    uint64_t version_ = 1;
};

}  // namespace hm
