// Every trigger of the attribution events, pressed through the game's own interface, sends its
// names to both services.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/boot/GameBootstrap.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/deco/UIDecoController.h"
#include "game/prefabs/CoreScenes.h"
#include "game/prefabs/ui/HudPrefab.h"
#include "game/rewards/FortuneWheelManager.h"
#include "game/services/AttributionSink.h"
#include "game/services/SingularManager.h"
#include "game/services/TenjinController.h"
#include "game/ui/BaseUI.h"
#include "tests/support/TempDir.h"

namespace hm::test {
namespace {

using Lines = std::vector<std::string>;
// The step given to RunFor and RunUntil in these tests: RunFor(1.f, kFrame) is about 60 frames.
constexpr float kFrame = 1.f / 60.f;

// Keeps the names in the order sent, and Connect does nothing, so no service is contacted. The
// world owns the component: the fixture's tenjin and singular pointers are good only until the
// world is reset.
class RecordingSink : public AttributionSink {
public:
    Lines sent;
    void Send(const std::string& eventName) override { sent.push_back(eventName); }
    void Connect() override {}
};

class AttributionTriggersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A first run leaves the tutorial done in the save; the second plays past it.
        StartGame();
        // Set between the two starts: the value goes into the first run's save, and the second
        // world reads it from the same data directory.
        PlayerPrefSave::SetIdMissionCurrent(9);
        world->ApplicationQuit();
        StartGame();
        // In the boot scene, beside the services, so they outlive the farm's unloading.
        tenjin = SinkBeside(TenjinController::Instance.Get());
        singular = SinkBeside(SingularManager::Instance.Get());
        // Done after the second start, because StartGame destroys the earlier world and its
        // components. Names sent during the boot are therefore not recorded.
        TenjinController::Instance->sink = tenjin;
        SingularManager::Instance->sink = singular;
        world->RunFor(0.5f, kFrame);
    }
    static RecordingSink* SinkBeside(Component* service) {
        GameObject* holder = GameObject::Create("RecordingSink");
        holder->transform()->SetParent(service->transform());
        return holder->AddComponent<RecordingSink>();
    }
    void StartGame() {
        // Without this, the assignment below would build the new World while the old one still
        // exists, and the two would overlap.
        world.reset();
        world = std::make_unique<World>();
        GameOptions options;
        options.dataDir = data.path.string();
        std::ostringstream errors;
        ASSERT_TRUE(InstallGame(*world, options, errors)) << errors.str();
        ASSERT_TRUE(world->RunUntil(
            [&] {
                Scene* farm = world->GetSceneByBuildIndex(CoreScenes::kFarm);
                return farm && farm->isLoaded();
            },
            10.f, kFrame));
        world->RunFor(5.f, kFrame);  // the boot's last refreshes
    }
    // Closes every open panel with its own close button, as a player would.
    void CloseOpenPanels() {
        // One pass over the panels shown at this moment; those without a close button are left
        // alone. A panel that appears during the second that follows stays open until the next
        // call.
        for (Scene* scene : world->LoadedScenes())
            for (GameObject* root : scene->GetRootGameObjects())
                for (BaseUI* ui : root->GetComponentsInChildren<BaseUI>())
                    if (Button* close = ui->backButton.Get(); ui->IsShown() && close) close->Click();
        world->RunFor(1.f, kFrame);
    }
    void TearDown() override {
        world.reset();
        SingularManager::Reset();
    }
    void Press(const std::string& path) {
        // The path is relative to the HUD: "Gold/BtnPlus" is BtnPlus under Gold. Click is called
        // directly, with no pointer involved, so the check for an active and interactable button
        // stands in for what a finger would need. A path that is not found ends the call before
        // any click.
        GameObject* hud = GameObject::Find(HudPrefab::kName);
        ASSERT_NE(hud, nullptr);
        Transform* t = hud->transform()->Find(path);
        ASSERT_NE(t, nullptr) << path;
        Button* button = t->GetComponent<Button>();
        EXPECT_TRUE(button->gameObject()->activeInHierarchy() && button->IsInteractable()) << path;
        button->Click();
        world->RunFor(1.f, kFrame);
    }
    // Whether both services got these names since the last call.
    void ExpectSent(const Lines& toTenjin, const Lines& toSingular, const std::string& trigger) {
        // Looks for presence only: order, repeats and further names do not matter. Both lists are
        // emptied at the end, so a name from an earlier trigger cannot satisfy a later check.
        for (const std::string& n : toTenjin)
            EXPECT_NE(std::find(tenjin->sent.begin(), tenjin->sent.end(), n), tenjin->sent.end())
                << trigger << ": Tenjin did not get " << n << "; it got "
                << testing::PrintToString(tenjin->sent);
        for (const std::string& n : toSingular)
            EXPECT_NE(std::find(singular->sent.begin(), singular->sent.end(), n), singular->sent.end())
                << trigger << ": Singular did not get " << n;
        tenjin->sent.clear();
        singular->sent.clear();
    }
    // Custom("ZoomInOut") gives "CustomEvent_CustomEvent_ZoomInOut_farm", where Tenjin gets
    // "CustomEvent_ZoomInOut"; the doubled prefix and the suffix belong to the expected Singular
    // name.
    static Lines Custom(const std::string& name) { return {"CustomEvent_CustomEvent_" + name + "_farm"}; }

