#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/boot/GameBootstrap.h"
#include "game/bot/BotHands.h"
#include "game/core/UIController.h"
#include "game/rewards/UIBundle.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIOder.h"

namespace hm {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.f / 60.f;

bool Under(const Button* button, const Component* panel) {
    for (const GameObject* o = button ? button->gameObject() : nullptr; o; o = o->parentObject())
        if (o == panel->gameObject()) return true;
    return false;
}

// Two popups open at once, the special offer over the order board (as a level-up brings it while
// the board is open): the bot's finger reaches only the offer's cross, so that is the one it
// closes first, and the board's after it. Closing the board's first would tap the offer's backdrop
// and leave both open, the farmer held for good.
TEST(BotHandsTest, APopupUnderAnotherIsClosedAfterIt) {
    const fs::path scratch =
        fs::temp_directory_path() /
        ("hollowmead-hands-" + std::to_string(std::random_device{}()) + "-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    {
        auto store = KeyValueStore::Open(scratch);
        store->SetInt("IdMissionCurrent", 9);
        store->SetInt("LevelCurrent", 10);
        store->Save();
    }
    Input::Reset();
    {
        auto world = std::make_unique<World>();
        GameOptions options;
        options.dataDir = scratch.string();
        options.contentDir = HM_CONTENT_DIR;
        std::ostringstream errors;
        ASSERT_TRUE(InstallGame(*world, options, errors)) << errors.str();
        const auto loaded = [] {
            const UILoading* loading = BotHands::FirstInLoadedScenes<UILoading>();
            return BotHands::Farmer() && EventSystem::current() && UIController::instance &&
                   !(loading && loading->popup && loading->popup->IsShown());
        };
        ASSERT_TRUE(world->RunUntil(loaded, 30.f, kFrame));

        UIOder* board = UIController::instance->UIOder.Get();
        UIBundle* offer = BotHands::FirstInLoadedScenes<UIBundle>();
        ASSERT_TRUE(board && board->popup && offer && offer->popup);
        board->popup->ShowPopup(false);
        offer->OnBundle(0);
        world->RunFor(1.f, kFrame);

        BotHands hands;
        Button* first = hands.PopupCloseButton();
        EXPECT_TRUE(Under(first, offer)) << (first ? first->gameObject()->name : "no close button");
        ASSERT_TRUE(first && hands.Tap(first));
        // The finger's press and release, a frame each, then the popup's fade.
        while (hands.Flush()) world->Step(kFrame);
        world->RunFor(1.f, kFrame);
        EXPECT_FALSE(offer->popup->IsShown());

        Button* second = hands.PopupCloseButton();
        EXPECT_TRUE(Under(second, board)) << (second ? second->gameObject()->name : "no close button");
        world->ApplicationQuit();
    }
    Input::Reset();
    fs::remove_all(scratch);
}

}  // namespace
}  // namespace hm
