/*
 * Drives the rooms' screen through its public methods and checks what the player would see: idle
 * income, claims, purchases with gems or videos, level locks, the HUD badge, showing and hiding,
 * and the translated title. The fixture builds the catalogue and the UI; the tests then write
 * moments, balances and purchases to PlayerPrefSave and let the screen read them back. Income is
 * refreshed on the screen's one-second clock, so a test that changes saved moments calls Tick()
 * before it reads the amount or its texts. Past moments are made by shifting WallClock briefly.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipTable.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/DataManager.h"
#include "game/core/GameStateManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/core/data/GameDataLoader.h"
#include "game/deco/ItemUIDeco.h"
#include "game/deco/UIDecoController.h"
#include "game/prefabs/ui/DecoScreenPrefab.h"
#include "game/prefabs/ui/NoticePrefab.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/NotiManager.h"
#include "game/presentation/SoundId.h"
#include "game/rewards/UIGemShop.h"
#include "game/services/AdManager.h"
#include "game/ui/UIMain.h"
#include "tests/game/farm/FarmFixture.h"

namespace hm::test {
namespace {

using DecoHouse::ItemUIDeco;
using DecoHouse::UIDecoController;

// The meaning of price depends on the type: gems for Gem, a number of videos for Ads. idleGem is
// earned per minute. Icon and model are the same for every item, as these tests tell items apart
// by number.
ItemDeco Item(TypeUnlockDecoRoom type, float price, float idleGem, int level = 1) {
    ItemDeco item;
    item.typeUnlock = type;
    item.price = price;
    item.idleGem = idleGem;
    item.levelUnlock = level;
    item.icon = "1F6CB";
    item.model = "sofa";
    return item;
}

// Rewarded videos that the test watches to the end when it says so.
class WatchedAds : public AdManager {
public:
    std::vector<RewardCallback> waiting;
    void ShowRewardedAd(RewardCallback callback) override { waiting.push_back(std::move(callback)); }
    void Complete() {
        // The list is moved out before the callbacks run, so a callback that asks for another
        // video adds to a fresh list and does not disturb the loop. That new video then waits for
        // the next Complete().
        std::vector<RewardCallback> paid = std::move(waiting);
        waiting.clear();
        for (RewardCallback& pay : paid) pay();
    }
};

// The rooms' screen over the farm of FarmTest, with the shipped language table, the notice
// line, sounds on the silent back end, a HUD badge and a catalogue of known prices and rates:
// room 0 holds a 30-gem item earning 0.5 a minute and a 3-video item earning 0.1; room 1 a 5-gem
// item earning 35.5; rooms 2 to 4 one 100-gem item each, from level 5.
class DecoScreenTest : public FarmTest {
protected:
    DecoScreenTest() {
        Screen::Set(540, 960);
        auto backend = std::make_unique<SilentAudioBackend>();
        // The pointer is taken before the back end is moved into the audio system, which owns it
        // from then on; Plays() reads its events through it.
        silent = backend.get();
        AudioSystem& system = world->AddSystem<AudioSystem>(std::move(backend));
        ClipTable clips;
        // One short clip serves indices 0 to 29. Plays() goes by the index, so the clips need no
        // sound of their own.
        auto clip = std::make_shared<AudioClip>();
        clip->samples.assign(size_t(clip->sampleRate / 20), 1000);
        for (int i = 0; i < 30; ++i) clips.Set(i, clip);
        system.SetClips(std::move(clips));
        GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        language = GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();
        language->Language = LoadGameData(HM_CONTENT_DIR).data.Language;
        ads = GameObject::Create("AdManager")->AddComponent<WatchedAds>();

        // The catalogue is filled in place before the screen is built, because the prefab below
        // receives a pointer to this very object.
        DataDecoRoom& rooms = DataManager::instance->DataDeco;
        rooms.listItemDeco.resize(5);
        rooms.listItemDeco[0].listDeco = {Item(TypeUnlockDecoRoom::Gem, 30, 0.5f),
                                          Item(TypeUnlockDecoRoom::Ads, 3, 0.1f)};
        rooms.listItemDeco[1].listDeco = {Item(TypeUnlockDecoRoom::Gem, 5, 35.5f)};
        rooms.listItemDeco[0].name = "Living Room";
        rooms.listItemDeco[0].idLanguage = 173;
        for (int r = 2; r < 5; ++r)
            rooms.listItemDeco[size_t(r)].listDeco = {Item(TypeUnlockDecoRoom::Gem, 100, 0, 5)};

        Canvas* canvas = UiFactory::CreateCanvas("Canvas");
        noti = Template(NoticePrefab::kName, &NoticePrefab::Build)
                   .Instantiate(canvas->transform())
                   ->GetComponent<NotiManager>();
        hud = GameObject::Create("Hud")->AddComponent<UIMain>();
        hud->iconNotiDeco = GameObject::Create("Badge");
        UIController::instance->UIMain = hud;
        screen = DecoScreenPrefab::Build(canvas->transform(), &rooms)->GetComponent<UIDecoController>();
        PlayerPrefSave::SetGem(0);
        Step();
    }

    // A saved moment that many seconds before now.
    static std::string Ago(int seconds) {
        // The saving code stamps the moment itself under a shifted clock, so the text has the
        // format of a real save. The offset found on entry is put back afterwards. A negative
        // argument gives a moment ahead: Ago(-3600) lies one hour from now.
        const int64_t offset = WallClock::OffsetSeconds();
        WallClock::SetOffsetSeconds(offset - seconds);
        const std::string moment = PlayerPrefSave::CurrentDateTimeText();
        WallClock::SetOffsetSeconds(offset);
        return moment;
    }
    // Owns the item without paying and stamps its income moment boughtAgo seconds back, or ahead
    // when negative. The item is not put on show, and the screen learns of it at the next Tick().
    static void Own(int room, int item, int boughtAgo) {
        PlayerPrefSave::UnlockDeco(room, item);
        const int64_t offset = WallClock::OffsetSeconds();
        WallClock::SetOffsetSeconds(offset - boughtAgo);
        PlayerPrefSave::SetTimeIdleDeco(room, item);
        WallClock::SetOffsetSeconds(offset);
    }
    // One tick of the screen's one-second income clock.
    void Tick() { RunFor(1.f); }
    // Entries are reused between rooms, so a spare one may linger inactive with an old number; the
    // active check skips it. Returns null when the open room has no such item.
    ItemUIDeco* Entry(int number) const {
        for (const Ref<ItemUIDeco>& e : screen->entries())
            if (e && e->gameObject()->activeSelf() && e->number == number) return e.Get();
        return nullptr;
    }
    // Counts from the start of the test, on the sound source alone. A test interested in a single
    // action compares with the count taken before it.
    int Plays(int clip) const {
        int n = 0;
        for (const auto& e : silent->events())
            n += e.kind == SilentAudioBackend::EventKind::Play && e.request.clipIndex == clip &&
                 e.request.source == AudioManager::kSourceSound;
        return n;
    }
    static bool Shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }

    SilentAudioBackend* silent = nullptr;
    LanguageManager* language = nullptr;
    WatchedAds* ads = nullptr;
    NotiManager* noti = nullptr;
    UIMain* hud = nullptr;
    UIDecoController* screen = nullptr;
};

// A purchase to set up before a case: catalogue indices and the seconds since it was bought.
struct Owned {
    int room, item, boughtAgo;
};
// claimedAgo is the age of the last claim in seconds. The rest is what the screen must show: the
// accrued gems, as a number and as text, the time text, the filled share of the window and the
// gems per minute.
struct IncomeCase {
    const char* name;
    int claimedAgo;
    std::vector<Owned> owned;
    float gem;
    const char* reward;
    const char* time;
    float fill;
    const char* rate;
};

TEST_F(DecoScreenTest, TheIdleIncomeOfTheWindowAndTheItems) {
    // The window is 21600 s (6 h) and earns 0.025 a minute with nothing owned. Second case: 60 min
    // x 0.025 = 1.5, plus 10 min x 0.5 = 5, gives 6.5. Third: the window ran from 8 h to 2 h ago
    // and the item came 7 h ago, so it earns for 5 h: 9 + 300 x 0.5 = 159. Fourth: the item came
    // after the window had filled, so it adds to the rate but not to the amount.
    const IncomeCase cases[] = {
        {"half an hour, nothing owned", 1800, {}, 0.75f, "0.75", "30:00", 1800.f / 21600.f, "0.025"},
        {"an item bought ten minutes ago",
         3600,
         {{0, 0, 600}},
         6.5f,
         "6.5",
         "01:00:00",
         3600.f / 21600.f,
         "0.525"},
        {"eight hours, the item from the first", 28800, {{0, 0, 25200}}, 159.f, "159", "MAX", 1.f, "0.525"},
        {"an item bought while the window is full", 28800, {{0, 0, 3600}}, 9.f, "9", "MAX", 1.f, "0.525"},
    };
    for (const IncomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, purchases of the case before would go on earning.
        store().DeleteAll();
        PlayerPrefSave::SetTimeTotalIdleDeco(Ago(c.claimedAgo));
        for (const Owned& o : c.owned) Own(o.room, o.item, o.boughtAgo);
        Tick();
        EXPECT_FLOAT_EQ(screen->gem, c.gem);
        EXPECT_EQ(screen->txtRewardGem->text, c.reward);
        EXPECT_EQ(screen->txtTimeIdle->text, c.time);
        EXPECT_FLOAT_EQ(screen->imgFillIdle->fillAmount, c.fill);
        EXPECT_EQ(screen->txtIncome->text, c.rate);
    }
}

// What a claim pays goes to the balance once, fraction and all, and the window starts again.
TEST_F(DecoScreenTest, AClaimPaysWhatAccruedExactlyOnce) {
    struct ClaimCase {
        int claimedAgo;
        std::vector<Owned> owned;
        double paid;
    };
    // First case: 16 min x 0.025 = 0.4, a fraction that must not be rounded away. Second: 60 min x
    // 0.025 = 1.5, plus one minute of the item at 35.5, makes 37.
    for (const ClaimCase& c : {ClaimCase{960, {}, 0.4}, ClaimCase{3600, {{1, 0, 60}}, 37.0}}) {
        SCOPED_TRACE(c.paid);
        store().DeleteAll();
        PlayerPrefSave::SetGem(0);
        PlayerPrefSave::SetTimeTotalIdleDeco(Ago(c.claimedAgo));
        for (const Owned& o : c.owned) Own(o.room, o.item, o.boughtAgo);
        Tick();
        screen->ClaimRewardIdle();
        EXPECT_NEAR(PlayerPrefSave::Gem(), c.paid, 1e-4);
        // Pressed again before the next tick: nothing more.
        screen->ClaimRewardIdle();
        EXPECT_NEAR(PlayerPrefSave::Gem(), c.paid, 1e-4);
        EXPECT_EQ(PlayerPrefSave::TimeTotalIdleDeco(), PlayerPrefSave::CurrentDateTimeText());
        // The moments of the owned items move to the claim along with the window, so income
        // already paid is not counted from the purchase again.
        for (const Owned& o : c.owned)
            EXPECT_EQ(PlayerPrefSave::GetTimeSaveIdleDeco(o.room, o.item),
                      PlayerPrefSave::CurrentDateTimeText());
        Tick();
        EXPECT_FLOAT_EQ(screen->gem, 0.f);
    }
}

// The whole part of the amount, held between 1 and 10: 9.9 gives 9, 0.4 is raised to 1 and 37 is
// cut to 10.
TEST_F(DecoScreenTest, TheGemBurstOfAClaim) {
    const std::pair<float, int> cases[] = {{0.f, 1}, {0.4f, 1}, {1.f, 1}, {9.9f, 9}, {10.f, 10}, {37.f, 10}};
    for (auto [paid, particles] : cases) EXPECT_EQ(UIDecoController::ParticleCount(paid), particles) << paid;
}

// A clock set back before the saved moments: no time has passed, nothing negative accrues.
TEST_F(DecoScreenTest, AClockSetBackCountsAsNoTimePassed) {
    PlayerPrefSave::SetTimeTotalIdleDeco(Ago(-3600));
    Own(0, 0, -1800);
    // Counted from its purchase alone, this item would earn 10 min x 35.5 = 355 gems. The window
    // has not begun yet, so it must add nothing.
    Own(1, 0, 600);  // bought before the clock went back, after the claim that now lies ahead
    Tick();
    EXPECT_FLOAT_EQ(screen->gem, 0.f);
    EXPECT_EQ(screen->txtRewardGem->text, "0");
    EXPECT_EQ(screen->txtTimeIdle->text, "00:00");
    EXPECT_FLOAT_EQ(screen->imgFillIdle->fillAmount, 0.f);
    screen->ClaimRewardIdle();
    EXPECT_EQ(PlayerPrefSave::Gem(), 0.0);
}

TEST_F(DecoScreenTest, BuyingForGems) {
    ItemUIDeco* sofa = Entry(0);
    ASSERT_NE(sofa, nullptr);
    EXPECT_TRUE(Shown(sofa->btnBuy));
    EXPECT_FALSE(Shown(sofa->btnBuybyAds));
    EXPECT_EQ(sofa->txtPrice->text, "30");

    // One gem short of the price: the press still clicks and shows the notice, but neither the
    // balance nor the ownership changes.
    PlayerPrefSave::SetGem(29);
    const int clicks = Plays(SoundId::Click);
    sofa->btnBuyItem();
    EXPECT_EQ(Plays(SoundId::Click), clicks + 1);
    EXPECT_EQ(noti->txtDes->text, language->GetValueLanguage(52));
    EXPECT_FALSE(PlayerPrefSave::CheckOwnDeco(0, 0));
    EXPECT_EQ(PlayerPrefSave::Gem(), 29.0);

    PlayerPrefSave::SetGem(31);
    sofa->btnBuyItem();
    EXPECT_TRUE(PlayerPrefSave::CheckOwnDeco(0, 0));
    EXPECT_EQ(PlayerPrefSave::Gem(), 1.0);
    // A purchase also puts the item on show in its room and starts its income from now.
    EXPECT_EQ(PlayerPrefSave::GetDecoCurrent(0), 0);
    EXPECT_EQ(PlayerPrefSave::GetTimeSaveIdleDeco(0, 0), PlayerPrefSave::CurrentDateTimeText());
    EXPECT_EQ(Plays(SoundId::UnlockPen), 1);
    EXPECT_FALSE(Shown(sofa->btnBuy));
    EXPECT_TRUE(Shown(sofa->btnUsing));
    EXPECT_FALSE(Shown(sofa->btnSelect));
}

// Three videos watched to the end own the item and show it; one not finished counts nothing.
TEST_F(DecoScreenTest, AnAdvertisementItemReachesItsCount) {
    PlayerPrefSave::SetGem(100);
    Entry(0)->btnBuyItem();  // the sofa, in use
    ItemUIDeco* tv = Entry(1);
    ASSERT_NE(tv, nullptr);
    EXPECT_TRUE(Shown(tv->btnBuybyAds));
    EXPECT_EQ(tv->txtAds->text, "0/3");
    tv->btnBuyItem();
    // Dropping the callback unrun stands for a video closed early. Progress is saved by the
    // callback and not by the press, so the count stays at 0.
    ads->waiting.clear();  // closed before the end
    EXPECT_EQ(PlayerPrefSave::GetAdsDeco(0, 1), 0);
    for (const char* shown : {"1/3", "2/3"}) {
        tv->btnBuyItem();
        ads->Complete();
        EXPECT_EQ(tv->txtAds->text, shown);
        EXPECT_FALSE(PlayerPrefSave::CheckOwnDeco(0, 1));
    }
    // The third video completes the price of 3. The item is then owned and takes the place of the
    // sofa, which stays owned and can be selected again.
    tv->btnBuyItem();
    ads->Complete();
    EXPECT_TRUE(PlayerPrefSave::CheckOwnDeco(0, 1));
    EXPECT_EQ(PlayerPrefSave::GetDecoCurrent(0), 1);
    EXPECT_TRUE(Shown(tv->btnUsing));
    EXPECT_TRUE(Shown(Entry(0)->btnSelect)) << "the sofa gives way";
    EXPECT_FALSE(Shown(Entry(0)->btnUsing));
}

// The level needed is 5 and reaching it is enough: 4 locks the item, 5 opens it. BtnSelectDeco()
// is called again after the level changes so that the list is filled anew.
TEST_F(DecoScreenTest, LockedBelowTheItemsLevel) {
    PlayerPrefSave::SetLevelCurrent(4);
    screen->BtnSelectDeco(2);
    ItemUIDeco* item = Entry(0);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(Shown(item->objLock));
    EXPECT_FALSE(Shown(item->objUnlock));
    EXPECT_EQ(item->txtUnlock->text, "5");
    PlayerPrefSave::SetLevelCurrent(5);
    screen->BtnSelectDeco(2);
    EXPECT_FALSE(Shown(Entry(0)->objLock));
    EXPECT_TRUE(Shown(Entry(0)->objUnlock));
    EXPECT_EQ(screen->entries().size(), 2u) << "the list reuses its entries";
}

// The badge shows while some item not owned costs no more than the balance, its price in
// videos counted as gems.
TEST_F(DecoScreenTest, TheBadgeFollowsEveryGemChange) {
    UIController& ui = *UIController::instance;
    // Inside this test the name hides the fixture's Step(), so no frame can be run by that name
    // here.
    struct Step {
        double gems;
        std::vector<std::pair<int, int>> owned;
        bool badge;
    };
    // The cheapest item not yet owned decides. With nothing owned that is the 3-video item, so 2
    // gems are too few and 3 are enough. Once it is owned the 5-gem item decides, and after that
    // the 30-gem one.
    const Step steps[] = {{2, {}, false},
                          {3, {}, true},
                          {3, {{0, 1}}, false},
                          {5, {{0, 1}}, true},
                          {5, {{0, 1}, {1, 0}}, false},
                          {30, {{0, 1}, {1, 0}}, true}};
    for (const Step& s : steps) {
        store().DeleteAll();
        for (auto [r, n] : s.owned) PlayerPrefSave::UnlockDeco(r, n);
        PlayerPrefSave::SetGem(0);
        // The change goes through the controller, as the badge is expected to follow at once, with
        // no frame run. Starting from 0 makes the new balance equal to the gems of the step.
        ui.ChangeGem(s.gems, false);
        EXPECT_EQ(hud->iconNotiDeco->activeSelf(), s.badge)
            << s.gems << " gems, " << s.owned.size() << " owned";
    }
}

// The screen shows only in the rooms; each entry toggles the list (the first opens it); the
// boost indicator of the farm screen is put away in the rooms and back on the farm while a boost runs.
TEST_F(DecoScreenTest, ShownInTheRoomsWithTheBoostIndicatorHandedOver) {
    UIGemShop* shop = GameObject::Create("GemShop")->AddComponent<UIGemShop>();
    shop->booster = GameObject::Create("Booster");
    UIController::instance->uiGemShop = shop;
    Step();
    EXPECT_EQ(screen->canvasGroup->alpha, 0.f);
    EXPECT_FALSE(screen->canvasGroup->blocksRaycasts);
    for (bool boosting : {true, false}) {
        SCOPED_TRACE(boosting ? "boosting" : "no boost");
        // The state the farm would be in before the player leaves it: the indicator is visible
        // exactly while a boost runs. Entering must hide it in both cases, and going back must not
        // bring it up without a boost.
        shop->isBoosting = boosting;
        shop->booster->SetActive(boosting);
        // Going back to the farm leaves the list as it was, so the second entry starts from open
        // and closes it.
        const bool wasOpen = screen->isOpening;
        GameStateManager::SceneDecoRoom(nullptr);
        EXPECT_EQ(screen->canvasGroup->alpha, 1.f);
        EXPECT_TRUE(screen->canvasGroup->interactable);
        EXPECT_EQ(screen->isOpening, !wasOpen);
        EXPECT_FALSE(shop->booster->activeSelf());
        screen->BackToFarm();
        EXPECT_EQ(GameStateManager::CurrentState(), GameState::SceneFarm);
        EXPECT_EQ(screen->canvasGroup->alpha, 0.f);
        EXPECT_EQ(shop->booster->activeSelf(), boosting);
    }
    EXPECT_FALSE(screen->isOpening) << "opened by the first entry, closed by the second";
    // The game state is reached through static calls and not through this fixture, so it is reset
    // here for the tests that follow.
    GameStateManager::ResetState();
}

// In language 0 the title reads the same as the room's own name, so the switch to language 1 is
// what proves the lookup by idLanguage. The text must change at once, without a frame or a new
// choice of room.
TEST_F(DecoScreenTest, TheRoomsTitleFollowsTheLanguage) {
    EXPECT_EQ(screen->txtTitle->text, "Living Room");
    language->ChangeLanguage(1);
    EXPECT_EQ(screen->txtTitle->text, "Ph\u00f2ng kh\u00e1ch");
    language->ChangeLanguage(0);
    EXPECT_EQ(screen->txtTitle->text, "Living Room");
}

}  // namespace
}  // namespace hm::test