    // Declared before world, so it is destroyed after it and the directory lasts through both
    // starts.
    TempDir data;
    std::unique_ptr<World> world;
    RecordingSink* tenjin = nullptr;
    RecordingSink* singular = nullptr;
};

TEST_F(AttributionTriggersTest, EachTriggerSendsItsNames) {
    Press("FarmRight/BtnZoom");
    ExpectSent({"CustomEvent_ZoomInOut"}, Custom("ZoomInOut"), "zoom");
    Press("FarmRight/BtnDeco");
    ExpectSent({"CustomEvent_OpenDecor"}, Custom("OpenDecor"), "decoration button");
    // The decoration screen takes some frames to come up, and BackToFarm below needs its
    // controller.
    ASSERT_TRUE(
        world->RunUntil([] { return DecoHouse::UIDecoController::instance.Get() != nullptr; }, 10.f, kFrame));
    DecoHouse::UIDecoController::instance->BackToFarm();
    world->RunFor(1.f, kFrame);
    ExpectSent({"CustomEvent_CloseDecor"}, Custom("CloseDecor"), "back to the farm");
    // The presses that follow look for the farm's buttons, so the farm has to be loaded again
    // first.
    ASSERT_TRUE(world->RunUntil(
        [&] {
            Scene* farm = world->GetSceneByBuildIndex(CoreScenes::kFarm);
            return farm && farm->isLoaded();
        },
        10.f, kFrame));
    world->RunFor(5.f, kFrame);  // the loading screen goes and the farm's buttons come back
    Press("FarmRight/BtnMiniMap");
    ExpectSent({"CustomEvent_MiniMapOpened"}, Custom("MiniMapOpened"), "mini-map");
    CloseOpenPanels();
    Press("Gold/BtnPlus");
    ExpectSent({"CustomEvent_CoinShopOpened"}, Custom("CoinShopOpened"), "coin shop");
    CloseOpenPanels();
    Press("FarmRight/BtnShop");
    ExpectSent({"CustomEvent_GemShopOpened"}, Custom("GemShopOpened"), "gem shop");
    CloseOpenPanels();

    Press("FarmLeft/BtnSpin");
    ExpectSent({"SpinWheel_popup"}, {"SpinWheel_popup_farm"}, "wheel popup");
    FortuneWheelManager* wheel = nullptr;
    for (Scene* s : world->LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects())
            if (auto found = root->GetComponentsInChildren<FortuneWheelManager>(); !found.empty())
                wheel = found[0];
    ASSERT_NE(wheel, nullptr);
    wheel->FreeTurnButton->Click();
    world->RunFor(1.f, kFrame);
    ExpectSent({"SpinWheel_turnFree"}, {"SpinWheel_turnFree_farm"}, "free spin");
    world->RunFor(6.f, kFrame);  // the wheel stops and pays
    // The second call catches a panel that shows up while the first one lets its second pass.
    CloseOpenPanels();
    CloseOpenPanels();

    // Read before the experience is posted, since the post may raise it. From level 3 the names
    // would be Level_Up_4 and level_4_completed_farm. No frame runs before the check, so they must
    // go out within PostEvent itself. Should the amount carry the player past more levels, the
    // extra names do no harm.
    const int level = PlayerPrefSave::LevelCurrent() + 1;
    Observer::EventDispatcherExtension::PostEvent<EventID::OnChangeExp>(nullptr, 100000.f);
    ExpectSent({"Level_Up_" + std::to_string(level)}, {"level_" + std::to_string(level) + "_completed_farm"},
               "level-up");
    world->RunFor(2.f, kFrame);
    CloseOpenPanels();

    // The storage house's door, last: its panel keeps the farm's buttons away until it closes.
    Observer::EventDispatcherExtension::PostEvent<EventID::OnShowUIStorage>(nullptr, nullptr);
    world->RunFor(1.f, kFrame);
    ExpectSent({"CustomEvent_OpenStorage"}, Custom("OpenStorage"), "storage");
}

}  // namespace
}  // namespace hm::test
