/*
 * Rewrites the canvas scaler's reference resolution and match whenever the screen size differs
 * from the one last applied. Awake must run first: it saves the authored values that Apply then
 * overwrites on the scaler. Apply works from that saved copy, so repeated resizes do not pile one
 * stretch on another.
 */
#include "game/presentation/CanvasReferenceScaler.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace hm {

void CanvasReferenceScaler::Awake() {
    if (!cs) cs = GetComponent<CanvasScaler>();
    if (const CanvasScaler* scaler = cs.Get()) {
        reference_ = scaler->referenceResolution;
        match_ = scaler->matchWidthOrHeight;
    }
}

void CanvasReferenceScaler::Start() {
    if (const Canvas* canvas = GetComponent<Canvas>()) Apply(canvas->screenSize());
}

void CanvasReferenceScaler::Update() {
    if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->screenSize() != applied_)
        Apply(canvas->screenSize());
}

void CanvasReferenceScaler::Apply(glm::vec2 screen) {
    CanvasScaler* scaler = cs.Get();
    if (!scaler || screen.x <= 0.f || screen.y <= 0.f) return;
    applied_ = screen;
    // With a 1080 by 1920 reference, a 1080 by 2400 screen gives 2.22 and a 1080 by 2400
    // reference; 1600 by 1200 gives 0.75 and keeps 1080 by 1920.
    const float r = screen.y / screen.x;
    if (double(r) >= kTallRatio) {
        scaler->referenceResolution = {reference_.x, reference_.x * r};
        scaler->matchWidthOrHeight = match_;
    } else {
        scaler->referenceResolution = reference_;
        scaler->matchWidthOrHeight = 1.f;
    }
    if (Canvas* canvas = GetComponent<Canvas>()) canvas->UpdateLayout();
}

glm::vec2 CanvasReferenceScaler::GetScreenReferenceResolution() const {
    const CanvasScaler* scaler = cs.Get();
    return scaler ? scaler->referenceResolution : reference_;
}

}  // namespace hm
