#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/commerce/CameraOverview.h"
#include "game/prefabs/FarmCameraPrefab.h"
#include "game/ui/BaseUI.h"
#include "game/ui/OderHouse.h"
#include "tests/game/progression/ProgressionTest.h"

namespace hm::test {
namespace {

class LevelUpPanel : public ProgressionTest {
protected:
    // What the listed items show, in list order: the icon's code point and the caption.
    struct Shown {
        char32_t icon;
        std::string caption;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> Listed() const {
        std::vector<Shown> out;
        for (const Ref<GameObject>& item : levelUp->listTemp) {
            Transform* t = item->transform();
            out.push_back({t->GetChild(0)->GetComponent<Image>()->sprite.codePoint(),
                           t->GetChild(2)->GetComponent<Text>()->text});
        }
        return out;
    }
    // Active items under the list's content, in sibling order.
    std::vector<GameObject*> ActiveInContent() const {
        std::vector<GameObject*> out;
        Transform* content = levelUp->content.Get();
        for (int i = 0; i < content->childCount(); ++i)
            if (content->GetChild(i)->gameObject()->activeSelf())
                out.push_back(content->GetChild(i)->gameObject());
        return out;
    }
    GameObject* Reward(int index) const { return levelUp->listItemNew[size_t(index)].Get(); }
    std::string RewardText(int index) const {
        return Reward(index)->transform()->GetChild(1)->GetComponent<Text>()->text;
    }
    void Close() { levelUp->transform()->Find("Panel/BtnOk")->GetComponent<Button>()->Click(); }
    void LevelUpTo(int level) {
        PlayerPrefSave::SetLevelCurrent(level - 1);
        PlayerPrefSave::SetExpCurrent(0.f);
        PostExp(1000.f);
        PlayerPrefSave::SetExpCurrent(0.f);
    }
};

TEST_F(LevelUpPanel, OpensPayingTheRewardsAndListingTheLevelsNewThings) {
    EXPECT_FALSE(levelUp->popup->IsShown());
    PlayerPrefSave::SetExpCurrent(90.f);
    PostExp(25.f);

    EXPECT_TRUE(levelUp->popup->IsShown());
    EXPECT_EQ(levelUp->txtLevel->text, "2");
    ASSERT_TRUE(Reward(0)->activeSelf());
    ASSERT_TRUE(Reward(1)->activeSelf());
    EXPECT_EQ(RewardText(0), "50");
    EXPECT_EQ(RewardText(1), "3");
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gold(), 450.0);
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gem(), 13.0);
    EXPECT_EQ(backend->sent, (std::vector<std::string>{"+level", "+coins 50", "+gems 3"}));
    // The counters heard the payment.
    EXPECT_EQ(ui.hud->txtGold->text, "450");
    EXPECT_EQ(ui.hud->txtGem->text, "13");

    // The row's own icon first, then every product unlocking at level 2.
    EXPECT_EQ(Listed(), (std::vector<Shown>{{0x1F331, "New field"}, {0x1F33D, "Corn"}}));
    EXPECT_EQ(ActiveInContent().size(), 2u);
}

TEST_F(LevelUpPanel, ARowWithoutRewardsShowsNeitherItem) {
    data->dataLevelUp[2].rewardGold = 0;
    data->dataLevelUp[2].rewardGem = 0;
    LevelUpTo(2);
    EXPECT_FALSE(Reward(0)->activeSelf());
    EXPECT_FALSE(Reward(1)->activeSelf());
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gold(), 400.0);
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gem(), 10.0);

    // Gold only: the gem item stays hidden. The amount is in the short money form.
    LevelUpTo(3);
    EXPECT_TRUE(Reward(0)->activeSelf());
    EXPECT_FALSE(Reward(1)->activeSelf());
    EXPECT_EQ(RewardText(0), "1,5K");
}

TEST_F(LevelUpPanel, PastTheLastRowEachLevelPaysAndListsTheLastRowAgain) {
    for (int level : {5, 6}) {
        SCOPED_TRACE(level);
        const double gold = PlayerPrefSave::Gold();
        LevelUpTo(level);
        EXPECT_EQ(levelUp->txtLevel->text, std::to_string(level));
        EXPECT_DOUBLE_EQ(PlayerPrefSave::Gold(), gold + 1500.0);
        // The last row's icons; no product unlocks past level 3.
        EXPECT_EQ(Listed(), (std::vector<Shown>{{0x1F404, "Cow barn"}, {0x1F3ED, "Bakery"}}));
        Close();
    }
}

