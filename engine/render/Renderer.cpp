#include "engine/render/Renderer.h"

#include <stb/stb_image_write.h>

#include "engine/render/Gl.h"
#include "engine/render/RenderPassList.h"

namespace hm {
namespace {
Renderer* current = nullptr;
uint64_t contextSerial = 0;
}  // namespace

struct Renderer::Impl {
    bool isEs = false;
};

Renderer::Renderer(bool isEs) : impl_(std::make_unique<Impl>()) {
    impl_->isEs = isEs;
    ++contextSerial;
    current = this;
}

Renderer::~Renderer() {
    for (auto& e : RenderPassList::Entries()) e.pass->ReleaseGl();
    if (current == this) current = nullptr;
}

Renderer* Renderer::Current() {
    return current;
}
uint64_t Renderer::ContextSerial() {
    return contextSerial;
}

void Renderer::Render(const FrameInfo& frame) {
    glViewport(0, 0, frame.width, frame.height);
    glClearColor(0.62f, 0.80f, 0.93f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (auto& e : RenderPassList::Entries()) e.pass->Draw(frame);
}

std::vector<uint8_t> Renderer::ReadPixels(int width, int height) const {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom up.
    size_t row = size_t(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + long(y * row), rgba.begin() + long((y + 1) * row),
                         rgba.begin() + long((height - 1 - y) * row));
    return rgba;
}

bool Renderer::SavePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                       std::string* error) {
    if (rgba.size() < size_t(width) * size_t(height) * 4 ||
        !stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        if (error) *error = "could not write " + path;
        return false;
    }
    return true;
}

}  // namespace hm
