#pragma once

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/boot/GameBootstrap.h"
#include "game/prefabs/CoreScenes.h"
#include "tests/render/OffscreenRenderTest.h"

namespace hm::test {

// The whole game on a fresh in-memory save, past the loading screen with the HUD shown: the farm
// as a new player first sees it, ready to draw.
class FarmRenderTest : public OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        if (IsSkipped()) return;
        GameOptions options;
        options.memoryStore = true;
        options.lang = "en";
        std::ostringstream errors;
        ASSERT_TRUE(InstallGame(*world, options, errors)) << errors.str();
        RunFor(8.f);
        Scene* farm = world->GetSceneByBuildIndex(CoreScenes::kFarm);
        ASSERT_TRUE(farm && farm->isLoaded());
        camera = Camera::main();
        ASSERT_NE(camera, nullptr);
    }

    Camera* camera = nullptr;
};

}  // namespace hm::test
