/*
 * Draws the game's panels over a flat green canvas and compares chosen points with the colours of
 * the interface style. A test builds a panel from its prefab, steps the world once so that it has
 * started, then drives it by events or direct calls, waits for its animation and captures.
 * AtElement finds an element's centre and hands it to At, which reads the last picture, so Capture
 * must come before both. Saved preferences and the language are set before the panel that shows
 * them is built.
 */
#include <gtest/gtest.h>

#include "tests/render/OffscreenRenderTest.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/data/GameDataLoader.h"
#include "game/prefabs/ui/ActionPanelPrefab.h"
#include "game/prefabs/ui/LoadingScreenPrefab.h"
#include "game/prefabs/ui/SettingsPanelPrefab.h"
#include "game/prefabs/ui/UiPrefabs.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/NotiManager.h"
#include "game/ui/UIAction.h"
#include "game/ui/UILoading.h"
#include "game/ui/UISetting.h"

namespace hm {
namespace {

using Observer::EventDispatcherExtension;

// The panels drawn through SDL's offscreen driver on the desktop window's size, written as PNGs
// beside the test (interface-*.png) and checked pixel by pixel where the look is fixed.
class InterfaceRenderTest : public test::OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        if (IsSkipped()) return;
        // Made before the canvas and the panels, since the tests reach several panels only through
        // events.
        bus = GameObject::Create(Observer::EventDispatcher::kObjectName)
                  ->AddComponent<Observer::EventDispatcher>();
        canvas = UiFactory::CreateCanvas("Canvas");
        // The farm under the interface, as a flat meadow.
        Image* meadow = UiFactory::CreateImage("Meadow", canvas->transform(), {0.5f, 0.5f}, {0.f, 0.f},
                                               {0.f, 0.f}, glm::vec4(0.49f, 0.74f, 0.36f, 1.f));
        // Stretching makes the image fill the canvas despite the zero size it was created with. As
        // the canvas's first child it lies beneath the panels built later.
        meadow->rectTransform()->Stretch();
        meadow->raycastTarget = false;
    }

    // Without a parent the prefab goes under the canvas, which exists only once SetUp has run to
    // its end.
    GameObject* Build(PrefabBuilder builder, Transform* parent = nullptr) {
        return Template("test", std::move(builder)).Instantiate(parent ? parent : canvas->transform());
    }

    // Hides the base method to add the prefix and extension: "vi" is written as interface-vi.png.
    void Capture(const std::string& name) { OffscreenRenderTest::Capture("interface-" + name + ".png"); }
    // The colour at a canvas position (canvas units from the centre of the 1080 × 1920 canvas).
    glm::vec4 At(glm::vec2 canvasPosition) const {
        const glm::vec2 screen = canvas->CanvasToScreenPoint(canvasPosition);
        const int w = window->drawableWidth(), h = window->drawableHeight();
        // Rows run from the top while screen y runs from the bottom. Neither value is clamped, so
        // the position has to lie on the screen: for the full canvas within 540 units of the
        // centre sideways and 960 up or down.
        const int x = int(screen.x), row = h - 1 - int(screen.y);
        const uint8_t* p = &pixels[(size_t(row) * size_t(w) + size_t(x)) * 4];
        return glm::vec4(p[0], p[1], p[2], p[3]) / 255.f;
    }
    // The colour at the centre of an element, moved by offset canvas units.
    glm::vec4 AtElement(const Component* element, glm::vec2 offset = glm::vec2(0.f)) const {
        // Corners 0 and 2 are opposite, so their average is the centre wherever the pivot sits.
        // The element must have a RectTransform, as the cast's result is used unchecked.
        const auto corners = dynamic_cast<const RectTransform*>(element->transform())->GetWorldCorners();
        const glm::vec2 screen = glm::vec2(corners[0] + corners[2]) * 0.5f;
        // The offset is added after going back to canvas units, so the same numbers hold at
        // whatever size the window is drawn.
        return At(canvas->ScreenToCanvasPosition(screen) + offset);
    }
    static void ExpectNear(glm::vec4 actual, glm::vec4 expected, float tolerance, const char* what) {
        // Alpha is left out of the comparison. The check is not fatal, so one run reports all the
        // channels that are off; a tolerance of 0.06 is about 15 steps of 255.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(actual[i], expected[i], tolerance) << what << ": channel " << i << " of (" << actual.r
                                                           << ", " << actual.g << ", " << actual.b << ")";
    }