TEST_F(LevelUpPanel, TwoLevelUpsBeforeACloseAddUpAndOneCloseClearsBoth) {
    PostExp(250.f);  // level 2, with 150 carried over
    PostExp(1.f);    // level 3
    ASSERT_EQ(PlayerPrefSave::LevelCurrent(), 3);
    EXPECT_EQ(Listed(), (std::vector<Shown>{{0x1F331, "New field"},
                                            {0x1F33D, "Corn"},
                                            {0x1F404, "Cow barn"},
                                            {0x1F3ED, "Bakery"},
                                            {0x1F955, "Carrot"},
                                            {0x1F95B, "Milk"}}));
    EXPECT_EQ(ActiveInContent().size(), 6u);
    EXPECT_EQ(levelUp->txtLevel->text, "3");

    Close();
    EXPECT_TRUE(levelUp->listTemp.empty());
    EXPECT_TRUE(ActiveInContent().empty());
    EXPECT_FALSE(levelUp->popup->IsShown());
    // Level 3's row names no camera target.
    EXPECT_TRUE(events->cameraTargets.empty());

    // The next showing reuses the pooled items instead of making new ones.
    const int made = levelUp->content->childCount();
    LevelUpTo(3);
    EXPECT_EQ(levelUp->content->childCount(), made);
    EXPECT_EQ(ActiveInContent().size(), 4u);
}

TEST_F(LevelUpPanel, ClosingPointsTheCameraAtTheRowsTarget) {
    LevelUpTo(2);
    EXPECT_TRUE(events->cameraTargets.empty());
    Close();
    EXPECT_EQ(events->cameraTargets, (std::vector<std::string>{"OderHouse"}));
}

// Closing the panel pans the farm camera to the row's target when an object on the farm answers
// to that name, and holds the farmer for the whole pan although the panel gives the controls
// back as it closes; a name nobody answers to moves nothing.
TEST_F(LevelUpPanel, ClosingPansToTheNamedHouseHoldingTheFarmerOrMovesNothing) {
    GameObject* house = GameObject::Create("OderHouse");
    house->transform()->SetPosition({-9.f, 0.f, 9.f});
    house->AddComponent<OderHouse>();
    GameObject* rig = Template(FarmCameraPrefab::kName, &FarmCameraPrefab::Build,
                               {{"follow", manager->player->gameObject()->name}})
                          .Instantiate();
    auto* director = rig->GetComponent<CameraOverview>();
    const Transform* eye = rig->transform()->Find("Main Camera");

    for (const std::string name : {"MainHouse", "OderHouse"}) {
        SCOPED_TRACE(name);
        data->dataLevelUp[2].targetCameraView = name;
        LevelUpTo(2);
        RunFor(1.f);
        const glm::vec3 before = eye->position();
        Close();
        Step();
        const bool pans = name == "OderHouse";
        EXPECT_EQ(director->IsTutorialRunning(), pans);
        EXPECT_EQ(manager->pauseControl, pans);
        RunFor(2.8f);
        EXPECT_EQ(manager->pauseControl, pans);
        if (pans)
            EXPECT_NEAR(glm::distance(director->posCameraFollow->position(), house->transform()->position()),
                        0.f, 1e-4f);
        else
            EXPECT_NEAR(glm::distance(eye->position(), before), 0.f, 1e-4f);
        RunFor(0.3f);
        EXPECT_FALSE(manager->pauseControl);
        EXPECT_FALSE(director->IsTutorialRunning());
    }
}

TEST_F(LevelUpPanel, ARowWithTooFewCaptionsStillListsItsIcons) {
    data->dataLevelUp[2].idName.clear();
    LevelUpTo(2);
    EXPECT_EQ(Listed(), (std::vector<Shown>{{0x1F331, ""}, {0x1F33D, "Corn"}}));
    EXPECT_TRUE(Logged("level table: row 2 has no caption for new item 0"));
}

}  // namespace
}  // namespace hm::test
