/*
 * Drives an animal pen through its cycle of hungry, grow and harvest, and checks what each step
 * saves, posts and pays. The tests work from outside: they move the farmer, press the offers
 * recorded on the bus and let time run, then read the pen's fields, the product stock and the
 * key-value store. Feeding needs a pen past its deaf time and three units of product 0, so most
 * tests call ReadyPen and then Feed. The restart tests keep the store between two pens, so the
 * second pen has to rebuild its state from what the first one saved.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/core/PlayerPrefSave.h"
#include "game/farm/AnimalAutoMove.h"
#include "game/farm/PositionKey.h"
#include "tests/game/farm/PenFixture.h"

namespace hm::test {
namespace {

// Has to match the place where MakePen puts the pen: the saved key is made from this position, and
// the wander test measures distances from it.
constexpr glm::vec3 kPenAt{10.f, 0.f, 10.f};

// Reads the store and not the pen's field, so a status that changed in memory but was not saved is
// noticed. Without an entry it returns "(none)", which equals no status name compared here.
std::string SavedPenStatus(KeyValueStore& store) {
    return store.GetString(PositionKey::Make(AnimalController::kKeyStatus, kPenAt), "(none)");
}

class AnimalControllerTest : public PenTest {
protected:
    // The extra 0.1 s puts the next EnterPen clearly past the time in which the pen ignores the
    // farmer.
    void ReadyPen() {
        MakePen();
        RunFor(AnimalController::kDeafSeconds + 0.1f);
    }
    // Fed with enough food in stock, from the panel.
    void Feed() {
        // One feeding takes three, so the stock ends where it was before the call.
        PlayerPrefSave::ChangeTotalProduct(0, 3);
        EnterPen();
        Press(AllActionPlayer::AnimalEat);
    }
};

TEST_F(AnimalControllerTest, IgnoresTheFarmerForItsFirstSecondAndAHalf) {
    farmer->transform()->SetPosition({10.f, 0.f, 4.2f});
    Step();
    MakePen();
    EnterPen();  // inside the zone well within the first 1.5 s
    EXPECT_EQ(bus->Last(AllActionPlayer::AnimalEat), nullptr);
    // The farmer goes out and comes back after the deaf time, so the offer checked below stems
    // from a fresh entry and not from the ignored one.
    LeavePen();
    RunFor(AnimalController::kDeafSeconds);
    EnterPen();
    const MessageUIAction* feed = bus->Last(AllActionPlayer::AnimalEat);
    ASSERT_NE(feed, nullptr);
    EXPECT_TRUE(feed->isShowOne);
    EXPECT_EQ(feed->idProduct, 0);
    // This test puts no food in stock, so the count is what a feeding needs, not what the player
    // has.
    EXPECT_EQ(feed->count, 3);
    EXPECT_EQ(feed->icon, "1F33E");
}

// Feeding with 2 of the 3 units must take nothing: stock, status and mission count stay as they
// are, and a purchase request goes out instead. The request carries a callback that does the
// feeding once the food is there.
TEST_F(AnimalControllerTest, ShortFoodAsksForTheWholeNeedAndTheBoughtFoodFeeds) {
    ReadyPen();
    PlayerPrefSave::ChangeTotalProduct(0, 2);
    EnterPen();
    Press(AllActionPlayer::AnimalEat);
    ASSERT_EQ(penBus->buyMore.size(), 1u);
    EXPECT_EQ(penBus->buyMore[0].idProduct, 0);
    EXPECT_EQ(penBus->buyMore[0].count, 3);  // the whole need, not the one missing
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(0), 2);
    EXPECT_EQ(pen->status, StatusAnimal::hungry);
    EXPECT_EQ(bus->MissionCount(AnimalController::kMissionFeed), 0);

    PlayerPrefSave::ChangeTotalProduct(0, 3);  // what the popup adds
    // The callback feeds but adds no goods, which is why the stock is raised first: 2 + 3 = 5, and
    // the feeding takes 3, leaving 2.
    penBus->buyMore[0].actionBuyComplete();
    EXPECT_EQ(pen->status, StatusAnimal::grow);
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(0), 2);
    EXPECT_EQ(bus->MissionCount(AnimalController::kMissionFeed), 1);
    EXPECT_EQ(SavedPenStatus(store()), "grow");

    // A second purchase landing on fed animals feeds nothing twice.
    PlayerPrefSave::ChangeTotalProduct(0, 3);
    // The pen is already in grow, so the callback has to look at the status before it takes food;
    // the stock stays at 2 + 3 = 5.
    penBus->buyMore[0].actionBuyComplete();
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(0), 5);
    EXPECT_EQ(bus->MissionCount(AnimalController::kMissionFeed), 1);
}

// The speed-ups come with the feeding during the feeding lesson (mission 2) and on arrival at a
// growing pen otherwise; below mission 4 a feeding grows in 2 seconds.
TEST_F(AnimalControllerTest, MissionsDecideTheSpeedUpsAndTheGrowthTime) {
    // offersOnEnter is read only for the cases that grow for 30 s; a growth of 2 s takes the other
    // branch below.
    struct Case {
        int mission;
        bool offersOnFeed;
        bool offersOnEnter;
        float growth;
    };
    for (const Case c : {Case{0, false, true, 2.f}, Case{2, true, false, 2.f}, Case{3, false, true, 2.f},
                         Case{4, false, true, 30.f}, Case{9, false, true, 30.f}}) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        // Without this the next pen would load the status saved by the case before it and would
        // not start hungry.
        store().DeleteAll();
        RestartPen(0);
        SetMission(c.mission);
        RunFor(AnimalController::kDeafSeconds + 0.1f);
        Feed();
        EXPECT_EQ(pen->time, c.growth);
        EXPECT_EQ(bus->Last(AllActionPlayer::ReduceTimeAnimalAds) != nullptr, c.offersOnFeed);
        EXPECT_EQ(bus->Last(AllActionPlayer::ReduceTimeAnimalGem) != nullptr, c.offersOnFeed);
        LeavePen();
        // Drops the offers posted so far, so whatever is found after the next entry was posted by
        // that entry.
        bus->Clear();
        if (c.growth > 2.f) {
            EnterPen();
            EXPECT_EQ(bus->Last(AllActionPlayer::ReduceTimeAnimalAds) != nullptr, c.offersOnEnter);
            const MessageUIAction* gem = bus->Last(AllActionPlayer::ReduceTimeAnimalGem);
            EXPECT_EQ(gem != nullptr, c.offersOnEnter);
            if (gem) {
                // At most 30 s are left, which is less than a whole minute, and the price has a
                // floor of 1 gem.
                EXPECT_EQ(gem->count, 1);
            }
            LeavePen();
        } else {
            // Ripe after 2 s: no third second is needed.
            RunFor(1.f);
            EXPECT_EQ(pen->status, StatusAnimal::harvest);
        }
        // Parks the farmer away from the pen, so that the next case does not begin with the farmer
        // in its zone.
        farmer->transform()->SetPosition({9.3f, 0.f, 0.f});
    }
}

TEST_F(AnimalControllerTest, CollectingTakesTheWholeYieldOnceAndOffersFeedAgain) {
    SetMission(5);
    ReadyPen();
    Feed();
    // A feeding at mission 5 grows for 30 s, so this leaves one second to spare.
    RunFor(31.f);
    ASSERT_EQ(pen->status, StatusAnimal::harvest);
    EXPECT_EQ(ActiveProduce(), kYieldQuantity);
    for (const Ref<GameObject>& p : pen->listProductHarvest) {
        // Local coordinates keep the bounds independent of where the pen stands.
        const glm::vec3 local = p->transform()->localPosition();
        EXPECT_LE(std::abs(local.x), AnimalController::kProduceSpread);
        EXPECT_LE(std::abs(local.z), AnimalController::kProduceSpread);
        EXPECT_EQ(local.y, 0.f);
    }
    // Copied before collecting, because the same objects are checked again at the end, whatever
    // the pen's own list holds by then.
    const std::vector<Ref<GameObject>> produce = pen->listProductHarvest;
    const MessageUIAction* collect = bus->Last(AllActionPlayer::AnimalHarvest);
    ASSERT_NE(collect, nullptr);
    // The message belongs to the bus, so its action is copied out before Clear drops the message.
    const auto press = collect->action;
    bus->Clear();
    press();
    press();  // a second press of the same button yields nothing
    // The stock, the experience and the saved status change at the press itself; no time has run
    // yet.
    EXPECT_EQ(PlayerPrefSave::GetTotalProduct(2), kYieldQuantity);
    ASSERT_EQ(bus->exps.size(), 1u);
    EXPECT_EQ(bus->exps[0], 5.f);
    EXPECT_EQ(pen->status, StatusAnimal::hungry);
    EXPECT_EQ(SavedPenStatus(store()), "hungry");

    // Unlike the stock, the mission reports come one per unit, 0.1 s apart. The 0.45 s must cover
    // the last of them and still end before the Feed offer, which is due at 0.5 s and is found at
    // 0.45 + 0.1 = 0.55 s.
    RunFor(0.45f);
    ASSERT_EQ(penBus->missionTimes.size(), size_t(kYieldQuantity));
    for (size_t i = 1; i < penBus->missionTimes.size(); ++i)
        EXPECT_NEAR(penBus->missionTimes[i] - penBus->missionTimes[i - 1], 0.1f, 0.02f);
    for (const Ref<GameObject>& p : produce) EXPECT_FALSE(p->activeSelf());

    // The Feed offer comes back half a second after collecting, while the farmer stays.
    EXPECT_EQ(bus->Last(AllActionPlayer::AnimalEat), nullptr);
    RunFor(0.1f);
    const MessageUIAction* feed = bus->Last(AllActionPlayer::AnimalEat);
    ASSERT_NE(feed, nullptr);
    EXPECT_TRUE(feed->isShowOne);
}

// The farmer leaves between the collecting and the delayed Feed offer, so the pen has to check for
// the farmer again when the delay ends.
TEST_F(AnimalControllerTest, FeedOfferIsNotRepeatedForAFarmerWhoLeft) {
    SetMission(0);
    ReadyPen();
    Feed();
    RunFor(2.5f);
    ASSERT_EQ(pen->status, StatusAnimal::harvest);
    Press(AllActionPlayer::AnimalHarvest);
    farmer->transform()->SetPosition({10.f, 0.f, 0.f});
    // A few steps let the pen register the exit before the bus is cleared; the 0.6 s that follow
    // then outlast the delay.
    Step(3);
    bus->Clear();
    RunFor(0.6f);
    EXPECT_EQ(bus->Last(AllActionPlayer::AnimalEat), nullptr);
}

// A restart counts the time away against the growth left; the yield that grew meanwhile lies in
// the pen again.
TEST_F(AnimalControllerTest, RestartCatchesUpOnTheGrowth) {
    // The growth is 30 s and 10 s of it pass before the exit, so 20 s remain. Being away 10 s
    // leaves 20 - 10 = 10, and being away 20 s is the boundary at which nothing is left and the
    // pen is ripe.
    struct Case {
        int64_t away;
        StatusAnimal status;
        float left;
    };
    for (const Case c : {Case{10, StatusAnimal::grow, 10.f}, Case{20, StatusAnimal::harvest, 0.f},
                         Case{3600, StatusAnimal::harvest, 0.f}}) {
        SCOPED_TRACE("away " + std::to_string(c.away));
        store().DeleteAll();
        RestartPen(0);
        SetMission(5);
        RunFor(AnimalController::kDeafSeconds + 0.1f);
        Feed();
        RunFor(10.f);  // 20 s left
        LeavePen();
        RestartPen(c.away);
        EXPECT_EQ(pen->status, c.status);
        // For the harvest cases the store last held grow, so this shows that the restart also
        // saves the status it works out.
        EXPECT_EQ(SavedPenStatus(store()), StatusAnimalName(c.status));
        if (c.status == StatusAnimal::grow) {
            // Growth is counted in one-second ticks, so the saved time can be up to a second off;
            // the extra second run below covers the same gap.
            EXPECT_NEAR(pen->time, c.left, 1.01f);
            EXPECT_TRUE(pen->objTimer->activeSelf());
            EXPECT_EQ(ActiveProduce(), 0);
            RunFor(c.left + 1.f);
            EXPECT_EQ(pen->status, StatusAnimal::harvest);
        }
        EXPECT_EQ(ActiveProduce(), kYieldQuantity);
        // A restarted pen is deaf again, so the farmer enters only after that time.
        RunFor(AnimalController::kDeafSeconds);
        EnterPen();
        EXPECT_NE(bus->Last(AllActionPlayer::AnimalHarvest), nullptr);
        farmer->transform()->SetPosition({9.3f, 0.f, 0.f});
    }
}

// The restart comes before the first one-second tick, so the status and the time must have been
// saved by the feeding itself: 30 - 5 = 25 s are left.
TEST_F(AnimalControllerTest, FeedingLeftWithinItsFirstSecondIsNotFree) {
    SetMission(5);
    ReadyPen();
    Feed();
    RestartPen(5);
    EXPECT_EQ(pen->status, StatusAnimal::grow);
    EXPECT_NEAR(pen->time, 25.f, 1.01f);
}

TEST_F(AnimalControllerTest, UnreadableSavedStateStartsHungryAndSaysSo) {
    // Written before MakePen, because the pen reads its saved status while it starts.
    store().SetString(PositionKey::Make(AnimalController::kKeyStatus, kPenAt), "sleepy");
    MakePen();
    EXPECT_EQ(pen->status, StatusAnimal::hungry);
    bool named = false;
    for (const std::string& m : logged) named = named || m.find("sleepy") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(AnimalControllerTest, GemsFinishTheGrowthAtTheNextTick) {
    SetMission(5);
    ReadyPen();
    PlayerPrefSave::SetGem(10);
    Feed();
    // At mission 5 the speed-ups are offered on entering a growing pen and not at the feeding, so
    // the farmer has to leave and come back.
    LeavePen();
    bus->Clear();
    EnterPen();
    Press(AllActionPlayer::ReduceTimeAnimalGem);
    EXPECT_EQ(PlayerPrefSave::Gem(), 9);
    // Paying does not set the status; it makes the next one-second tick the last, and 1.05 s is
    // sure to include one.
    RunFor(1.05f);
    EXPECT_EQ(pen->status, StatusAnimal::harvest);

    // Too few gems: nothing at all.
    PlayerPrefSave::SetGem(0);
    Press(AllActionPlayer::AnimalHarvest);
    // Waits out the delay after the harvest, so that there is a Feed offer to press.
    RunFor(AnimalController::kFeedOfferDelay + 0.05f);
    PlayerPrefSave::ChangeTotalProduct(0, 3);
    Press(AllActionPlayer::AnimalEat);
    LeavePen();
    EnterPen();
    Press(AllActionPlayer::ReduceTimeAnimalGem);
    RunFor(1.05f);
    EXPECT_EQ(pen->status, StatusAnimal::grow);
    EXPECT_EQ(PlayerPrefSave::Gem(), 0);
}

// Over ten minutes of wandering, fed and hungry, the animals never leave the mesh or the pen, and
// hungry ones stand still.
TEST_F(AnimalControllerTest, AnimalsWanderInsideThePenOnTheMesh) {
    SetMission(5);
    MakePen({{"count", 4}});
    BuildNavMesh();
    // A fixed seed for each animal makes the run repeatable; a name of nine letters gives 9 * 31 =
    // 279.
    for (const Ref<AnimalAutoMove>& a : pen->listAnimal) a->SeedRandom(uint32_t(a->name().size() * 31u));
    pen->ChangeStatusAnimal(StatusAnimal::grow);
    std::vector<glm::vec3> start;
    for (const Ref<AnimalAutoMove>& a : pen->listAnimal) start.push_back(a->transform()->position());
    float walked = 0.f;
    for (int second = 0; second < 600; ++second) {
        // Distances are added up second by second, so a walk that ends where it began still
        // counts.
        std::vector<glm::vec3> before;
        for (const Ref<AnimalAutoMove>& a : pen->listAnimal) before.push_back(a->transform()->position());
        RunFor(1.f);
        for (size_t i = 0; i < pen->listAnimal.size(); ++i) {
            AnimalAutoMove* a = pen->listAnimal[i].Get();
            const glm::vec3 p = a->transform()->position();
            walked += glm::length(p - before[i]);
            // ASSERT stops the test at the first escape; otherwise one lost animal would be
            // reported for every second that remains.
            ASSERT_TRUE(a->agent->isOnNavMesh()) << a->name() << " at " << second << " s";
            ASSERT_LT(std::abs(p.x - kPenAt.x), 3.5f) << a->name() << " at " << second << " s";
            ASSERT_LT(std::abs(p.z - kPenAt.z), 3.5f) << a->name() << " at " << second << " s";
        }
    }
    // That is 240 units in all, or an average of 0.1 a second for each of the four animals over
    // 600 s.
    EXPECT_GT(walked, 4.f * 60.f);  // they do wander

    pen->ChangeStatusAnimal(StatusAnimal::hungry);
    RunFor(8.f);  // a walk under way ends
    // Resting animals may still nudge each other aside in the crowd, but none sets off anywhere new.
    std::vector<glm::vec3> heading;
    for (const Ref<AnimalAutoMove>& a : pen->listAnimal) {
        // Destinations are compared and not positions, because a nudge moves an animal without
        // giving it a new target.
        heading.push_back(a->agent->destination());
        EXPECT_TRUE(a->fxSleep->activeSelf());
    }
    RunFor(30.f);
    for (size_t i = 0; i < pen->listAnimal.size(); ++i)
        EXPECT_EQ(pen->listAnimal[i]->agent->destination(), heading[i]) << pen->listAnimal[i]->name();
}

}  // namespace
}  // namespace hm::test
