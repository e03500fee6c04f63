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
    // width * height * channels bytes, row after row.
    const uint8_t* pixels() const { return pixels_.get(); }
    // Rows from the first that hold anything: regions fill the atlas from row 0 up, so the rest
    // is still blank and need not be uploaded.
    int usedRows() const { return usedRows_; }
    // Increments whenever pixels change; the renderer re-uploads when it differs from its copy.
    uint64_t version() const { return version_; }

private:
    struct Packer;
    int width_;
    int height_;
    int channels_;
    int padding_;
    // Zeroed by the system on first touch (calloc of a large block): a mostly empty atlas costs
    // only the pages of the rows in use, not its whole size.
    struct Free {
        void operator()(uint8_t* p) const;
    };
    std::unique_ptr<uint8_t[], Free> pixels_;
    std::unique_ptr<Packer> packer_;
    int usedRows_ = 0;
    uint64_t version_ = 1;
};

}  // namespace hm
