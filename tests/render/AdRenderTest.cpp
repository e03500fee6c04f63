/*
 * Starts the whole game in an offscreen window, puts the house advertisements on show and checks
 * the colours of chosen pixels. The fixture launches the game twice on one data folder and waits
 * each time until the farm is loaded and the banner is up. A test then asks AdManager for an
 * advertisement, lets time run, captures a frame and samples it with At. At reads the pixels of
 * the last capture, so Capture has to come between a change on screen and the samples that check
 * it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/boot/GameBootstrap.h"
#include "game/prefabs/CoreScenes.h"
#include "game/presentation/HouseAdNetwork.h"
#include "game/services/AdManager.h"
#include "tests/render/OffscreenRenderTest.h"

namespace hm {
namespace {

// The house advertisements over the real game on its second launch (no welcome period), drawn
// offscreen and written as ads-*.png.
class AdRenderTest : public test::OffscreenRenderTest {
protected:
    // A skip in the base's SetUp only leaves that function, hence the test for it here. The random
    // number and the process id in the folder's name keep test processes running side by side out
    // of each other's saves.
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        if (IsSkipped()) return;
        dataDir =
            std::filesystem::temp_directory_path() /
            ("hollowmead-ads-" + std::to_string(std::random_device{}()) + "-" + std::to_string(::getpid()));
        Launch();
        Launch();
    }
    // The world goes first, so the game no longer exists when its data folder is deleted.
    void TearDown() override {
        world.reset();
        std::filesystem::remove_all(dataDir);
        OffscreenRenderTest::TearDown();
    }
    // A running world is told to quit before it is replaced, as when a player closes the game; the
    // next one then opens the same data folder.
    void Launch() {
        if (world) world->ApplicationQuit();
        world = std::make_unique<World>();
        GameOptions options;
        options.dataDir = dataDir.string();
        options.lang = "en";
        std::ostringstream errors;
        ASSERT_TRUE(InstallGame(*world, options, errors)) << errors.str();
        ASSERT_TRUE(world->RunUntil(
            [] {
                Scene* farm = World::Current().GetSceneByBuildIndex(CoreScenes::kFarm);
                return farm && farm->isLoaded() && House() && House()->bannerVisible();
            },
            10.f, 1.f / 60.f));
        RunFor(2.f);  // the loading screen fades out
    }
    // Null while there is no AdManager or when its network is of another type. Launch relies on
    // this: it polls from the first frames on, and null counts as not ready yet.
    static HouseAdNetwork* House() {
        AdManager* ads = AdManager::Instance.Get();
        return ads ? dynamic_cast<HouseAdNetwork*>(ads->network.Get()) : nullptr;
    }
    // The colour at a position of the advertisements' canvas (units from its centre).
    glm::vec4 At(glm::vec2 canvasPosition) const {
        const Canvas* canvas = House()->GetComponent<Canvas>();
        const glm::vec2 screen = canvas->CanvasToScreenPoint(canvasPosition);
        const int w = window->drawableWidth(), h = window->drawableHeight();
        // Screen y grows upwards from the bottom while the rows are stored from the top: in a
        // picture 1920 high, y 20 is row 1899. Nothing is clamped, so the position has to lie
        // inside the picture.
        const int row = h - 1 - int(screen.y);
        const uint8_t* p = &pixels[(size_t(row) * size_t(w) + size_t(int(screen.x))) * 4];
        return glm::vec4(p[0], p[1], p[2], p[3]) / 255.f;
    }
    static float Brightness(glm::vec4 c) { return (c.r + c.g + c.b) / 3.f; }

    std::filesystem::path dataDir;
};

TEST_F(AdRenderTest, TheBannerIsABlackStripAlongTheBottomUnderTheFarm) {
    Capture("ads-banner.png");
    // Black at the strip's ends, the advertisement's blue in its middle, the farm above it.
    const glm::vec4 end = At({-525.f, -960.f + 20.f});
    // The canvas's lower edge is at y -960, so this point is 20 units above it, and the one below
    // is 75 above it.
    EXPECT_LT(Brightness(end), 0.05f);
    const glm::vec4 middle = At({-300.f, -960.f + 75.f});
    EXPECT_GT(middle.b, middle.r + 0.1f);
    EXPECT_GT(Brightness(At({-525.f, -960.f + HouseAdNetwork::kBannerHeight + 30.f})), 0.2f);
}

TEST_F(AdRenderTest, TheRewardedCardCoversTheGameAndCountsDown) {
    const glm::vec2 corner{-525.f, 900.f};
    Capture("ads-before-rewarded.png");
    const float before = Brightness(At(corner));
    // Guards the comparison below, which needs light to lose. The limit there is a fifth of this
    // value plus 0.03, at most 0.15: 0.4 before allows 0.11, while 0.8 would give 0.19 and is held
    // to 0.15.
    ASSERT_GT(before, 0.3f) << "the farm's corner is too dark to see it darkened";
    AdManager::Instance->ShowRewardedAd([] {});
    RunFor(1.2f);
    ASSERT_EQ(House()->showing(), HouseAdNetwork::Format::Rewarded);
    Capture("ads-rewarded.png");
    // The farm behind is darkened to a fraction of its light, the card is deep blue.
    EXPECT_LT(Brightness(At(corner)), std::min(0.2f * before + 0.03f, 0.15f));
    const glm::vec4 card = At({-410.f, 250.f});
    EXPECT_GT(card.b, card.r + 0.15f);
    EXPECT_EQ(House()->cardCountdown->text, "Reward in 4");
}

TEST_F(AdRenderTest, AnInterstitialShowsItsCrossOnlyOnceItCanClose) {
    AdManager::Instance->ShowInterstitial();
    RunFor(1.2f);
    ASSERT_EQ(House()->showing(), HouseAdNetwork::Format::Interstitial);
    Capture("ads-interstitial.png");
    const auto* cross = dynamic_cast<const RectTransform*>(House()->btnClose->transform());
    // Corners 0 and 2 lie diagonally opposite, so their mean is the middle of the button; the
    // sample is moved 38 units up from there to miss the cross itself.
    const auto corners = cross->GetWorldCorners();
    // Beside the white cross, on the round button's red.
    const glm::vec2 centre =
        House()->GetComponent<Canvas>()->ScreenToCanvasPosition(glm::vec2(corners[0] + corners[2]) * 0.5f) +
        glm::vec2(0.f, 38.f);
    const glm::vec4 before = At(centre);
    EXPECT_LT(before.r, before.b + 0.1f) << "no red cross yet";
    // The full closing time runs on top of the 1.2 seconds already shown, so the second sample is
    // taken well past the moment of change.
    RunFor(HouseAdNetwork::kInterstitialCloseSeconds);
    Capture("ads-interstitial-closable.png");
    const glm::vec4 after = At(centre);
    EXPECT_GT(after.r, after.b + 0.3f) << "the red cross";
    EXPECT_FALSE(House()->cardCountdown->gameObject()->activeInHierarchy()) << "nothing left to count";
}

TEST_F(AdRenderTest, TheBreakPromptOffersAVideo) {
    AdManager::Instance->uiNeedBreak->Show();
    RunFor(1.f);
    Capture("ads-need-break.png");
    // The cream panel in the middle over the dimmed farm, above the banner.
    const glm::vec4 panel = At({-380.f, 0.f});
    EXPECT_GT(Brightness(panel), 0.85f);
    EXPECT_LT(Brightness(At({-525.f, 900.f})), 0.5f);
}

}  // namespace
}  // namespace hm
