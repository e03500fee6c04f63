#pragma once

namespace hm {

// What a pass learns about the frame it draws into.
struct FrameInfo {
    int width = 0;  // drawable size in pixels
    int height = 0;
    float dpiScale = 1.f;
};

// A rectangle of the drawable in whole pixels, from its bottom left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
};

// Drawing that follows the 3D scene (the interface, debug overlays). Passes are registered
// process-wide, so a module can register before any window exists; every Renderer draws them in
// order after its 3D pass, into the default framebuffer with the viewport on the whole drawable,
// depth test, culling and scissor off, blending on (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) and no vertex
// array bound. A pass may change any state; the renderer sets its own again each frame.
class RenderPass {
public:
    virtual ~RenderPass() = default;
    // Called before the 3D pass with the frame's state final. True when what Draw will draw
    // hides the whole frame (an opaque screen over everything): the renderer then skips the 3D
    // pass, which nobody would see.
    virtual bool Prepare(const FrameInfo& /*frame*/) { return false; }
    // After Prepare: a rectangle Draw will paint opaquely, so the 3D pass leaves it unshaded;
    // empty for none.
    virtual PixelRect OpaqueRect() const { return {}; }
    // Called with the GL context current.
    virtual void Draw(const FrameInfo& frame) = 0;
    // The GL context is about to be destroyed: free GL objects; Draw may come again with a new one.
    virtual void ReleaseGl() {}

    // Lower orders draw first.
    static void Add(RenderPass* pass, int order = 0);
    static void Remove(RenderPass* pass);
};

}  // namespace hm
