/*
 * Owns an image's pixels on the CPU, loads them through stb_image as four channels whatever the
 * source has, and releases the GL copy along with them.
 */
#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"

namespace hm {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
    // Short data is padded with zeros and long data cut, so the buffer matches the stated size.
    pixels_.resize(size_t(width_) * size_t(height_) * 4);
}

Texture::~Texture() {
    // A name from an earlier context died with it, and the same number may now belong to another
    // texture.
    if (gpu.serial != 0 && gpu.serial == Renderer::ContextSerial() && Renderer::Current())
        glDeleteTextures(1, &gpu.name);
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        if (error) *error = path + ": not a readable image (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    std::vector<uint8_t> rgba(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, std::move(rgba));
}

}  // namespace hm
