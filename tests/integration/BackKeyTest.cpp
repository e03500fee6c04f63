/*
 * Boots the whole game for each test and presses Escape through the input system, to see who takes
 * the key: the loading screen, an advertisement, the topmost panel, the rooms, or the settings
 * when nothing else is open. SetUp finds the three popups the tests watch, and PressBack plays a
 * full press and waits for the fades. The tests first wait for the loading screen to go, except
 * the one about that screen, since the key does nothing under it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "game/boot/GameBootstrap.h"
#include "game/core/GameStateManager.h"
#include "game/presentation/HouseAdNetwork.h"
#include "game/progression/UILevelUp.h"
#include "game/services/AdManager.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UILoading.h"
#include "game/ui/UISetting.h"

namespace hm {
namespace {

constexpr float kFrame = 1.f / 60.f;

// Returns the first match in the order of scenes, roots and children, or null when there is none.
// The argument true asks for inactive objects as well, as a panel may be hidden when it is looked
// for.
template <class T>
T* Find() {
    for (Scene* scene : World::Current().LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            for (T* t : root->GetComponentsInChildren<T>(true)) return t;
    return nullptr;
}

// The back key through the real input path, on the game as it boots.
class BackKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        world = std::make_unique<World>();
        GameOptions options;
        // Saves stay in memory, so each test starts as a first launch and leaves no file behind.
        options.memoryStore = true;
        std::ostringstream errors;
        ASSERT_TRUE(InstallGame(*world, options, errors)) << errors.str();
        world->RunFor(0.5f);
        settings = Find<UISetting>()->popup.Get();
        levelUp = Find<UILevelUp>()->popup.Get();
        loading = Find<UILoading>()->popup.Get();
    }
    void TearDown() override {
        world.reset();
        Input::Reset();
    }
    void PressBack() {
        // The key is down for exactly one step. It must be released again, or the next PressBack
        // would not be a new press.
        Input::InjectKey(Key::Escape, true);
        world->Step(kFrame);
        Input::InjectKey(Key::Escape, false);
        world->RunFor(0.6f);  // past the panels' fades
    }
    // Which of the two panels are shown.
    std::vector<bool> Shown() const { return {settings->IsShown(), levelUp->IsShown()}; }

    std::unique_ptr<World> world;
    BaseUI* settings = nullptr;
    BaseUI* levelUp = nullptr;
    BaseUI* loading = nullptr;
};

TEST_F(BackKeyTest, DoesNothingWhileTheLoadingScreenCoversTheGame) {
    // Half a second after the start the loading screen must still be up, or this test would prove
    // nothing.
    ASSERT_TRUE(loading->IsShown());
    PressBack();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false}));
}

TEST_F(BackKeyTest, ClosesTheTopmostPanelFirstThenOpensTheSettingsWithItsQuit) {
    world->RunUntil([&] { return !loading->IsShown(); }, 10.f, kFrame);
    ASSERT_FALSE(loading->IsShown());
    // The level-up is opened first and the settings after it, yet the level-up closes first below:
    // drawing order decides, not the order of opening.
    levelUp->ShowPopup(false);
    settings->ShowPopup(false);
    world->RunFor(0.6f);
    ASSERT_EQ(Shown(), (std::vector<bool>{true, true}));

    PressBack();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false}))
        << "the level-up, drawn on top, closes through its OK";
    PressBack();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false})) << "then the settings through their cross";
    PressBack();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false})) << "nothing open: the settings ask before quitting";
    PressBack();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false})) << "and back again closes them";
}

TEST_F(BackKeyTest, AnAdvertisementOverTheGameTakesTheKeyBeforeAnyPanel) {
    world->RunUntil([&] { return !loading->IsShown(); }, 10.f, kFrame);
    AdManager* ads = AdManager::Instance.Get();
    auto* house = dynamic_cast<HouseAdNetwork*>(ads->network.Get());
    ASSERT_NE(house, nullptr);
    // With the store in memory this is a first launch, which has the welcome period; the flag is
    // cleared before any advertisement is asked for.
    ads->welcomeUser = false;
    levelUp->ShowPopup(false);
    // Both formats are waited for before the first is shown, so a later failure is about the key
    // and not about an advertisement still loading.
    ASSERT_TRUE(
        world->RunUntil([&] { return house->IsRewardedAdReady(ads->rewardedAdUnitId); }, 5.f, kFrame));
    ASSERT_TRUE(
        world->RunUntil([&] { return house->IsInterstitialReady(ads->interstitialAdUnitId); }, 5.f, kFrame));

    // An interstitial that cannot be closed yet swallows the key.
    ads->ShowInterstitial();
    PressBack();
    EXPECT_EQ(house->showing(), HouseAdNetwork::Format::Interstitial);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true}));
    // The press above used up about 0.62 seconds, which has to be less than this constant for the
    // key to be swallowed. Waiting the full constant on top puts the second press past the limit.
    world->RunFor(HouseAdNetwork::kInterstitialCloseSeconds);
    PressBack();
    EXPECT_EQ(house->showing(), HouseAdNetwork::Format::Nothing);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true}));

    // A rewarded one closes early and pays nothing; the level-up under it stays.
    int paid = 0;
    ads->ShowRewardedAd([&] { ++paid; });
    PressBack();
    // Runs the whole reward time after the early close, so a payment that came late would still be
    // counted.
    world->RunFor(HouseAdNetwork::kRewardSeconds);
    EXPECT_EQ(house->showing(), HouseAdNetwork::Format::Nothing);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true}));
    PressBack();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false}));
}

// In the house's rooms the key leads back out to the farm; on the farm it opens the settings.
TEST_F(BackKeyTest, InTheRoomsLeadsOutToTheFarm) {
    world->RunUntil([&] { return !loading->IsShown(); }, 10.f, kFrame);
    GameStateManager::SceneDecoRoom(nullptr);
    // The state alone is not enough: the key is ignored while the loading screen is still shown.
    ASSERT_TRUE(world->RunUntil(
        [&] { return GameStateManager::CurrentState() == GameState::SceneDecorRoom && !loading->IsShown(); },
        10.f, kFrame));
    PressBack();
    EXPECT_FALSE(settings->IsShown());
    ASSERT_TRUE(world->RunUntil(
        [&] { return GameStateManager::CurrentState() == GameState::SceneFarm && !loading->IsShown(); }, 10.f,
        kFrame));
    PressBack();
    EXPECT_TRUE(settings->IsShown());
}

// Every popup with a red cross closes on the back key as through its cross, and the settings stay
// shut behind it.
TEST_F(BackKeyTest, EveryPopupWithACrossClosesOnTheBackKey) {
    world->RunUntil([&] { return !loading->IsShown(); }, 10.f, kFrame);
    ASSERT_FALSE(loading->IsShown());
    int popups = 0;
    for (Scene* scene : World::Current().LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            for (BaseUI* popup : root->GetComponentsInChildren<BaseUI>(true)) {
                const auto buttons = popup->gameObject()->GetComponentsInChildren<Button>(true);
                // The cross is recognised by the name BtnClose; popups without such a button are
                // passed over.
                if (std::none_of(buttons.begin(), buttons.end(),
                                 [](const Button* b) { return b->gameObject()->name == "BtnClose"; }))
                    continue;
                ++popups;
                popup->ShowPopup(false);
                world->RunFor(0.6f);
                ASSERT_TRUE(popup->IsShown()) << popup->gameObject()->name;
                PressBack();
                EXPECT_FALSE(popup->IsShown()) << popup->gameObject()->name;
                EXPECT_FALSE(settings->IsShown()) << "the back key over " << popup->gameObject()->name;
                // Reached with something still open only after a failed check; closing it keeps
                // one bad popup from spoiling the next.
                if (settings->IsShown()) settings->HidePopup(false);
                if (popup->IsShown()) popup->HidePopup(false);
                world->RunFor(0.6f);
            }
    // Guards against an empty pass: if the buttons were renamed, the loop would check nothing and
    // still succeed.
    EXPECT_GE(popups, 10);
}

}  // namespace
}  // namespace hm
