/*
 * Packs rectangles into a CPU pixel buffer that holds only the rows in use. Allocate reserves
 * space and grows the buffer, Write then copies pixels into the returned region and raises the
 * version, and UvRect turns a region into texture coordinates.
 */
#include "engine/ui/TextureAtlas.h"

#include <algorithm>
#include <cstring>

#include <stb/stb_rect_pack.h>

namespace hm {

struct TextureAtlas::Packer {
    stbrp_context context;
    std::vector<stbrp_node> nodes;
};

TextureAtlas::TextureAtlas(int width, int height, int channels, int padding)
    : width_(width),
      height_(height),
      channels_(channels),
      padding_(padding),
      packer_(std::make_unique<Packer>()) {
    // One node per column lets stb_rect_pack work with exact widths. The context keeps pointers
    // into this array, so it must not be resized afterwards.
    packer_->nodes.resize(size_t(width));
    stbrp_init_target(&packer_->context, width, height, packer_->nodes.data(), int(packer_->nodes.size()));
}

TextureAtlas::~TextureAtlas() = default;

std::optional<TextureAtlas::Region> TextureAtlas::Allocate(int width, int height) {
    // Empty requests succeed without taking space, so nullopt always means that the rectangle did
    // not fit.
    if (width <= 0 || height <= 0) return Region{{0, 0}, {0, 0}};
    stbrp_rect rect{};
    rect.w = width + 2 * padding_;
    rect.h = height + 2 * padding_;
    if (rect.w > width_ || rect.h > height_) return std::nullopt;
    stbrp_pack_rects(&packer_->context, &rect, 1);
    if (!rect.was_packed) return std::nullopt;
    usedRows_ = std::max(usedRows_, std::min(height_, rect.y + rect.h));
    // The row stride is fixed, so growing adds zeroed rows without shifting existing ones, but it
    // can invalidate an earlier pixels() pointer.
    pixels_.resize(size_t(usedRows_) * size_t(width_) * size_t(channels_));
    return Region{{rect.x + padding_, rect.y + padding_}, {width, height}};
}

void TextureAtlas::Write(const Region& region, const uint8_t* pixels, int sourcePitch) {
    const size_t rowBytes = size_t(region.size.x) * size_t(channels_);
    for (int y = 0; y < region.size.y; ++y) {
        uint8_t* dst =
            pixels_.data() +
            (size_t(region.position.y + y) * size_t(width_) + size_t(region.position.x)) * size_t(channels_);
        std::memcpy(dst, pixels + size_t(y) * size_t(sourcePitch), rowBytes);
    }
    ++version_;
}

glm::vec4 TextureAtlas::UvRect(const Region& region) const {
    return {float(region.position.x) / float(width_), float(region.position.y) / float(height_),
            float(region.position.x + region.size.x) / float(width_),
            float(region.position.y + region.size.y) / float(height_)};
}

}  // namespace hm
