/*
 * Checks the shops and the bundle popup: their bouncing offers, which offer or mark they show,
 * what buying does, and which button opens which shop. Panels are opened through HUD buttons,
 * events or their BaseUI, then the world is stepped and the panel read. Offers for real money just
 * show a notice, while gold packs trade gems for gold. Panels live on between the cases of a
 * table, so the cases reset what an earlier one may have left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/farm/SpecialCountdown.h"
#include "game/prefabs/rewards/ShopPrefabs.h"
#include "game/rewards/UIBoost.h"
#include "game/rewards/UIBundle.h"
#include "game/rewards/UICoinShop.h"
#include "game/rewards/UICurrencyShop.h"
#include "game/rewards/UIGemShop.h"
#include "game/rewards/UIRubyShop.h"
#include "tests/game/rewards/RewardsTest.h"

namespace hm::test {
namespace {

class Shops : public RewardsTest {
protected:
    // The offer that is bouncing now, or −1.
    static int Bouncing(const OfferPanel& panel) {
        int found = -1;
        // An offer at rest has scale 1, and the margin of 0.01 keeps rounding from counting as a
        // bounce. If several were larger, the last would be returned.
        for (size_t i = 0; i < panel.tfAnim.size(); ++i)
            if (panel.tfAnim[i]->localScale().x > 1.01f) found = int(i);
        return found;
    }
    static BaseUI* Popup(Component* panel) { return panel->GetComponent<BaseUI>(); }
};

TEST_F(Shops, OffersBounceInTurnAndCarryOnWhereTheyStoppedAtTheNextOpening) {
    UICoinShop* shop = rewards.coinShop;
    ASSERT_EQ(shop->tfAnim.size(), 3u);
    Popup(shop)->ShowPopup(true);
    std::vector<int> order;
    // An offer bounces every 3.5 s; the extra 0.3 s puts the sample inside the bounce. Later steps
    // of 3.5 s keep that place, so the second sample is at 7.3 s.
    RunFor(3.5f + 0.3f);
    order.push_back(Bouncing(*shop));
    RunFor(3.5f);
    order.push_back(Bouncing(*shop));
    EXPECT_EQ(order, (std::vector<int>{0, 1}));

    // Closed while offer 1 bounces: it finishes its bounce, and the next opening goes on with 2.
    Popup(shop)->HidePopup(true);
    RunFor(1.f);
    EXPECT_EQ(Bouncing(*shop), -1);
    RunFor(5.f);
    EXPECT_EQ(Bouncing(*shop), -1) << "nothing bounces while closed";
    Popup(shop)->ShowPopup(true);
    for (int i = 0; i < 3; ++i) {
        // Opening starts the wait afresh, so the first sample again needs the extra 0.3 s. The
        // turn is not reset: offer 2 comes next, then it wraps round to 0 and 1.
        RunFor(i == 0 ? 3.8f : 3.5f);
        order.push_back(Bouncing(*shop));
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));
}

TEST_F(Shops, ABundleChestShowsOnlyItsBundle) {
    UIBundle* bundle = rewards.bundle;
    struct Case {
        int index;
        std::vector<bool> shown;
    };
    for (const Case& c : {Case{1, {false, true, false}}, Case{0, {true, false, false}},
                          Case{2, {false, false, true}}, Case{5, {false, false, false}}}) {
        // The popup stays open from case to case, so each event must also hide the bundle shown
        // before. Index 5 matches none of the three: all are hidden, yet the popup is shown.
        Observer::EventDispatcher::Instance()->PostEvent<EventID::OnBundle>(c.index);
        Step();
        std::vector<bool> shown;
        for (const Ref<GameObject>& offer : bundle->bundles) shown.push_back(offer->activeSelf());
        EXPECT_EQ(shown, c.shown) << c.index;
        EXPECT_TRUE(Shown(bundle));
    }
}

TEST_F(Shops, TheGemShopMarksTheBoostOfferWhileTheBoostRuns) {
    UIGemShop* shop = rewards.gemShop;
    HudButton("FarmRight/BtnShop")->Click();
    Step();
    ASSERT_TRUE(Shown(shop));
    EXPECT_FALSE(shop->purchased->activeSelf());
    Popup(shop)->HidePopup(false);

    // The boost is started directly, without its video. The shop is closed first and opened again
    // afterwards, so the check sees the mark as an opening sets it.
    shop->countdown->CreateTimer();
    HudButton("FarmRight/BtnShop")->Click();
    Step();
    EXPECT_TRUE(shop->purchased->activeSelf());
    Popup(shop)->HidePopup(false);

    // A boost that has ended leaves no mark.
    WallClock::SetOffsetSeconds(31 * 60);
    RunFor(1.05f);
    ASSERT_FALSE(SpecialCountdown::boostActive);
    HudButton("FarmRight/BtnShop")->Click();
    Step();
    EXPECT_FALSE(shop->purchased->activeSelf());
}

TEST_F(Shops, MoneyOffersSaySoAndChangeNothing) {
    struct Case {
        Component* panel;
        const char* offer;
    };
    for (const Case& c :
         {Case{rewards.gemShop, "Panel/Offer1/BtnBuy"}, Case{rewards.coinShop, "Panel/Offer2/BtnBuy"},
          Case{rewards.rubyShop, "Panel/Offer0/BtnBuy"}, Case{rewards.currencyShop, "Panel/Offer3/BtnBuy"},
          Case{rewards.bundle, "Panel/Bundle0/BtnBuy"}}) {
        SCOPED_TRACE(c.offer);
        const double gold = PlayerPrefSave::Gold(), gems = PlayerPrefSave::Gem();
        // Every case expects the same notice, so a text left by the case before would hide a
        // missing one.
        NotiManager::instance->txtDes->text.clear();
        Button* buy = ButtonAt(c.panel, c.offer);
        ASSERT_NE(buy, nullptr);
        // The bundle popup is opened by its event because the index selects the bundle on show,
        // here the one whose button is pressed.
        if (c.panel == rewards.bundle)
            Observer::EventDispatcher::Instance()->PostEvent<EventID::OnBundle>(0);
        else
            Popup(c.panel)->ShowPopup(false);
        buy->Click();
        EXPECT_EQ(Notice(), "Purchases are not available in this version");
        EXPECT_EQ(PlayerPrefSave::Gold(), gold);
        EXPECT_EQ(PlayerPrefSave::Gem(), gems);
    }
}

TEST_F(Shops, GoldPacksAreBoughtWithGemsWhenTheyReach) {
    Button* buy = ButtonAt(rewards.coinShop, "Panel/Offer0/BtnBuy");
    Popup(rewards.coinShop)->ShowPopup(false);
    PlayerPrefSave::SetGem(ShopPrefabs::kGems10K - 1);
    const double gold = PlayerPrefSave::Gold();
    buy->Click();
    EXPECT_EQ(Notice(), "Not enough gems!");
    EXPECT_EQ(PlayerPrefSave::Gold(), gold);
    EXPECT_EQ(PlayerPrefSave::Gem(), ShopPrefabs::kGems10K - 1);

    // One gem short buys nothing and keeps the gems; with 5 more than the price, exactly 5 remain.
    PlayerPrefSave::SetGem(ShopPrefabs::kGems10K + 5);
    buy->Click();
    EXPECT_EQ(PlayerPrefSave::Gold(), gold + ShopPrefabs::kGold10K);
    EXPECT_EQ(PlayerPrefSave::Gem(), 5);
}

TEST_F(Shops, TheHudAndTheGemShopLeadToEveryShop) {
    struct Case {
        Button* press;
        Component* opens;
    };
    Button* shopButton = HudButton("FarmRight/BtnShop");
    for (const Case& c :
         {Case{shopButton, rewards.gemShop}, Case{HudButton("Gold/BtnPlus"), rewards.coinShop},
          Case{HudButton("Gem/BtnPlus"), rewards.currencyShop},
          Case{ButtonAt(rewards.gemShop, "Panel/BtnMore"), rewards.currencyShop},
          Case{ButtonAt(rewards.gemShop, "Panel/BtnOffers"), rewards.rubyShop},
          Case{ButtonAt(rewards.gemShop, "Panel/Offer0/BtnBuy"), rewards.boost}}) {
        ASSERT_NE(c.press, nullptr);
        const std::vector<Component*> all = {rewards.gemShop, rewards.coinShop, rewards.currencyShop,
                                             rewards.rubyShop, rewards.boost};
        // With these panels hidden first, the target can be on show only through this press. The
        // gem shop is then opened again for the other buttons, some of which sit inside it, but
        // not for the button that must open it itself.
        for (Component* p : all) Popup(p)->HidePopup(false);
        if (c.press != shopButton) Popup(rewards.gemShop)->ShowPopup(false);
        c.press->Click();
        Step();
        EXPECT_TRUE(Shown(c.opens)) << c.opens->name();
    }
}

}  // namespace
}  // namespace hm::test
