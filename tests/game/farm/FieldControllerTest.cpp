/*
 * Takes a crop field through its cycle of free, growing and ripe by walking a farmer over the
 * cells and pressing the offered buttons, then checks the field, its saved keys, the bus messages
 * and the farmer's status. Tests prepare saved values such as mission and gems, then create the
 * farmer and the field, enter the zone and act. Progress lives in the store under keys made from
 * positions, which lets a restarted field resume. Clearing the recorder between steps limits the
 * next checks to what that step sent. Most growth tests use mission 2, because earlier missions
 * have shortened growth or no speed-up offer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipTable.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/commerce/PlayerController.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/SCR_Pool.h"
#include "game/farm/PositionKey.h"
#include "game/farm/RadialFill.h"
#include "game/prefabs/EffectPrefabs.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/HouseAdNetwork.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/NotiManager.h"
#include "game/services/AdManager.h"
#include "tests/game/farm/FieldFixture.h"

namespace hm {
namespace {

using test::FieldTest;

// Keeps the reward callback instead of running it, so the test decides when, and whether, the
// advertisement pays out.
class ReadyAds : public AdManager {
public:
    std::vector<RewardCallback> shown;
    void ShowRewardedAd(RewardCallback callback) override { shown.push_back(std::move(callback)); }
};

// Writes a value under an object's position key without going through the object. It has to run
// before MakeField, which reads the saved state as the field is created.
void SaveRaw(KeyValueStore& store, const char* prefix, glm::vec3 at, const std::string& value) {
    store.SetString(PositionKey::Make(prefix, at), value);
}

// ---- creation ----------------------------------------------------------------------------------

TEST_F(FieldTest, TheTutorialFieldStartsRipeWithEveryCellPlantedOnAFreshInstall) {
    // Nothing is saved yet, so isTut alone makes the field ripe. In these tests look 0 is the
    // young plant and look 1 the grown one; a harvested cell shows neither.
    MakeField({{"isTut", true}});
    EXPECT_EQ(field->currentStatus, StatusField::havest);
    EXPECT_EQ(SavedFieldStatus(), "havest");
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(Cell(i)->onTree);
        EXPECT_TRUE(Shows(i, 1));
        EXPECT_FALSE(Shows(i, 0));
    }
    EXPECT_FALSE(field->objTimer->activeSelf());
}

TEST_F(FieldTest, AFreeFieldClearsItsCellsAndAnUnreadableStateCountsAsFree) {
    // A planted cell together with a state that matches no known name: the field must fall back to
    // free and also wipe the plant, in memory and in the store.
    SaveRaw(store(), ItemOnField::kKeyPlant, kCell0, "True");
    SaveRaw(store(), FieldController::kKeyStatus, {10.f, 0.f, 5.f}, "ripe!");
    MakeField();
    EXPECT_EQ(field->currentStatus, StatusField::free);
    EXPECT_FALSE(Cell(0)->onTree);
    EXPECT_EQ(SavedCellPlant(0), "False");
    EXPECT_EQ(SavedCellPlant(1), "False");
    EXPECT_EQ(SavedFieldStatus(), "free");
    // Calling front() on an empty vector is undefined, so this check has to stop the test first.
    // The warning must name both the key and the rejected text.
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.front().find("statusField105"), std::string::npos) << logged.front();
    EXPECT_NE(logged.front().find("ripe!"), std::string::npos) << logged.front();
}

// ---- the zone ----------------------------------------------------------------------------------

struct OfferCase {
    const char* stored;  // saved state, with secondsLeft for a growing one
    float secondsLeft;
    int mission;
    // Compared as a whole list, so the order in which the buttons are sent counts too.
    std::vector<AllActionPlayer> offered;
    int gems;  // shown on the Water button
};

// The gem prices follow the whole minutes left: 299 s holds four full minutes and costs 4, 119.5 s
// holds one and costs 1. The two cases at 300 s show that missions 0 and 1 offer no speed-up at
// all.
TEST_F(FieldTest, EnteringTheZoneOffersWhatTheStateAllows) {
    const std::vector<OfferCase> cases = {
        {"free", 0.f, 0, {AllActionPlayer::Seed}, 0},
        {"havest", 0.f, 0, {AllActionPlayer::Harvest}, 0},
        {"growing", 300.f, 0, {}, 0},
        {"growing", 300.f, 1, {}, 0},
        {"growing", 299.f, 2, {AllActionPlayer::Water, AllActionPlayer::HarvestAds}, 4},
        {"growing", 119.5f, 5, {AllActionPlayer::Water, AllActionPlayer::HarvestAds}, 1},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " at mission " + std::to_string(c.mission));
        world = std::make_unique<World>();
        MakeManagers();
        // The store outlives the World, so without this the previous case's state would leak in.
        // The mission is set afterwards because this call would erase it as well.
        store().DeleteAll();
        PlayerPrefSave::SetIdMissionCurrent(c.mission);
        SaveRaw(store(), FieldController::kKeyStatus, {10.f, 0.f, 5.f}, c.stored);
        store().SetFloat(PositionKey::Make(FieldController::kKeyTime, {10.f, 0.f, 5.f}), c.secondsLeft);
        // Both cells are saved as planted in each case, since growing and ripe fields need plants;
        // the free case clears them on creation.
        for (glm::vec3 at : {kCell0, kCell1}) SaveRaw(store(), ItemOnField::kKeyPlant, at, "True");
        MakeFarmer();
        MakeField();
        bus->Clear();

        Enter();
        EXPECT_TRUE(field->playerOnField);
        EXPECT_TRUE(reach->activeSelf());
        std::vector<AllActionPlayer> offered;
        for (const MessageUIAction& m : bus->actions) {
            ASSERT_TRUE(m.isShow);
            offered.push_back(m.actionPlayer);
            // One button replaces the panel; the pair adds up beside each other.
            EXPECT_EQ(m.isShowOne, c.offered.size() == 1);
        }
        EXPECT_EQ(offered, c.offered);
        // The Seed button carries the icon of the field's own crop, here product 0, Wheat.
        if (!c.offered.empty() && c.offered[0] == AllActionPlayer::Seed) {
            EXPECT_EQ(bus->actions[0].icon, "1F33E");
        }
        // Last returns null in the cases without a Water button, which skips this block. The price
        // on the button and the price kept by the field must agree.
        if (const MessageUIAction* water = bus->Last(AllActionPlayer::Water)) {
            EXPECT_EQ(water->count, c.gems);
            EXPECT_EQ(field->gemReduce, c.gems);
        }

        bus->Clear();
        Leave();
        EXPECT_FALSE(field->playerOnField);
        EXPECT_FALSE(reach->activeSelf());
        // Leaving may send several messages, so just the final one is checked: it must close the
        // panel and set the farmer free.
        ASSERT_FALSE(bus->actions.empty());
        EXPECT_FALSE(bus->actions.back().isShow);
        ASSERT_FALSE(bus->anims.empty());
        EXPECT_EQ(bus->anims.back(), StatusPlayer::free);
    }
}

// ---- sowing -----------------------------------------------------------------------------------

TEST_F(FieldTest, EarlyInTheTutorialASownFieldRipensInTwoSecondsWithNoSpeedUpOffered) {
    MakeFarmer();
    MakeField();
    Enter();
    Press(AllActionPlayer::Seed);
    EXPECT_EQ(FarmerStatus(), StatusPlayer::gieohat);

    WalkOnto(0);
    EXPECT_TRUE(Cell(0)->onTree);
    EXPECT_TRUE(Shows(0, 0));
    EXPECT_EQ(SavedCellPlant(0), "True");
    // One of two cells is planted, and the field stays free until the last one is.
    EXPECT_EQ(field->currentStatus, StatusField::free);
    bus->Clear();

    WalkOnto(1);
    EXPECT_EQ(field->currentStatus, StatusField::growing);
    EXPECT_EQ(SavedFieldStatus(), "growing");
    // Product 0 normally takes 300 s; with no mission saved on a fresh store the growth is cut to
    // 2 s.
    EXPECT_FLOAT_EQ(field->time, 2.f - 0.f);
    EXPECT_EQ(FarmerStatus(), StatusPlayer::free);
    EXPECT_TRUE(field->objTimer->activeSelf());
    // The recorder was cleared after the first cell, so this 1 is the second cell's step alone.
    EXPECT_EQ(bus->MissionCount(0), 1);
    // The panel closes and offers nothing while the growth lasts.
    ASSERT_EQ(bus->actions.size(), 1u);
    EXPECT_FALSE(bus->actions[0].isShow);

    bus->Clear();
    RunFor(2.05f);
    EXPECT_EQ(field->currentStatus, StatusField::havest);
    EXPECT_FALSE(field->objTimer->activeSelf());
    EXPECT_TRUE(Shows(0, 1));
    EXPECT_TRUE(Shows(1, 1));
    ASSERT_NE(bus->Last(AllActionPlayer::Harvest), nullptr);
    EXPECT_TRUE(bus->actions.back().isShowOne);
}

TEST_F(FieldTest, AFarmerStandingOnACellPlantsItOnceWithOneSoundAndOneMissionStep) {
    auto backend = std::make_unique<SilentAudioBackend>();
    // Taken before the move, which leaves backend empty. The audio system owns the object from
    // then on, so this pointer is good for as long as the World lives.
    SilentAudioBackend* silent = backend.get();
    AudioSystem& audio = world->AddSystem<AudioSystem>(std::move(backend));
    ClipTable clips;
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(2205, 1000);
    for (int i : {9, 10, 11}) clips.Set(i, clip);
    audio.SetClips(std::move(clips));
    GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    // Counts the started clips with index 9 to 11, so other sounds of the game do not disturb the
    // result.
    auto fieldSounds = [&] {
        int n = 0;
        for (const auto& e : silent->events())
            if (e.kind == SilentAudioBackend::EventKind::Play && e.request.clipIndex >= 9 &&
                e.request.clipIndex <= 11)
                ++n;
        return n;
    };

    MakeFarmer();
    MakeField({{"columns", 3}});  // a third cell keeps the field from growing
    Enter();
    Press(AllActionPlayer::Seed);
    bus->Clear();
    WalkOnto(0);
    RunFor(1.5f);  // some 75 physics steps on the cell, with the body and the tool on it
    EXPECT_EQ(bus->MissionCount(0), 1);
    // The sum alone would miss a surplus message with count 0, so the number of messages is
    // checked as well.
    EXPECT_EQ(bus->missions.size(), 1u);
    EXPECT_EQ(fieldSounds(), 1);
    EXPECT_EQ(field->currentStatus, StatusField::free);
}

TEST_F(FieldTest, LeavingMidSowingKeepsThePlantsUntilARestartClearsThem) {
    MakeFarmer();
    MakeField();
    Enter();
    Press(AllActionPlayer::Seed);
    WalkOnto(0);
    Leave();
    EXPECT_EQ(FarmerStatus(), StatusPlayer::free);
    EXPECT_TRUE(Cell(0)->onTree);
    EXPECT_TRUE(Shows(0, 0));
    EXPECT_EQ(field->currentStatus, StatusField::free);

    // Walking over the cells without pressing Seed plants nothing more.
    WalkOnto(1);
    EXPECT_FALSE(Cell(1)->onTree);

    RestartField(10);
    // The field was saved as free because its second cell was never planted, and a free field
    // clears its cells on creation. The half-finished sowing is therefore lost.
    EXPECT_EQ(field->currentStatus, StatusField::free);
    EXPECT_FALSE(Cell(0)->onTree);
    EXPECT_FALSE(Shows(0, 0));
    EXPECT_EQ(SavedCellPlant(0), "False");
}

// ---- growing ----------------------------------------------------------------------------------

TEST_F(FieldTest, AfterTheTutorialTheCropTakesItsTimeAndIsPricedByWhatIsLeft) {
    PlayerPrefSave::SetIdMissionCurrent(2);
    MakeFarmer();
    MakeField();
    SowAll();
    EXPECT_FLOAT_EQ(field->time, kWheatSeconds);
    // Closed, then the pair for the full 300 s: 5 gems.
    ASSERT_GE(bus->actions.size(), 3u);
    const size_t n = bus->actions.size();
    EXPECT_FALSE(bus->actions[n - 3].isShow);
    EXPECT_EQ(bus->actions[n - 2].actionPlayer, AllActionPlayer::Water);
    EXPECT_EQ(bus->actions[n - 2].count, 5);
    EXPECT_EQ(bus->actions[n - 1].actionPlayer, AllActionPlayer::HarvestAds);

    Leave();
    // About 180 s of growth have to pass, so the limit is 200 s and the step a coarse 0.05 s.
    ASSERT_TRUE(world->RunUntil([&] { return field->time < 120.5f; }, 200.f, 0.05f));
    bus->Clear();
    Enter();
    ASSERT_NE(bus->Last(AllActionPlayer::Water), nullptr);
    EXPECT_EQ(bus->Last(AllActionPlayer::Water)->count, 1);
    EXPECT_EQ(field->currentStatus, StatusField::growing);
    // Just under 120 s one full minute is left, hence the price of 1. With about 119 s left the
    // ring stands at (300 - 119) / 300, roughly 0.603, which lies between the two bounds below.
    ASSERT_LT(field->time, 120.f);
    // The ring shows the part grown: about 181 of 300 s.
    EXPECT_GT(field->imgTime->fillAmount, 0.59f);
    EXPECT_LT(field->imgTime->fillAmount, 0.62f);
}

TEST_F(FieldTest, WateringEveryCellAfterPayingEndsTheGrowthAtTheNextTick) {
    PlayerPrefSave::SetIdMissionCurrent(2);
    PlayerPrefSave::SetGem(12);
    MakeFarmer();
    MakeField();
    SowAll();
    Press(AllActionPlayer::Water);
    // The full 300 s cost 5 gems, and 12 - 5 leaves 7.
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gem(), 7);
    EXPECT_TRUE(field->watering);
    EXPECT_EQ(FarmerStatus(), StatusPlayer::tuoinuoc);

    WalkOnto(0);
    EXPECT_TRUE(Cell(1)->isWater);  // the farmer stood on it when paying
    EXPECT_TRUE(Cell(0)->isWater);
    // A watered cell takes the grown look at once, although the field itself is still growing.
    EXPECT_TRUE(Shows(0, 1));
    EXPECT_EQ(FarmerStatus(), StatusPlayer::free);
    // The last watered cell cuts the remaining time to 1 s instead of ending the growth on the
    // spot, so the usual countdown still makes the field ripe.
    EXPECT_FLOAT_EQ(field->time, 1.f);
    RunFor(1.05f);
    EXPECT_EQ(field->currentStatus, StatusField::havest);
    EXPECT_FALSE(field->watering);
    ASSERT_NE(bus->Last(AllActionPlayer::Harvest), nullptr);
    // Checked again at the end to show that finishing the growth takes no second payment.
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gem(), 7);
}

TEST_F(FieldTest, TooFewGemsForWateringShowTheNoticeAndChangeNothing) {
    auto& language = *GameObject::Create("LanguageManager")->AddComponent<LanguageManager>();
    // The notice is looked up at index 52, so the list needs 53 entries.
    language.Language.data.resize(53);
    language.Language.data[52] = {52, "Not enough gems!", "Khong du kim cuong!"};
    PlayerPrefSave::SetIdLanguage(LanguageManager::kEnglish);
    GameObject* line = GameObject::CreateWith<RectTransform>("Noti");
    auto* noti = line->AddComponent<NotiManager>();
    noti->txtDes = line->AddComponent<Text>();

    PlayerPrefSave::SetIdMissionCurrent(2);
    // One gem short of the 5 that a full 300 s growth costs.
    PlayerPrefSave::SetGem(4);
    MakeFarmer();
    MakeField();
    SowAll();
    const float left = field->time;
    Press(AllActionPlayer::Water);
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gem(), 4);
    EXPECT_FALSE(field->watering);
    EXPECT_EQ(FarmerStatus(), StatusPlayer::free);
    EXPECT_EQ(noti->txtDes->text, "Not enough gems!");
    WalkOnto(0);
    EXPECT_FALSE(Cell(0)->isWater);
    // Accepts anything from about 2 s less than before to no change. Ordinary ticks during the
    // walk fit in that range, while a cut to 1 s would not.
    EXPECT_NEAR(field->time, left - 1.f, 1.01f);
}

TEST_F(FieldTest, LeavingAfterPayingEndsWateringWithoutRefundAndKeepsWateredCells) {
    PlayerPrefSave::SetIdMissionCurrent(2);
    PlayerPrefSave::SetGem(20);
    MakeFarmer();
    // With three columns one cell can be watered while the others stay dry, so the growth is not
    // cut short.
    MakeField({{"columns", 3}});
    Enter();
    Press(AllActionPlayer::Seed);
    WalkOnto(0);
    WalkOnto(1);
    WalkOnto(2);
    ASSERT_EQ(field->currentStatus, StatusField::growing);
    // Sowing ends with the farmer on the third cell. Standing on the middle one when paying makes
    // it clear which cell gets watered.
    WalkOnto(1);  // off the third cell
    Press(AllActionPlayer::Water);
    Step(3);
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gem(), 15);
    EXPECT_TRUE(Cell(1)->isWater);

    Leave();
    EXPECT_FALSE(field->watering);
    EXPECT_DOUBLE_EQ(PlayerPrefSave::Gem(), 15);
    EXPECT_TRUE(Cell(1)->isWater);
    EXPECT_TRUE(Shows(1, 1));
    EXPECT_FALSE(Cell(0)->isWater);

    world->RunFor(60.f, 0.05f);
    bus->Clear();
    Enter();
    ASSERT_NE(bus->Last(AllActionPlayer::Water), nullptr);
    EXPECT_EQ(bus->Last(AllActionPlayer::Water)->count, BaseFarm::GemPrice(field->time));
    // After a further 60 s a little under 240 s remain, which is three full minutes. The line
    // above compares with the pricing function, this one with a fixed number, so a change in the
    // function itself would be noticed.
    EXPECT_EQ(bus->Last(AllActionPlayer::Water)->count, 3);
    // Without paying again the farmer waters nothing.
    WalkOnto(0);
    EXPECT_FALSE(Cell(0)->isWater);
}

TEST_F(FieldTest, TheAdvertisementButtonEndsTheGrowthOnlyWhenAnAdRewards) {
    PlayerPrefSave::SetIdMissionCurrent(2);
    GameObject::Create("AdManager")->AddComponent<AdManager>();
    MakeFarmer();
    MakeField();
    SowAll();
    // The plain AdManager has no network set here, so the press brings no reward and the 300 s
    // crop keeps growing.
    Press(AllActionPlayer::HarvestAds);
    RunFor(2.f);
    EXPECT_EQ(field->currentStatus, StatusField::growing);

    // Created second, this manager is the one that receives the next press, as the recorded
    // callback shows.
    ReadyAds* ads = GameObject::Create("ReadyAds")->AddComponent<ReadyAds>();
    Press(AllActionPlayer::HarvestAds);
    ASSERT_EQ(ads->shown.size(), 1u);
    // Stands for an advertisement watched to its end. The growth then finishes within about a
    // second.
    ads->shown[0]();
    RunFor(1.05f);
    EXPECT_EQ(field->currentStatus, StatusField::havest);
}

TEST_F(FieldTest, TheAdvertisementButtonFinishesTheGrowthAfterACompletedHouseAdvertisement) {
    PlayerPrefSave::SetCountPlayGame(2);
    PlayerPrefSave::SetIdMissionCurrent(2);
    GameObject* go = GameObject::Create("AdManager");
    HouseAdNetwork* house = go->AddComponent<HouseAdNetwork>();
    AdManager* ads = go->AddComponent<AdManager>();
    ads->network = house;
    MakeFarmer();
    MakeField();
    SowAll();
    // Closed before its five seconds: the crop keeps growing. Watched to the end: ripe.
    for (const float watch : {3.f, 5.5f}) {
        SCOPED_TRACE(watch);
        // The house advertisement has to be ready before the press, in the second round again
        // after the first was closed.
        ASSERT_TRUE(world->RunUntil([&] { return house->IsRewardedAdReady(""); }, 5.f, kFrame));
        Press(AllActionPlayer::HarvestAds);
        ASSERT_EQ(house->showing(), HouseAdNetwork::Format::Rewarded);
        RunFor(watch);
        house->Close();
        RunFor(1.1f);
        EXPECT_EQ(field->currentStatus, watch < 5.f ? StatusField::growing : StatusField::havest);
    }
}

// ---- restarts ---------------------------------------------------------------------------------

struct AwayCase {
    int64_t away;
    std::optional<float> left;  // none: ripe at once
};

TEST_F(FieldTest, ARestartWhileGrowingCatchesUpOnTheTimeAway) {
    // The crop needs 100 s, so 40 s away leaves 60. The pair 99 and 100 marks the edge between one
    // second left and ripe at once, and 5000 shows that a long absence does not leave a negative
    // time.
    const AwayCase cases[] = {{0, 100.f}, {40, 60.f}, {99, 1.f}, {100, std::nullopt}, {5000, std::nullopt}};
    for (const AwayCase& c : cases) {
        SCOPED_TRACE("away " + std::to_string(c.away));
        world = std::make_unique<World>();
        MakeManagers();
        store().DeleteAll();
        PlayerPrefSave::SetIdMissionCurrent(2);
        MakeFarmer();
        MakeField({{"idProduct", 1}});  // 100 s
        SowAll();
        // The expected values are 100 minus the time away, which holds just when no second has
        // been counted before leaving.
        ASSERT_FLOAT_EQ(field->time, kShortSeconds);
        // Left before the first tick: the saved time is already the whole growth.
        RestartField(c.away, {{"idProduct", 1}});
        if (c.left) {
            EXPECT_EQ(field->currentStatus, StatusField::growing);
            EXPECT_FLOAT_EQ(field->time, *c.left);
            EXPECT_TRUE(field->objTimer->activeSelf());
            EXPECT_TRUE(Shows(0, 0));
            // Stops half a second early to show that the field does not ripen too soon; the next
            // 0.55 s carry it past the end.
            world->RunFor(*c.left - 0.5f, 0.05f);
            EXPECT_EQ(field->currentStatus, StatusField::growing);
            RunFor(0.55f);
        }
        EXPECT_EQ(field->currentStatus, StatusField::havest);
        EXPECT_TRUE(Shows(0, 1));
        EXPECT_TRUE(Shows(1, 1));
        EXPECT_FALSE(field->objTimer->activeSelf());
    }
}

TEST_F(FieldTest, ASecondRestartBeforeTheFirstTickKeepsBothTimesAway) {
    PlayerPrefSave::SetIdMissionCurrent(2);
    MakeFarmer();
    MakeField({{"idProduct", 1}});  // 100 s
    SowAll();
    RestartField(40, {{"idProduct", 1}});
    ASSERT_FLOAT_EQ(field->time, 60.f);
    // The default of -1 cannot be mistaken for a saved time, so a missing key fails the check.
    EXPECT_FLOAT_EQ(store().GetFloat(field->KeyFollowPosition("TimeCooldown"), -1.f), 60.f)
        << "the resumed time is saved at once";
    RestartField(25, {{"idProduct", 1}});
    EXPECT_EQ(field->currentStatus, StatusField::growing);
    // 100 - 40 - 25 is 35. Had the first restart not saved its 60 s, the second would count from
    // 100 again and give 75.
    EXPECT_FLOAT_EQ(field->time, 35.f);
}

TEST_F(FieldTest, ARestartAfterTheClockWasSetBackLosesNoProgress) {
    PlayerPrefSave::SetIdMissionCurrent(2);
    MakeFarmer();
    MakeField({{"idProduct", 1}});
    SowAll();
    Leave();
    world->RunFor(30.f, 0.05f);
    const float left = field->time;
    ASSERT_LT(left, 70.f);
    // Drops earlier warnings so that front() below is the first one from the restart.
    logged.clear();
    // An hour backwards makes the time away negative. Subtracting it would add 3600 s to the
    // growth, so the field must keep the saved time as it is and log a warning.
    RestartField(-3600, {{"idProduct", 1}});
    EXPECT_EQ(field->currentStatus, StatusField::growing);
    EXPECT_FLOAT_EQ(field->time, left);
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.front().find("clock set back"), std::string::npos) << logged.front();
}

TEST_F(FieldTest, AResumedGrowthEndingWithTheFarmerInTheFieldGoesStraightToHarvesting) {
    PlayerPrefSave::SetIdMissionCurrent(2);
    MakeFarmer();
    MakeField({{"idProduct", 1}});
    SowAll();
    // 95 of the 100 s pass while away, so about 5 s remain for the farmer to wait in the field.
    RestartField(95, {{"idProduct", 1}});
    Enter();
    bus->Clear();
    RunFor(5.05f);
    EXPECT_EQ(field->currentStatus, StatusField::havest);
    EXPECT_EQ(FarmerStatus(), StatusPlayer::thuhoach);
    // Unlike a growth that was sown and finished in one session, this one puts the farmer straight
    // into harvesting, so no button is offered.
    EXPECT_EQ(bus->Last(AllActionPlayer::Harvest), nullptr);
    // The farmer harvests at once by walking.
    WalkOnto(0);
    EXPECT_FALSE(Cell(0)->onTree);
}

// ---- harvesting -------------------------------------------------------------------------------

TEST_F(FieldTest, HarvestingByWalkingTakesOneUnitPerPlantAndFreesTheField) {
    MakeFarmer();
    MakeField({{"isTut", true}});
    Enter();
    Press(AllActionPlayer::Harvest);
    EXPECT_EQ(FarmerStatus(), StatusPlayer::thuhoach);
    bus->Clear();

    WalkOnto(0);
    RunFor(1.f);  // standing on the harvested cell takes nothing more
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(0), 1);
    EXPECT_EQ(bus->productChanges, 1);
    // Wheat gives 2 experience per unit. Comparing the whole list also proves that the second
    // spent standing on the cell sent nothing more.
    EXPECT_EQ(bus->exps, std::vector<float>{2.f});
    EXPECT_EQ(bus->MissionCount(1), 1);
    EXPECT_FALSE(Shows(0, 0));
    EXPECT_FALSE(Shows(0, 1));
    EXPECT_EQ(SavedCellPlant(0), "False");
    // The other cell still carries its plant, so the field stays ripe until that one is taken too.
    EXPECT_EQ(field->currentStatus, StatusField::havest);

    bus->Clear();
    WalkOnto(1);
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(0), 2);
    EXPECT_EQ(field->currentStatus, StatusField::free);
    EXPECT_EQ(SavedFieldStatus(), "free");
    EXPECT_EQ(SavedCellPlant(1), "False");
    EXPECT_EQ(FarmerStatus(), StatusPlayer::free);
    ASSERT_NE(bus->Last(AllActionPlayer::Seed), nullptr);
    EXPECT_EQ(bus->MissionCount(1), 1);

    // The Seed offer works the same field again.
    Press(AllActionPlayer::Seed);
    EXPECT_EQ(FarmerStatus(), StatusPlayer::gieohat);
}

// The effects are presentation only: with or without them a harvest counts the same.
TEST_F(FieldTest, AHarvestShowsItsEffectWhenThereIsAnEffectManagerAndCountsTheSameWithout) {
    // The second run harvests the other cell of the same (saved) field.
    for (const int cell : {0, 1}) {
        const bool effects = cell == 0;
        SCOPED_TRACE(effects ? "with effects" : "without effects");
        // A restart with no time away keeps the store, so in the second round cell 0 is already
        // bare and the field is still ripe with cell 1 to harvest.
        Restart(0);
        // The pool is reached through static functions and can outlast a World, so it is emptied
        // before new effects are built.
        SCR_Pool::Flush();
        EffectManager* fx = effects ? EffectPrefabs::Build(nullptr, nullptr) : nullptr;
        MakeFarmer();
        MakeField({{"isTut", true}});
        // Read as a baseline because the second round starts with the unit from the first already
        // in stock.
        const int stock = PlayerPrefSave::GetTotalProduct(0);
        Enter();
        Press(AllActionPlayer::Harvest);
        bus->Clear();
        WalkOnto(cell);
        EXPECT_EQ(PlayerPrefSave::GetTotalProduct(0), stock + 1);
        EXPECT_EQ(bus->exps, std::vector<float>{2.f});
        EXPECT_EQ(bus->MissionCount(1), 1);
        // The streamed text is evaluated just when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(logged.empty()) << logged.front();
        if (!fx) continue;
        const auto& bursts = SCR_Pool::GetObjectList(fx->fxProduct);
        ASSERT_EQ(bursts.size(), 1u);
        // The burst must appear on the harvested cell; the tolerance allows for float rounding.
        EXPECT_NEAR(glm::distance(bursts[0]->transform()->position(), Cell(cell)->transform()->position()),
                    0.f, 1e-4f);
        EXPECT_EQ(SCR_Pool::GetObjectList(fx->fxtxtCount).size(), 1u);
    }
}

TEST_F(FieldTest, FarmStaffWorkCellsWithoutStockExperienceOrMissions) {
    MakeField({{"isTut", true}});
    GameObject* staff = GameObject::Create("Staff");
    // The tag tells the cells that this is not the player, whose harvest would count for stock,
    // experience and missions.
    staff->tag = "FarmStaff";
    staff->transform()->SetPosition({0.f, 0.f, 0.f});
    staff->AddComponent<SphereCollider>()->radius = 0.3f;
    for (glm::vec3 at : {kCell0, kCell1, glm::vec3(9.3f, 0.f, 0.f)}) {
        // Raised by the sphere's radius of 0.3, so that its lowest point is level with the cell.
        staff->transform()->SetPosition(at + glm::vec3(0.f, 0.3f, 0.f));
        RunFor(0.1f);
    }
    EXPECT_EQ(field->currentStatus, StatusField::havest);  // staff never call the field back
    EXPECT_FALSE(Cell(0)->onTree);
    // The plant is gone, yet nothing was added to stock: staff clear cells without any gain to the
    // player.
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(0), 0);
    EXPECT_TRUE(bus->exps.empty());
    EXPECT_TRUE(bus->missions.empty());
}

}  // namespace
}  // namespace hm