    std::unique_ptr<KeyValueStore> store = KeyValueStore::OpenInMemory();
    Observer::EventDispatcher* bus = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(InterfaceRenderTest, LoadingScreenHalfway) {
    UILoading* loading = Build(&LoadingScreenPrefab::Build)->GetComponent<UILoading>();
    world->Step(1.f / 60.f);
    EventDispatcherExtension::PostEvent<EventID::OnShowLoading>(nullptr, MessageUILoading{.isShow = true});
    RunFor(1.7f);
    // Pins the progress before pixels are read. At 51% the fill ends just right of the middle,
    // which leaves 300 units left of it green and 300 right of it dark.
    ASSERT_EQ(loading->txtProgress->text, "51%");
    Capture("loading");

    // Sky at the top left, the cream badge of the logo, the green fill left of the bar's middle
    // and the dark track right of it.
    ExpectNear(At({-480.f, 900.f}), glm::vec4(0.55f, 0.81f, 0.96f, 1.f), 0.05f, "sky");
    ExpectNear(AtElement(loading->logo.Get(), {0.f, -180.f}), UiStyle::kCream, 0.06f, "logo badge");
    const Image* fill = loading->imgFill.Get();
    ExpectNear(AtElement(fill, {-300.f, -20.f}), UiStyle::kGreen, 0.06f, "filled bar");
    // The factor 0.8 darkens the outline colour to the track's shade. It scales alpha too, which
    // ExpectNear does not look at.
    ExpectNear(AtElement(fill, {300.f, -20.f}), UiStyle::kCreamOutline * 0.8f, 0.06f, "empty bar");
}

TEST_F(InterfaceRenderTest, SettingsPanel) {
    // Saved before the panel is built, so its switch comes up off. Sound is not written, so the
    // check below relies on its default being on.
    PlayerPrefSave::SetMusic(0.f);
    UISetting* settings = Build(&SettingsPanelPrefab::Build)->GetComponent<UISetting>();
    world->Step(1.f / 60.f);
    settings->ShowUI();
    // Gives the popup time to finish opening, as the offsets below hold only for the panel at
    // rest.
    RunFor(1.f);
    Capture("settings");

    const Transform* panel = settings->transform()->Find("Panel");
    ASSERT_NE(panel, nullptr);
    ExpectNear(AtElement(panel, {-400.f, -200.f}), UiStyle::kCream, 0.06f, "panel");
    // Music is off (grey), sound on (green): the middle of each track, between the knob and the word.
    ExpectNear(AtElement(settings->btnMusic.Get(), {-10.f, 30.f}), glm::vec4(0.66f, 0.62f, 0.56f, 1.f), 0.06f,
               "music switch off");
    // The offset is the mirror of the music one, 10 instead of -10, because the knob sits at the
    // other end when a switch is on.
    ExpectNear(AtElement(settings->btnSound.Get(), {10.f, 30.f}), UiStyle::kGreen, 0.06f, "sound switch on");
    ExpectNear(AtElement(settings->btnQuit.Get(), {0.f, 50.f}), UiStyle::kRed, 0.08f, "quit button");
}

TEST_F(InterfaceRenderTest, ActionPanelPairs) {
    UIAction* panel = Build(&ActionPanelPrefab::Build)->GetComponent<UIAction>();
    world->Step(1.f / 60.f);
    // Sends one request to show a button. In both groups below the first post passes true for one
    // and the rest pass false, which starts a new set and then adds to it; the water button has to
    // be still there after the advertisement is posted.
    auto post = [](AllActionPlayer action, bool one, std::string icon, int product, int count) {
        MessageUIAction m;
        m.isShow = true;
        m.isShowOne = one;
        m.actionPlayer = action;
        m.icon = std::move(icon);
        m.idProduct = product;
        m.count = count;
        EventDispatcherExtension::PostEvent<EventID::OnShowUIAction>(nullptr, m);
    };
    post(AllActionPlayer::Water, true, "", 0, 3);
    post(AllActionPlayer::HarvestAds, false, "", 0, 0);
    RunFor(0.5f);
    Capture("action-water");
    // Buttons sit at fixed places in the list: 1 for water, 7 for the harvest advertisement, 3 for
    // feeding and 10 for the fruit advertisement used further down. Reordering the list breaks
    // these lookups.
    Button* water = panel->listBtnAction[1].Get();
    Button* ad = panel->listBtnAction[7].Get();
    ExpectNear(AtElement(water, {-80.f, 0.f}), glm::vec4(0.29f, 0.64f, 0.93f, 1.f), 0.06f, "water button");
    ExpectNear(AtElement(ad, {-80.f, 0.f}), glm::vec4(0.62f, 0.43f, 0.87f, 1.f), 0.06f,
               "advertisement button");

    // Two of product 4 are held while the feed message carries a count of 3, so the button is
    // drawn with less in store than that count.
    PlayerPrefSave::ChangeTotalProduct(4, 2);
    post(AllActionPlayer::AnimalEat, true, "1F33D", 4, 3);
    post(AllActionPlayer::AnimalHarvest, false, "1F95A", 0, 0);
    post(AllActionPlayer::ReduceTimeAnimalGem, false, "1F95A", 0, 12);
    RunFor(0.5f);
    Capture("action-pen");
    // Only the feed button's colour is checked; the other two of this group are left to the
    // picture.
    ExpectNear(AtElement(panel->listBtnAction[3].Get(), {-80.f, 0.f}), UiStyle::kYellow, 0.06f,
               "feed button");
}

TEST_F(InterfaceRenderTest, BootInterfaceWithANotice) {
    BuildBootInterface(canvas->transform());
    world->Step(1.f / 60.f);
    // The first load ends: the loading screen gives way to the farm's interface.
    EventDispatcherExtension::PostEvent<EventID::OnShowLoading>(nullptr, MessageUILoading{.isShow = true});
    // Posted straight after the show, with no frame between them; the 3.5 s that follow give the
    // loading screen time to clear.
    EventDispatcherExtension::PostEvent<EventID::OnShowLoading>(nullptr, MessageUILoading{.isShow = false});
    RunFor(3.5f);
    MessageUIAction harvest;
    harvest.isShow = true;
    harvest.isShowOne = true;
    harvest.actionPlayer = AllActionPlayer::Harvest;
    EventDispatcherExtension::PostEvent<EventID::OnShowUIAction>(nullptr, harvest);
    // The test creates no NotiManager itself, so this also checks that BuildBootInterface brought
    // one.
    ASSERT_NE(NotiManager::instance.Get(), nullptr);
    NotiManager::instance->ShowNoti("Not enough gems!");
    // Kept short so that the notice is still up when the picture is taken.
    RunFor(0.4f);
    Capture("boot");
    const Transform* gear = canvas->transform()->Find("BtnSetting");
    ASSERT_NE(gear, nullptr);
    // Sampled 52 units above the button's centre, where the ribbon colour shows.
    ExpectNear(AtElement(gear, {0.f, 52.f}), UiStyle::kRibbon, 0.06f, "settings gear");
}

// The longer Vietnamese captions still fit their buttons and rows.
TEST_F(InterfaceRenderTest, SettingsAndActionsInVietnamese) {
    GameDataLoad load = LoadGameData(HM_CONTENT_DIR);
    ASSERT_TRUE(load.ok());
    ASSERT_TRUE(LanguageManager::SetLanguageOverride("vi"));
    // While the scope is open the new component can be given its Language table; Close then lets
    // it start with the table in place.
    World::BuildScope build(*world);
    GameObject::Create("LanguageManager")->AddComponent<LanguageManager>()->Language = load.data.Language;
    build.Close();
    // The override is static and would outlast this test, so it is put back, but only after Close,
    // once the manager has had its chance to read it.
    LanguageManager::SetLanguageOverride("");
    // Built after the LanguageManager exists, so that the captions can come out in Vietnamese.
    UIAction* actions = Build(&ActionPanelPrefab::Build)->GetComponent<UIAction>();
    UISetting* settings = Build(&SettingsPanelPrefab::Build)->GetComponent<UISetting>();
    world->Step(1.f / 60.f);
    for (AllActionPlayer action :
         {AllActionPlayer::ReduceTimeFruitGem, AllActionPlayer::ReduceTimeFruitAds}) {
        MessageUIAction m;
        m.isShow = true;
        m.actionPlayer = action;
        m.count = 25;
        EventDispatcherExtension::PostEvent<EventID::OnShowUIAction>(nullptr, m);
    }
    settings->ShowUI();
    RunFor(1.f);
    Capture("vi");

    // The assertions cover the wording only; whether the longer captions fit is for the eye in
    // interface-vi.png. The expected strings follow the loaded Language table, so editing a
    // translation there means changing them here.
    const Transform* music = settings->transform()->Find("Panel/Music/Label");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->GetComponent<Text>()->text, "Nhạc nền");
    const Transform* caption = actions->listBtnAction[10]->transform()->Find("Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<Text>()->text, "Xem quảng cáo");
}

}  // namespace
}  // namespace hm
