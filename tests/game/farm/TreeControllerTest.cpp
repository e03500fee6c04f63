/*
 * Takes a fruit tree through its cycle of growing, ripening, being picked tap by tap and growing
 * again. Walking into its zone offers actions on the bus; pressing one starts the picking or pays
 * gems, and a separate event tells the overlay and the recorder when picking starts and ends. The
 * status is saved under a key made from the tree's place, so a test gets a ripe tree by writing
 * that key before the tree is made. After Restart, Prepare must come before a new tree, since it
 * brings back canvas, recorder and farmer.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/render/CameraRig.h"
#include "engine/render/VirtualCamera.h"
#include "engine/time/Time.h"
#include "engine/ui/UiFactory.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/SCR_Pool.h"
#include "game/farm/PositionKey.h"
#include "game/farm/TreeController.h"
#include "game/prefabs/FarmCameraPrefab.h"
#include "game/prefabs/FruitTreePrefab.h"
#include "game/prefabs/ui/TreePanelPrefab.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UITree.h"
#include "tests/game/farm/FieldFixture.h"

namespace hm::test {
namespace {

using Observer::EventDispatcherExtension;

// Must equal the position in MakeTree: the saved status is found by x and z, and a tree placed
// elsewhere would not read the key written for this spot.
constexpr glm::vec3 kTreeAt{10.f, 0.f, 10.f};

// Keeps every show and hide in order, so a doubled or missing message shows up as well as a wrong
// one.
class TreeRecorder : public Component {
public:
    std::vector<bool> shown;
    void OnEnable() override {
        EventDispatcherExtension::RegisterListener<EventID::OnShowUITree, &TreeRecorder::OnShowUITree>(this);
    }
    void OnDisable() override {
        EventDispatcherExtension::RemoveListener<EventID::OnShowUITree, &TreeRecorder::OnShowUITree>(this);
    }
    void OnShowUITree(bool show) { shown.push_back(show); }
};

// A tree at (10, 0, 10) whose zone begins at z = 7.8, bearing product 2 (30 s) unless the test
// says otherwise, with the farmer of FieldTest.
class TreeTest : public FieldTest {
protected:
    // Input is shared by the whole process, so it is reset here and again in the destructor; a
    // finger left down would otherwise reach the next test.
    TreeTest() { Prepare(); }
    void Prepare() {
        Input::Reset();
        // The interface's pointer routing reads the input each frame, as in the game.
        UiFactory::CreateCanvas("Canvas");
        recorder = GameObject::Create("TreeRecorder")->AddComponent<TreeRecorder>();
        MakeFarmer();
    }
    ~TreeTest() override { Input::Reset(); }

    TreeController* MakeTree(nlohmann::json values = nlohmann::json::object()) {
        nlohmann::json placement = {
            {"name", "AppleTree"}, {"position", {10, 0, 10}}, {"idProduct", 2}, {"fruits", 6}};
        // Overrides single defaults: {"idProduct", 0} still gives six fruits at the same place.
        placement.update(values);
        tree = Template(FruitTreePrefab::kName, &FruitTreePrefab::Build, placement)
                   .Instantiate()
                   ->GetComponent<TreeController>();
        // Seeded before the first frame, so the random shakes repeat from run to run.
        tree->SeedRandom(5);
        Step();
        return tree;
    }
    // The status must be in the store before MakeTree, because the tree takes it up as it starts.
    // The spelling is the one the game saves.
    void MakeRipeTree() {
        store().SetString(PositionKey::Make(TreeController::kKeyStatus, kTreeAt), "havest");
        MakeTree();
    }
    void EnterTree() { WalkTo({10.f, 0.f, 8.4f}); }
    void LeaveTree() { WalkTo({10.f, 0.f, 0.f}); }
    // A finger down and up somewhere on the screen, one frame each.
    void TapScreen() {
        // The frame between down and up lets the press be seen by itself before the release
        // arrives.
        Input::InjectPointer(PointerPhase::Down, {200.f, 300.f});
        Step();
        Input::InjectPointer(PointerPhase::Up, {200.f, 300.f});
        Step();
    }
    int FruitShown() const {
        int n = 0;
        for (const Ref<GameObject>& f : tree->listFruitOnTree) n += f->activeSelf() ? 1 : 0;
        return n;
    }
    std::string SavedStatus() {
        // The fallback text tells a key that was never written from one that holds a status.
        return store().GetString(PositionKey::Make(TreeController::kKeyStatus, kTreeAt), "(none)");
    }

    TreeController* tree = nullptr;
    TreeRecorder* recorder = nullptr;
};

TEST_F(TreeTest, PickingTakesATapPerFruitAndOneMoreAtHalfSecondIntervals) {
    MakeRipeTree();
    EXPECT_EQ(FruitShown(), 6);
    EnterTree();
    Press(AllActionPlayer::HarvestTree);
    EXPECT_EQ(recorder->shown, std::vector<bool>{true});
    EXPECT_TRUE(tree->CameraView->activeSelf());

    // Taps 0.2 s apart shake the tree; only those more than half a second after the last drop
    // shake a fruit down.
    RunFor(0.6f);
    TapScreen();
    EXPECT_EQ(tree->idHarvest, 1);
    // These two taps come about 0.2 s and 0.4 s after the drop, both inside the half second, so
    // the count stays at 1.
    for (int i = 0; i < 2; ++i) {
        RunFor(0.2f);
        TapScreen();
    }
    EXPECT_EQ(tree->idHarvest, 1);
    EXPECT_EQ(tree->fruitTemp.size(), 1u);
    int taps = 3;
    // The limit of 40 ends the loop if the picking never finishes; the count below then fails
    // instead of the test hanging.
    while (tree->isActionHarvest && taps < 40) {
        RunFor(0.5f);
        TapScreen();
        ++taps;
    }
    // One drop so far, five more in the loop and the closing tap make 9 taps in all, less the two
    // early ones.
    EXPECT_EQ(taps - 2, 7);  // 6 drops and the closing tap, not counting the two too quick
    EXPECT_FALSE(tree->isActionHarvest);
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(2), 6);
    ASSERT_EQ(bus->exps.size(), 1u);
    EXPECT_EQ(bus->exps[0], 5.f);
    EXPECT_EQ(recorder->shown, (std::vector<bool>{true, false}));
    EXPECT_FALSE(tree->CameraView->activeSelf());
    EXPECT_EQ(tree->statusTree, StatusTree::growing);
    EXPECT_EQ(tree->time, 30.f);
    EXPECT_EQ(SavedStatus(), "growing");
    EXPECT_EQ(FruitShown(), 0);
    // Still in the zone: the speed-ups for the new growth are on the panel.
    EXPECT_NE(bus->Last(AllActionPlayer::ReduceTimeFruitGem), nullptr);
    // The fallen fruit leaves the ground for the HUD one by one.
    RunFor(0.7f);
    int pooled = 0;
    for (const PoolEntry& entry : SCR_Pool::Entries())
        if (entry.prefab.prefab() == FruitTreePrefab::kFallingFruit)
            for (const Ref<GameObject>& f : entry.list) {
                ++pooled;
                EXPECT_FALSE(f->activeSelf());
            }
    // At least six, since the pool may hold more objects than were dropped; every one in it must
    // be inactive again.
    EXPECT_GE(pooled, 6);
}

// The farm camera turns to the tree's close-up for the picking and back to the farmer after it.
TEST_F(TreeTest, PickingIsWatchedThroughTheCloseUp) {
    GameObject* rig =
        Template(FarmCameraPrefab::kName, &FarmCameraPrefab::Build, {{"follow", "Farmer"}}).Instantiate();
    MakeRipeTree();
    CameraRig* camera = rig->transform()->Find("Main Camera")->GetComponent<CameraRig>();
    Step();
    const VirtualCamera* follow = camera->liveCamera();
    ASSERT_NE(follow, nullptr);
    EnterTree();
    Press(AllActionPlayer::HarvestTree);
    // The rig gets a frame to change over to the camera that picking has just activated.
    Step();
    EXPECT_EQ(camera->liveCamera(), tree->CameraView->GetComponent<VirtualCamera>());
    // Six drops and the closing tap, each 0.55 s after the last and so past the half-second wait.
    // Tap is called directly, without the pointer.
    for (int i = 0; i < 7; ++i) {
        RunFor(0.55f);
        tree->Tap();
    }
    Step();
    EXPECT_FALSE(tree->isActionHarvest);
    EXPECT_EQ(camera->liveCamera(), follow);
}

TEST_F(TreeTest, ShakesLeanEachWayInTurnStartingPositive) {
    MakeRipeTree();
    EnterTree();
    Press(AllActionPlayer::HarvestTree);
    // At 0.45 s a tap can come too early to drop a fruit, yet each one must still shake the tree
    // and swap the side.
    for (int i = 0; i < 4; ++i) {
        tree->Tap();
        // Even taps lean to the positive side and odd ones to the negative, by 1 to 5 either way.
        EXPECT_EQ(tree->rd > 0.f, i % 2 == 0) << "tap " << i;
        EXPECT_GE(std::abs(tree->rd), 1.f);
        EXPECT_LE(std::abs(tree->rd), 5.f);
        RunFor(0.45f);
        EXPECT_NEAR(tree->objShake->localEulerAngles().z, 0.f, 0.01f) << "back upright after a shake";
    }
}

// A growing tree ignores the time away; a picking under way is not kept: the fruit hangs again.
TEST_F(TreeTest, RestartsNeitherCatchUpNorKeepAPickingHalfDone) {
    MakeTree({{"idProduct", 0}});
    RunFor(100.f);
    // Product 0 takes 300 s, so 100 s of play leave 200.
    EXPECT_EQ(tree->time, 200.f);
    // An hour is far more than the 200 s left, so a tree that counted the time away would come
    // back ripe.
    Restart(3600);
    Prepare();
    MakeTree({{"idProduct", 0}});
    EXPECT_EQ(tree->statusTree, StatusTree::growing);
    EXPECT_EQ(tree->time, 200.f);

    store().SetString(PositionKey::Make(TreeController::kKeyStatus, kTreeAt), "havest");
    Restart(0);
    Prepare();
    MakeTree();
    EnterTree();
    Press(AllActionPlayer::HarvestTree);
    // Three of the six fruits fall, and the closing tap is not reached.
    for (int i = 0; i < 3; ++i) {
        RunFor(0.55f);
        tree->Tap();
    }
    EXPECT_EQ(FruitShown(), 3);
    Restart(10);
    Prepare();
    MakeTree();
    EXPECT_EQ(tree->statusTree, StatusTree::havest);
    EXPECT_EQ(FruitShown(), 6);
    // The three fruits already shaken down were not credited either, so hanging them up again
    // gives nothing twice.
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(2), 0);
}

TEST_F(TreeTest, LeavingARipeTreeKeepsThePickButtonAndAGrowingOneClosesThePanel) {
    for (const bool ripe : {true, false}) {
        SCOPED_TRACE(ripe ? "ripe" : "growing");
        // Cleared before the restart, or the status saved by the ripe pass would make the second
        // tree ripe as well.
        store().DeleteAll();
        Restart(0);
        Prepare();
        if (ripe)
            MakeRipeTree();
        else
            MakeTree();
        EnterTree();
        EXPECT_NE(bus->Last(ripe ? AllActionPlayer::HarvestTree : AllActionPlayer::ReduceTimeFruitAds),
                  nullptr);
        // From here on the bus holds only what leaving the zone sends: nothing for a ripe tree,
        // one hiding message for a growing one.
        bus->Clear();
        LeaveTree();
        EXPECT_EQ(bus->actions.size(), ripe ? 0u : 1u);
        if (!ripe) {
            EXPECT_FALSE(bus->actions[0].isShow);
        }
    }
}

TEST_F(TreeTest, GemsFinishTheGrowthAndTooFewChangeNothing) {
    MakeTree({{"idProduct", 0}});
    PlayerPrefSave::SetGem(3);
    EnterTree();
    const MessageUIAction* gem = bus->Last(AllActionPlayer::ReduceTimeFruitGem);
    ASSERT_NE(gem, nullptr);
    // With 299 s left, for example, 4 whole minutes fit (240 s) and the remaining 59 s cost
    // nothing.
    EXPECT_EQ(gem->count, 4);  // under 300 s by the walk in: a gem a whole minute
    Press(AllActionPlayer::ReduceTimeFruitGem);
    RunFor(1.05f);
    EXPECT_EQ(tree->statusTree, StatusTree::growing);
    EXPECT_EQ(PlayerPrefSave::Gem(), 3);

    PlayerPrefSave::SetGem(10);
    Press(AllActionPlayer::ReduceTimeFruitGem);
    // The price is taken at the press, 10 - 4 = 6, while the tree is checked for ripeness only
    // after another second of growth time.
    EXPECT_EQ(PlayerPrefSave::Gem(), 6);
    RunFor(1.05f);
    EXPECT_EQ(tree->statusTree, StatusTree::havest);
    EXPECT_EQ(FruitShown(), 6);
    EXPECT_NE(bus->Last(AllActionPlayer::HarvestTree), nullptr);
}

TEST_F(TreeTest, FallenFruitDropsWithTheExtraPullAndRestsOnTheGround) {
    GameObject* fruit =
        Template(FruitTreePrefab::kFallingFruit, &FruitTreePrefab::BuildFallingFruit, {{"idProduct", 2}})
            .Instantiate();
    fruit->transform()->SetPosition({0.f, 5.f, 0.f});
    Step();
    // From 4.8 units up: about 0.4 s with 50 more than gravity's 9.81, about 1 s without.
    RunFor(0.3f);
    // With a pull of about 59.8, 0.3 s take it down some 2.7 units, so it is still well in the
    // air.
    EXPECT_GT(fruit->transform()->position().y, 0.5f);
    RunFor(0.25f);
    // Under gravity alone it would have fallen only about 1.5 units by now and would hang near
    // 3.5.
    EXPECT_NEAR(fruit->transform()->position().y, 0.2f, 0.05f);
    RunFor(1.f);
    // A second later it must be at the same height, neither bounced up nor sunk into the ground.
    EXPECT_NEAR(fruit->transform()->position().y, 0.2f, 0.05f);
}

TEST_F(TreeTest, TheOverlayFollowsThePicking) {
    GameObject* panel = Template(TreePanelPrefab::kName, &TreePanelPrefab::Build).Instantiate();
    Step();
    BaseUI* popup = panel->GetComponent<UITree>()->Popup.Get();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsShown());
    // Showing twice must act like showing once: the single hide below is enough to close the
    // overlay.
    for (const bool show : {true, true})
        EventDispatcherExtension::PostEvent<EventID::OnShowUITree>(nullptr, show);
    // The panel fades in and out, so each check waits for the full length of the fade.
    RunFor(BaseUI::kFadeSeconds);
    EXPECT_TRUE(popup->IsShown());
    EventDispatcherExtension::PostEvent<EventID::OnShowUITree>(nullptr, false);
    RunFor(BaseUI::kFadeSeconds);
    EXPECT_FALSE(popup->IsShown());
}

}  // namespace
}  // namespace hm::test
