#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/boot/GameBootstrap.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/MessageUIAction.h"
#include "game/prefabs/CoreScenes.h"
#include "game/presentation/HouseAdNetwork.h"
#include "game/services/AdManager.h"

using namespace hm;

namespace {

// The game as a player starts it, twice, headless on the desktop window's size. Only the first
// launch has the welcome period (the boot code has counted the launch before the service reads
// the count); on the second the banner is up and nothing a finger can press sits under it.
TEST(AdLayoutTest, NoControlOfTheGameLiesUnderTheBanner) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("hollowmead-layout-" + std::to_string(std::random_device{}()) + "-" + std::to_string(::getpid()));
    Screen::Set(540, 960);
    for (int launch = 0; launch < 2; ++launch) {
        World world;
        GameOptions options;
        options.dataDir = dir.string();
        std::ostringstream errors;
        ASSERT_TRUE(InstallGame(world, options, errors)) << errors.str();
        ASSERT_TRUE(world.RunUntil(
            [] {
                Scene* farm = World::Current().GetSceneByBuildIndex(CoreScenes::kFarm);
                const AdManager* ads = AdManager::Instance.Get();
                const auto* house = ads ? dynamic_cast<const HouseAdNetwork*>(ads->network.Get()) : nullptr;
                return farm && farm->isLoaded() && house && house->bannerVisible();
            },
            10.f));
        world.RunFor(2.f);
        EXPECT_EQ(AdManager::Instance->welcomeUser, launch == 0);
        if (launch == 0) {
            world.ApplicationQuit();
            continue;
        }
        // The action panel at its fullest: two buttons side by side.
        for (const AllActionPlayer kind : {AllActionPlayer::Water, AllActionPlayer::HarvestAds}) {
            MessageUIAction button;
            button.isShow = true;
            button.actionPlayer = kind;
            button.action = [] {};
            Observer::EventDispatcherExtension::PostEvent<EventID::OnShowUIAction>(nullptr, button);
        }
        world.RunFor(1.f);

        const auto* house = dynamic_cast<const HouseAdNetwork*>(AdManager::Instance->network.Get());
        const auto* strip = dynamic_cast<const RectTransform*>(house->banner->transform());
        const float bannerTop = strip->GetWorldCorners()[1].y;
        EXPECT_GT(bannerTop, 960.f * 0.05f);
        int checked = 0;
        for (Scene* scene : world.LoadedScenes())
            for (GameObject* root : scene->GetRootGameObjects())
                for (const Graphic* g : root->GetComponentsInChildren<Graphic>()) {
                    if (!g->raycastTarget || g->GetComponentInParent<HouseAdNetwork>()) continue;
                    if (!CanvasGroup::Evaluate(g->gameObject()).blocksRaycasts) continue;
                    const auto corners = g->rectTransform()->GetWorldCorners();
                    ++checked;
                    EXPECT_GE(corners[0].y, bannerTop)
                        << g->gameObject()->name << " reaches down to " << corners[0].y;
                }
        EXPECT_GE(checked, 8);  // the HUD's buttons and the two of the action panel
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
