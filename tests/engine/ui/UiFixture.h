#pragma once

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "tests/support/PointerTest.h"

namespace hm::test {

// A world with a portrait 540 × 960 screen (half the reference resolution, so one canvas unit
// is half a pixel) and fresh input.
class UiTest : public PointerTest {
protected:
    void SetUp() override {
        Screen::Set(540, 960);
        Input::Reset();
    }
    void TearDown() override { Input::Reset(); }

    Canvas* MakeCanvas(int order = 0) { return UiFactory::CreateCanvas("Canvas", order); }

    // The screen point of a canvas position measured from the canvas centre.
    static glm::vec2 Px(glm::vec2 canvasFromCentre) {
        return glm::vec2(270.f, 480.f) + canvasFromCentre * 0.5f;
    }
};

}  // namespace hm::test
