/*
 * Checks the gold, gem and boost popups, which share one path: an event or a HUD button opens the
 * popup, its video button asks the scripted ads for a view, and a completed view pays and closes
 * it. An abandoned view must leave the popup open and the reward unpaid, so the same popup can be
 * asked again. Currency is read before the click, and the difference afterwards is the reward.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Text.h"
#include "game/core/CurrencyManager.h"
#include "game/farm/SpecialCountdown.h"
#include "game/rewards/UIBoost.h"
#include "game/rewards/UIRewardGem.h"
#include "game/rewards/UIRewardGold.h"
#include "tests/game/rewards/RewardsTest.h"

namespace hm::test {
namespace {

using RewardPopups = RewardsTest;

TEST_F(RewardPopups, TheGoldOfferIsANewAmountFrom300To499AtEveryOpening) {
    UIRewardGold* popup = rewards.rewardGold;
    // A fixed seed makes the 2000 draws the same in each run. There are 200 possible amounts, so
    // both ends of the range can be expected to turn up.
    popup->SeedRandom(11);
    float lowest = 1e9f, highest = 0.f;
    for (int i = 0; i < 2000; ++i) {
        popup->OnOpenPopup();
        ASSERT_EQ(popup->gold, std::floor(popup->gold));
        lowest = std::min(lowest, popup->gold);
        highest = std::max(highest, popup->gold);
        ASSERT_EQ(popup->txtGold->text, CurrencyManager::Convert(popup->gold));
    }
    EXPECT_EQ(lowest, 300.f);
    EXPECT_EQ(highest, 499.f);
}

TEST_F(RewardPopups, TheChestsGoldIsPaidOnlyForAWatchedVideo) {
    Observer::EventDispatcher::Instance()->PostEvent<EventID::OnRewardGold>(ui.hud->transform());
    Step();
    UIRewardGold* popup = rewards.rewardGold;
    ASSERT_TRUE(Shown(popup));
    const double gold = PlayerPrefSave::Gold();
    const float offered = popup->gold;
    EXPECT_EQ(popup->txtGold->text, CurrencyManager::Convert(offered));

    ButtonAt(popup, "Panel/BtnAds")->Click();
    ads->Abandon();
    EXPECT_TRUE(Shown(popup));
    EXPECT_EQ(PlayerPrefSave::Gold(), gold);

    ButtonAt(popup, "Panel/BtnAds")->Click();
    ads->Complete();
    EXPECT_EQ(PlayerPrefSave::Gold(), gold + offered);
    EXPECT_FALSE(Shown(popup));
}

TEST_F(RewardPopups, TheVideoButtonPulsesEvery3AndAHalfSecondsWhileOpen) {
    UIRewardGold* popup = rewards.rewardGold;
    popup->popup->ShowPopup(true);
    Transform* button = popup->btnAds.Get();
    // The samples fall at 3.45 s, just before the first pulse; at 4.0 s, its peak; at 4.6 s, when
    // it is over; and at 7.6 s, inside the second, which begins at 7.0 s.
    RunFor(3.45f);
    EXPECT_FLOAT_EQ(button->localScale().x, 1.f);
    RunFor(0.55f);
    EXPECT_NEAR(button->localScale().x, 1.1f, 0.02f);
    RunFor(0.6f);
    EXPECT_NEAR(button->localScale().x, 1.f, 0.01f);
    RunFor(3.f);
    EXPECT_GT(button->localScale().x, 1.05f) << "the second pulse";
    popup->popup->HidePopup(true);
    // Eight seconds are longer than two periods of 3.5, so a pulse timer that outlived the popup
    // would have fired again by now.
    RunFor(8.f);
    EXPECT_NEAR(button->localScale().x, 1.f, 0.01f);
    EXPECT_FALSE(popup->disposable.IsActive());
}

TEST_F(RewardPopups, TheGemPopupPaysItsGemsFromWhereItWasOpened) {
    UIRewardGem* popup = rewards.rewardGem;
    ASSERT_EQ(popup->gem, 20);
    Observer::EventDispatcher::Instance()->PostEvent<EventID::OnRewardGem>(ui.hud->transform());
    Step();
    ASSERT_TRUE(Shown(popup));
    EXPECT_EQ(popup->targetFx.Get(), ui.hud->transform());
    EXPECT_EQ(popup->txtGem->text, "20");
    const double gems = PlayerPrefSave::Gem();
    ButtonAt(popup, "Panel/BtnAds")->Click();
    ads->Complete();
    EXPECT_EQ(PlayerPrefSave::Gem(), gems + 20);
    EXPECT_FALSE(Shown(popup));
}

TEST_F(RewardPopups, TheBoostButtonOffersTheBoostWhoseVideoStartsIt) {
    HudButton("FarmLeft/Boost/BtnBoost")->Click();
    Step();
    UIBoost* offer = rewards.boost;
    ASSERT_TRUE(Shown(offer));
    ButtonAt(offer, "Panel/BtnAds")->Click();
    ads->Abandon();
    EXPECT_FALSE(SpecialCountdown::boostActive);

    ButtonAt(offer, "Panel/BtnAds")->Click();
    ads->Complete();
    Step();
    EXPECT_TRUE(SpecialCountdown::boostActive);
    EXPECT_FALSE(Shown(offer));
    EXPECT_TRUE(ui.hud->transform()->Find("FarmLeft/Boost/Running")->gameObject()->activeSelf());
    EXPECT_FALSE(ui.hud->transform()->Find("FarmLeft/Boost/BtnBoost")->gameObject()->activeSelf());
    // Starting from zero leaves just the posted experience in the total: 10 posted under the boost
    // must read 20.
    PlayerPrefSave::SetExpCurrent(0.f);
    PostExp(10.f);
    EXPECT_FLOAT_EQ(PlayerPrefSave::ExpCurrent(), 20.f);
}

}  // namespace
}  // namespace hm::test
