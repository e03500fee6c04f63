#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/RenderPass.h"
#include "engine/ui/UiMesh.h"
#include "engine/ui/UiMeshCache.h"

namespace hm {

// Draws the current World's interface after the 3D pass: world labels (far ones first), then
// every canvas in order, as one batch of quads (rounded rectangles, outlines, soft shadows, radial
// fills, distance-field text and shapes, colour icons), drawn in runs of one shader variant each. Builds its
// mesh on the CPU (in Prepare, before the 3D pass), so BuildMesh works headless; only Draw touches GL. From
// frame to frame only the graphics that changed are populated again (UiMeshCache).
class UiRenderer : public RenderPass {
public:
    static UiRenderer& Instance();
    // Adds the renderer to the overlay passes (once).
    static void Register();

    // The quads of the current World's interface for this frame, every graphic populated anew.
    static void BuildMesh(UiMesh& mesh);

    // Builds this frame's mesh; true when an opaque quad fills the frame.
    bool Prepare(const FrameInfo& frame) override;
    PixelRect OpaqueRect() const override;
    void Draw(const FrameInfo& frame) override;
    void ReleaseGl() override;

    int lastDrawCalls() const { return lastDrawCalls_; }
    size_t lastQuadCount() const { return cache_.mesh().quadCount(); }
    const UiMesh& lastMesh() const { return cache_.mesh(); }
    // Graphics and world labels populated so far; an unchanged frame adds none.
    uint64_t populatedCount() const { return cache_.populated(); }

private:
    UiRenderer();
    ~UiRenderer() override;
    struct Gpu;
    bool EnsureGpu();
    // Binds the shader variant (built on first use) with this frame's uniforms; null if it failed.
    bool UseVariant(int index, const FrameInfo& frame);

    bool SameAsUploaded() const;

    UiMeshCache cache_;
    UiMesh uploaded_;  // what the GL buffers hold
    std::unique_ptr<Gpu> gpu_;
    int lastDrawCalls_ = 0;
};

}  // namespace hm
