/*
 * Checks the game's visual effects from spawn to finish: bursts in the world, icons and badges
 * flying over the HUD, and the counters that rise when these land. The fixture builds the
 * progression HUD, attaches an effect manager to its canvas and steps time by hand. Effects come
 * from pools keyed by template, so tests look at a pool's list to find what was spawned, how many
 * were ever made and how many are still switched on. Many checks are about timing: a balance
 * changes at once, but the shown number waits for its icon or badge to arrive. The last test
 * covers the canvas conversions that place HUD effects over world points.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"
#include "game/core/CurrencyManager.h"
#include "game/prefabs/EffectPrefabs.h"
#include "game/presentation/CanvasReferenceScaler.h"
#include "game/presentation/CountUpText.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/IconScale.h"
#include "game/presentation/ItemFlyOnUI.h"
#include "game/presentation/ParticleLockAt.h"
#include "tests/game/progression/ProgressionTest.h"

namespace hm::test {
namespace {

// The progression's HUD with the effect manager of the boot scene pointed at it.
class EffectManagerTest : public ProgressionTest {
protected:
    // The base set-up has to run first, as it makes the canvas and HUD that the effects are built
    // on.
    void SetUp() override {
        ProgressionTest::SetUp();
        canvas = GameObject::Find("Canvas")->GetComponent<Canvas>();
        fx = EffectPrefabs::Build(canvas, ui.hud);
        Step(2);
    }

    // Every pooled object made from the template, active or not.
    size_t Made(const Template& prefab) { return SCR_Pool::GetObjectList(prefab).size(); }
    // Finished effects are switched off but stay in their pool, so this can be lower than Made.
    // The check on the reference skips entries whose object has been destroyed.
    size_t Active(const Template& prefab) {
        const auto& list = SCR_Pool::GetObjectList(prefab);
        return size_t(std::count_if(list.begin(), list.end(),
                                    [](const Ref<GameObject>& o) { return o && o->activeSelf(); }));
    }

    Canvas* canvas = nullptr;
    EffectManager* fx = nullptr;
};

// Follows one star icon frame by frame. A flight that ends early, late or off target fails, and so
// does a target that bounces twice or stays enlarged.
TEST_F(EffectManagerTest, AHudIconReachesItsTargetInAboutAFlightAndBouncesItOnce) {
    Transform* star = ui.hud->iconExp.Get();
    const glm::vec3 cell{2.f, 0.f, 4.f};
    fx->SpawnFxExpOnUI(cell);
    const auto& made = SCR_Pool::GetObjectList(fx->fxExpOnUi);
    ASSERT_EQ(made.size(), 1u);
    GameObject* icon = made[0].Get();
    // It starts where the camera sees the cell.
    const glm::vec2 seen = canvas->WorldToCanvasPosition(cell);
    // Both points are compared in screen pixels, since the icon's position on this canvas is a
    // screen position; one pixel of difference is allowed.
    EXPECT_NEAR(glm::distance(glm::vec2(icon->transform()->position()), canvas->CanvasToScreenPoint(seen)),
                0.f, 1.f);

    int bounces = 0;
    float arrived = -1.f;
    float last = star->localScale().x;
    glm::vec3 lastPosition = icon->transform()->position();
    // 90 frames cover the flight and the bounce after it.
    for (int frame = 1; frame <= 90; ++frame) {
        Step();
        const float s = star->localScale().x;
        // Counts only the moment the scale rises through 1.05, so a bounce lasting many frames
        // counts once.
        if (s > 1.05f && last <= 1.05f) ++bounces;
        last = s;
        // Switching itself off is the icon's sign of arrival. The last position is kept only while
        // it is active, so it is where the icon was just before it landed.
        if (arrived < 0.f && !icon->activeSelf()) arrived = float(frame) * kFrame;
        if (icon->activeSelf()) lastPosition = icon->transform()->position();
    }
    EXPECT_EQ(bounces, 1);
    EXPECT_GE(arrived, ItemFlyOnUI::kFlightSeconds);
    EXPECT_LE(arrived, ItemFlyOnUI::kFlightSeconds + 3.f * kFrame);
    EXPECT_NEAR(glm::distance(lastPosition, star->position()), 0.f, 0.5f);
    EXPECT_FLOAT_EQ(star->localScale().x, 1.f) << "settled back after 0.2 s";
}

TEST_F(EffectManagerTest, HarvestsReuseThePooledEffects) {
    Transform* cell = GameObject::Create("Cell")->transform();
    cell->SetPosition({1.f, 0.f, 3.f});
    // One harvest draws on all four of these pools: the world burst, the product icon, the star
    // and the floating count.
    const Template* pools[] = {&fx->fxProduct, &fx->fxProductOnUi, &fx->fxExpOnUi, &fx->fxtxtCount};
    std::vector<size_t> afterFirst;
    for (int harvest = 1; harvest <= 10; ++harvest) {
        fx->SpawnFxProduct(0, cell);
        // Long enough for the burst, the icon flight after it and the floating count to finish, so
        // each harvest starts with everything back in the pool.
        RunFor(2.5f);
        for (const Template* t : pools) EXPECT_EQ(Active(*t), 0u) << t->prefab() << " switched itself off";
        // The first harvest sets the mark; the nine after it must be served from the pool, leaving
        // each at one object.
        if (harvest == 1)
            for (const Template* t : pools) afterFirst.push_back(Made(*t));
    }
    for (size_t i = 0; i < afterFirst.size(); ++i) {
        EXPECT_EQ(afterFirst[i], 1u) << pools[i]->prefab();
        EXPECT_EQ(Made(*pools[i]), afterFirst[i])
            << pools[i]->prefab() << ": the tenth harvest made nothing new";
    }
    // One world burst hands exactly one product icon to the storage button each time.
    EXPECT_EQ(Made(fx->fxProductOnUi), 1u);
}

TEST_F(EffectManagerTest, AHarvestBurstSendsOneProductIconToStorageAndOneStarAndCount) {
    Transform* cell = GameObject::Create("Cell")->transform();
    fx->SpawnFxProduct(2, cell);
    Step();
    EXPECT_EQ(Active(fx->fxProduct), 1u);
    EXPECT_EQ(Active(fx->fxExpOnUi), 1u);
    ASSERT_EQ(Active(fx->fxtxtCount), 1u);
    GameObject* count = SCR_Pool::GetObjectList(fx->fxtxtCount)[0].Get();
    EXPECT_EQ(count->transform()->GetChild(0)->gameObject()->GetComponent<WorldText>()->text, "+1");
    // The count hangs under the effect manager and not under the cell it was spawned for.
    EXPECT_EQ(count->transform()->parent(), fx->transform());
    int products = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        // The product icon appears only when the burst hands it over, some time after the star.
        // Keeping the highest count over the run catches it at whatever frame it shows.
        products = std::max(products, int(Active(fx->fxProductOnUi)));
    }
    EXPECT_EQ(products, 1);
    ASSERT_EQ(Made(fx->fxProductOnUi), 1u);
    const Image* image = SCR_Pool::GetObjectList(fx->fxProductOnUi)[0]->GetComponent<Image>();
    // The code point is the carrot, the icon expected for product 2.
    EXPECT_EQ(image->sprite, Sprite::Icon(U'\U0001F955')) << "the product flies as its own icon";
}

TEST_F(EffectManagerTest, AGemWorldEffectSendsAGemAStarAndACount) {
    Transform* chest = GameObject::Create("Chest")->transform();
    fx->SpawnFxGem(chest);
    int gems = 0;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        // As with a harvest, the gem icon comes late, so the highest count is kept. The storage
        // icon must not appear at all, since a gem is not a product.
        gems = std::max(gems, int(Active(fx->fxGemOnUi)));
    }
    EXPECT_EQ(gems, 1);
    EXPECT_EQ(Made(fx->fxExpOnUi), 1u);
    EXPECT_EQ(Made(fx->fxtxtCount), 1u);
    EXPECT_EQ(Made(fx->fxProductOnUi), 0u);
}

TEST_F(EffectManagerTest, AGemRewardCountsUpOnlyWhenItsGemLandsOnTheCounter) {
    // A change of nothing brings the counter level with the saved balance, so that any later rise
    // in shown() comes from the gem.
    controller->ChangeGem(0, false);
    const double before = PlayerPrefSave::Gem();
    controller->ChangeGem(1, false);
    fx->SpawnFxGem(GameObject::Create("Chest")->transform());
    const CountUpText* gems = ui.hud->txtGem->GetComponent<CountUpText>();
    ASSERT_NE(gems, nullptr);
    float landed = -1.f;
    // Stops at the first frame where the number moves. If it never does, landed stays at -1 and
    // the lower limit below fails.
    for (int frame = 1; frame <= 150 && landed < 0.f; ++frame) {
        Step();
        if (gems->shown() > before) landed = float(frame) * kFrame;
    }
    // The burst hands its gem over near the end of its particles' lives (0.65 to 0.85 s), and the
    // icon flies for 0.6 s.
    EXPECT_GT(landed, 1.1f);
    EXPECT_LT(landed, 1.6f);
    RunFor(CountUpText::kCountSeconds);
    EXPECT_EQ(gems->shown(), before + 1);
    // Nothing may be left waiting, or the counter would go on holding back part of the balance.
    EXPECT_EQ(gems->expected(), 0);
}

TEST_F(EffectManagerTest, TheIncomeBadgeShowsTheShortAmountAndTheCounterCountsUpWhenItLands) {
    controller->ChangeGold(0, false);  // the balance the HUD shows from the start
    const double before = PlayerPrefSave::Gold();
    // The balance is paid before the badge is spawned. The badge only times when the HUD shows the
    // amount; it does not pay it.
    controller->ChangeGold(1500, false);
    fx->SpawnIncomeTextUI(EffectManager::kTypeGold, 1500);
    ASSERT_EQ(Made(fx->fxRewardUI), 1u);
    GameObject* badge = SCR_Pool::GetObjectList(fx->fxRewardUI)[0].Get();
    EXPECT_EQ(badge->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->text,
              "+" + CurrencyManager::Convert(1500));
    EXPECT_EQ(badge->transform()->GetChild(1)->gameObject()->GetComponent<Image>()->sprite, fx->icon[0]);

    const CountUpText* gold = ui.hud->txtGold->GetComponent<CountUpText>();
    ASSERT_NE(gold, nullptr);
    // The badge waits 0.5 s and flies for 1 s, landing at 1.5 s. The checks at 1.4 s and 1.6 s sit
    // on either side of that.
    RunFor(1.4f);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(gold->shown(), before) << "the rise waits for the badge";
    RunFor(0.2f);
    EXPECT_FALSE(badge->activeSelf()) << "landed after 0.5 s + 1 s";
    RunFor(CountUpText::kCountSeconds + 0.1f);
    EXPECT_EQ(gold->shown(), before + 1500);
    EXPECT_EQ(ui.hud->txtGold->text, CurrencyManager::Convert(before + 1500));

    // Spending shows at once.
    controller->ChangeGold(-1000, false);
    EXPECT_EQ(ui.hud->txtGold->text, CurrencyManager::Convert(before + 500));
}

TEST_F(EffectManagerTest, IncomeBurstsPickTheirCounterAndCapTheBurst) {
    struct Case {
        int type, total;
        ParticleLockAt* burst;
        float rate;
    };
    // Type 0 is gold, 1 is experience, and 2 and the unknown 7 both go to the gem burst. The rate
    // equals the total up to a limit of 200, so 500 gives 200. As 7 follows 2 on the same burst,
    // the rate must also drop from 200 to 3.
    const Case cases[] = {{0, 20, fx->goldFxUI.Get(), 20.f},
                          {1, 5, fx->expFxUI.Get(), 5.f},
                          {2, 500, fx->gemFxUI.Get(), 200.f},
                          {7, 3, fx->gemFxUI.Get(), 3.f}};
    for (const Case& c : cases) {
        // Stopped first, so that isPlaying afterwards can only come from this spawn.
        c.burst->particle->Stop(true);
        fx->SpawnIncomeUI(c.type, c.total);
        EXPECT_FLOAT_EQ(c.burst->particle->emission.rateOverTime, c.rate) << "type " << c.type;
        EXPECT_TRUE(c.burst->particle->isPlaying()) << "type " << c.type;
    }
}

TEST_F(EffectManagerTest, ParticleLockAtPullsLiveParticlesIntoTheTarget) {
    ParticleLockAt* burst = fx->gemFxUI.Get();
    ParticleSystem* system = burst->particle.Get();
    Transform* gem = ui.hud->iconGem.Get();
    const glm::vec2 aim(gem->position());
    burst->Emit(12);
    EXPECT_EQ(burst->NumParticlesAlive, 12);
    // Gives the particles time to spread out before the pull is measured; the farthest distance
    // now is the yardstick for later.
    RunFor(0.3f);
    ASSERT_GT(system->particleCount(), 0);
    float farthest = 0.f;
    for (const Particle& p : system->particles())
        farthest = std::max(farthest, glm::distance(glm::vec2(p.position), aim));

    int throbs = 0;
    float last = gem->localScale().x;
    // Starts far too large, so the test fails if no particle is ever seen in its last 0.3 s.
    float closestLate = 1e9f;
    for (int frame = 0; frame < 150; ++frame) {
        Step();
        // A throb counts when the scale starts to rise from its resting size of 1. The small
        // margin keeps rounding from being counted.
        if (gem->localScale().x > last + 1e-4f && last <= 1.f + 1e-4f) ++throbs;
        last = gem->localScale().x;
        for (const Particle& p : system->particles())
            if (p.remainingLifetime < 0.3f)
                closestLate = std::min(closestLate, glm::distance(glm::vec2(p.position), aim));
    }
    EXPECT_LT(closestLate, farthest * 0.5f) << "particles near their end are drawn in";
    EXPECT_GE(throbs, 1) << "the counter throbs as they land";
    EXPECT_EQ(system->particleCount(), 0);
    // The system reports itself stopped, and the burst its count of 0, only after a short while
    // without live particles.
    RunFor(0.2f);
    EXPECT_TRUE(system->isStopped());
    EXPECT_EQ(burst->NumParticlesAlive, 0);
}

TEST_F(EffectManagerTest, GeneralEffectsGoUnderTheirParentAndSwitchOffAfterThreeSeconds) {
    Transform* customer = GameObject::Create("Customer")->transform();
    struct Case {
        int id;
        Transform* parent;
        Transform* expected;
    };
    // With no parent given the effect goes under the manager itself; otherwise it goes under the
    // customer. In both cases the position passed in is a world position and must hold after
    // parenting.
    const Case cases[] = {
        {0, nullptr, fx->transform()}, {2, customer, customer}, {4, nullptr, fx->transform()}};
    for (const Case& c : cases) {
        fx->SpawnFx(c.id, {3.f, 1.f, 2.f}, c.parent);
        // The newest entry of the pool is the effect just spawned, as each id is used once here.
        GameObject* effect = SCR_Pool::GetObjectList(fx->listFx[size_t(c.id)]).back().Get();
        EXPECT_EQ(effect->transform()->parent(), c.expected) << "effect " << c.id;
        EXPECT_NEAR(glm::distance(effect->transform()->position(), glm::vec3(3.f, 1.f, 2.f)), 0.f, 1e-4f);
        // Checked at 2.9 s and 3.1 s, either side of the three-second life.
        RunFor(2.9f);
        EXPECT_TRUE(effect->activeSelf()) << "effect " << c.id;
        RunFor(0.2f);
        EXPECT_FALSE(effect->activeSelf()) << "effect " << c.id;
    }
    // An id outside the list must be skipped with a log line and not used as an index.
    fx->SpawnFx(9, {0.f, 0.f, 0.f});
    EXPECT_TRUE(Logged("EffectManager: there is no general effect 9; it is skipped"));
}

TEST_F(EffectManagerTest, FeedBurstsAsManyOfTheFoodAsAsked) {
    fx->SpawnFxAnimalFeed(3, {0.f, 5.f, 0.f}, 6);
    // Feeding uses entry 1 of the general effects, which the general test leaves out, and changes
    // its mesh and count for each call.
    GameObject* feed = SCR_Pool::GetObjectList(fx->listFx[1]).back().Get();
    Step(2);
    const ParticleSystem* system = feed->GetComponent<ParticleSystem>();
    EXPECT_EQ(system->particleCount(), 6);
    // The mesh must be that of product 3, the food asked for, or a pooled effect would show
    // whatever it threw last.
    EXPECT_EQ(system->renderer.mesh, fx->LookOf(3).mesh);
    // Feed lives longer than the other general effects, so this wait goes past five seconds and
    // not three.
    RunFor(5.1f);
    EXPECT_FALSE(feed->activeSelf());
}

TEST_F(EffectManagerTest, ACoinJumpsIntoThePlotAndSwitchesOff) {
    Transform* farmer = GameObject::Create("Farmer")->transform();
    Transform* plot = GameObject::Create("Plot")->transform();
    plot->SetPosition({4.f, 0.f, 0.f});
    fx->SpawnGold(farmer, plot, 0.5f);
    GameObject* coin = SCR_Pool::GetObjectList(fx->fxGold)[0].Get();
    // Half of the 0.5 s jump, where the arc is at its highest. Both ends lie at height 0, so a
    // height above 2 can only come from the jump.
    RunFor(0.25f);
    EXPECT_GT(coin->transform()->position().y, 2.f) << "half-way up its jump";
    RunFor(0.3f);
    EXPECT_FALSE(coin->activeSelf());
    // The coin keeps its last position after switching off, so the landing point can still be
    // read: the plot's x of 4.
    EXPECT_NEAR(coin->transform()->position().x, 4.f, 1e-3f);
}

TEST_F(EffectManagerTest, ClosingTheLevelUpSendsItsRewardsIntoTheCountersOneAfterTheOther) {
    PostExp(100.f);  // level 2: 50 gold and 3 gems, paid as the panel opens
    ASSERT_EQ(PlayerPrefSave::LevelCurrent(), 2);
    EXPECT_EQ(Made(fx->fxRewardUI), 0u);
    // The rewards are already in the balance; closing the panel is what sends the badges, so none
    // may exist before this call.
    levelUp->HidePopup();
    ASSERT_EQ(Made(fx->fxRewardUI), 1u);
    GameObject* gold = SCR_Pool::GetObjectList(fx->fxRewardUI)[0].Get();
    EXPECT_EQ(gold->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->text, "+50");
    // The second badge starts while the first, which lives 1.5 s, is still flying. The pool
    // therefore has to make a second object, found at index 1.
    RunFor(UILevelUp::kSecondBadgeDelay + 0.05f);
    ASSERT_EQ(Active(fx->fxRewardUI), 2u);
    GameObject* gems = SCR_Pool::GetObjectList(fx->fxRewardUI)[1].Get();
    EXPECT_EQ(gems->transform()->GetChild(0)->gameObject()->GetComponent<Text>()->text, "+3");
    EXPECT_EQ(gems->transform()->GetChild(1)->gameObject()->GetComponent<Image>()->sprite, fx->icon[2]);
    // Past the 1.5 s life of the later badge as well.
    RunFor(2.f);
    EXPECT_EQ(Active(fx->fxRewardUI), 0u);
}

// The reward belongs to the third post alone; the first two only add progress and must spawn no
// badge. The reward of this mission is 10 gold.
TEST_F(EffectManagerTest, AFinishedMissionShowsItsGoldRewardFlyingToTheCounter) {
    PostMission(0);
    PostMission(0);
    EXPECT_EQ(Made(fx->fxRewardUI), 0u);
    PostMission(0);  // the third of three
    ASSERT_EQ(Made(fx->fxRewardUI), 1u);
    EXPECT_EQ(SCR_Pool::GetObjectList(fx->fxRewardUI)[0]
                  ->transform()
                  ->GetChild(0)
                  ->gameObject()
                  ->GetComponent<Text>()
                  ->text,
              "+" + CurrencyManager::Convert(10));
}

// The canvas position of a screen point, and of the world point the camera sees there, for the
// three screen shapes the HUD is laid out for.
TEST_F(EffectManagerTest, ScreenCanvasAndWorldPositionsAgreeOnEveryScreenShape) {
    struct Case {
        glm::vec2 screen;
        glm::vec2 reference;
        float match;
        glm::vec2 canvasSize;
    };
    // The first two match by width, where 1080 units fill the screen at scale 1. The third matches
    // by height: 2048 / 1920 is about 1.067, so the 1536 pixels of width become 1440 units.
    const Case cases[] = {
        {{1080.f, 1920.f}, {1080.f, 1920.f}, 0.f, {1080.f, 1920.f}},
        {{1080.f, 2400.f}, {1080.f, 2400.f}, 0.f, {1080.f, 2400.f}},
        {{1536.f, 2048.f}, {1080.f, 1920.f}, 1.f, {1440.f, 1920.f}},
    };
    auto* scaler = canvas->gameObject()->AddComponent<CanvasReferenceScaler>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)));
        // The screen and the canvas are given the same size before the scaler is applied, because
        // the camera's screen points are compared with the canvas's further down.
        Screen::Set(int(c.screen.x), int(c.screen.y));
        canvas->SetScreenSizeOverride(c.screen);
        scaler->Apply(c.screen);
        EXPECT_EQ(scaler->GetScreenReferenceResolution(), c.reference);
        EXPECT_FLOAT_EQ(canvas->GetComponent<CanvasScaler>()->matchWidthOrHeight, c.match);
        EXPECT_NEAR(canvas->size().x, c.canvasSize.x, 0.5f);
        EXPECT_NEAR(canvas->size().y, c.canvasSize.y, 0.5f);

        // Canvas positions are counted from the centre, so the far corner of the third shape is
        // (720, 960), the middle of the screen is zero, and the left edge is at -720.
        const glm::vec2 corner = canvas->ScreenToCanvasPosition(c.screen);
        EXPECT_NEAR(corner.x, c.canvasSize.x / 2.f, 0.5f);
        EXPECT_NEAR(corner.y, c.canvasSize.y / 2.f, 0.5f);
        EXPECT_NEAR(glm::length(canvas->ScreenToCanvasPosition(c.screen / 2.f)), 0.f, 1e-3f);
        EXPECT_NEAR(canvas->ViewportToCanvasPosition({0.f, 1.f}).x, -c.canvasSize.x / 2.f, 0.5f);

        const glm::vec3 world{3.f, 0.f, 6.f};
        const glm::vec3 seen = camera->WorldToScreenPoint(world);
        // Reaches the canvas by two routes, straight from the world point and through the camera's
        // screen point. Both must agree within half a unit, and the way back must return to the
        // same pixel.
        const glm::vec2 viaWorld = canvas->WorldToCanvasPosition(world);
        const glm::vec2 viaScreen = canvas->ScreenToCanvasPosition(glm::vec2(seen));
        EXPECT_NEAR(glm::distance(viaWorld, viaScreen), 0.f, 0.5f);
        EXPECT_NEAR(glm::distance(canvas->CanvasToScreenPoint(viaWorld), glm::vec2(seen)), 0.f, 0.5f);
    }
}

}  // namespace
}  // namespace hm::test
