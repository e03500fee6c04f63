#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/platform/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/prefabs/rewards/RewardsInterface.h"
#include "game/prefabs/ui/NoticePrefab.h"
#include "game/presentation/NotiManager.h"
#include "game/rewards/FortuneWheelManager.h"
#include "game/rewards/RewardTexts.h"
#include "game/services/AdManager.h"
#include "game/ui/BaseUI.h"
#include "tests/game/progression/ProgressionTest.h"

namespace hm::test {

// Rewarded videos on demand: each request waits until the test says how the player watched it.
class ScriptedAds : public AdManager {
public:
    bool ready = true;  // false: no video loaded, the request is dropped
    int asked = 0;
    std::vector<RewardCallback> waiting;

    void ShowRewardedAd(RewardCallback callback) override {
        ++asked;
        if (ready) waiting.push_back(std::move(callback));
    }
    // Watched to the end: every waiting reward is paid.
    void Complete() {
        std::vector<RewardCallback> paid = std::move(waiting);
        waiting.clear();
        for (RewardCallback& pay : paid) pay();
    }
    // Closed early: nothing is paid.
    void Abandon() { waiting.clear(); }
};

// The progression's world with the rewards interface built over the HUD as in the boot scene,
// the notice line, videos on demand, and a language table long enough for the rewards' texts.
class RewardsTest : public ProgressionTest {
protected:
    static constexpr int kTextFreeSpin = RewardTexts::kFreeSpin;
    static constexpr int kTextNoPurchases = RewardTexts::kNoPurchases;
    static constexpr int kTextGemsShort = RewardTexts::kGemsShort;

    void SetUp() override {
        ProgressionTest::SetUp();
        WallClock::SetOffsetSeconds(0);
        while (language->Language.data.size() <= size_t(RewardTexts::kEveryDay)) {
            const int row = int(language->Language.data.size());
            language->Language.data.push_back({row, "row " + std::to_string(row), "hàng"});
        }
        language->Language.data[kTextFreeSpin].eng = "Free spin!";
        language->Language.data[kTextNoPurchases].eng = "Purchases are not available in this version";
        language->Language.data[kTextGemsShort].eng = "Not enough gems!";
        World::BuildScope build(*world);
        ads = Add<ScriptedAds>("AdManager");
        Transform* canvas = ui.hud->transform()->parent();
        rewards = AddRewardsInterface(canvas, ui.hud, controller);
        notice = NoticePrefab::Build(Template(), canvas);
        build.Close();
        Step();
    }
    void TearDown() override {
        ProgressionTest::TearDown();
        WallClock::SetOffsetSeconds(0);
    }

    Button* ButtonAt(Component* panel, const char* path) const {
        Transform* t = panel->transform()->Find(path);
        return t ? t->GetComponent<Button>() : nullptr;
    }
    Button* HudButton(const char* path) const { return ButtonAt(ui.hud, path); }
    static bool Shown(Component* panel) { return panel->GetComponent<BaseUI>()->IsShown(); }
    // The notice line's text right now.
    static std::string Notice() {
        NotiManager* noti = NotiManager::instance.Get();
        return noti && noti->txtDes ? noti->txtDes->text : std::string();
    }

    ScriptedAds* ads = nullptr;
    RewardsInterface rewards;
    GameObject* notice = nullptr;
};

}  // namespace hm::test
