#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hm {

// RGBA8 pixels, top row first, uploaded to GL on first use (and again after MarkChanged).
class Texture {
public:
    Texture(int width, int height, std::vector<uint8_t> rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Null with a message naming the file when it cannot be read as an image.
    static std::shared_ptr<Texture> Load(const std::string& path, std::string* error = nullptr);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& mutablePixels() { return pixels_; }
    void MarkChanged() { ++version_; }
    uint64_t version() const { return version_; }

    struct Gpu {
        unsigned name = 0;
        uint64_t serial = 0;
        uint64_t version = 0;
    };
    mutable Gpu gpu;

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

}  // namespace hm
