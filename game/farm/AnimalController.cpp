/*
 * Drives a pen round the cycle hungry, grow, harvest and keeps its place in saved values.
 * FeedAnimal takes the food and starts the countdown of BaseFarm, whose last tick turns the pen to
 * harvest; HarvestAnimal stores the yield and turns it back to hungry. State changes go through
 * ChangeStatusAnimal, except that LoadSaveGame sets status directly and Start applies it
 * afterwards. A button carries a method of the pen and may be pressed late, so those methods check
 * status again before they act. playerOnField decides whether a change that comes by timer offers
 * the next button.
 */
#include "game/farm/AnimalController.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WhileAlive.h"
#include "engine/physics/Collider.h"
#include "engine/time/Timer.h"
#include "engine/time/Tween.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/MessageBuyMoreProduct.h"
#include "game/core/MessageUIAction.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/SCR_Pool.h"
#include "game/core/UIController.h"
#include "game/farm/AnimalAutoMove.h"
#include "game/farm/FarmerZone.h"
#include "game/farm/RadialFill.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/SoundId.h"

namespace hm {

using Observer::EventDispatcherExtension;

// Looks the row up anew at each call, so dataManager must be set first. Yield and food have
// separate flags, so a bad idProduct does not silence the report of a bad idFood.
const ItemProduct& AnimalController::Product() const {
    return ProductRow(dataManager.Get(), idProduct, "pen", productReported_);
}

const ItemProduct& AnimalController::Food() const {
    return ProductRow(dataManager.Get(), idFood, "pen", foodReported_);
}

// Replaces the default list because the pen's status key is known by its text here; shown stays
// empty since both texts are real saved keys.
std::vector<BaseFarm::SavedKey> AnimalController::SavedKeys() const {
    return {{KeyFollowPosition(kKeyStatus), ""}, {KeyFollowPosition(kKeyTime), ""}};
}

// The order matters: Product needs dataManager, and Quantity must be known before
// ChangeStatusAnimal, which lays out that many pieces when the saved state is harvest.
// LoadSaveGame settles status and, for growing animals, the countdown; ChangeStatusAnimal then
// applies the state to the animals, the timer and the produce.
void AnimalController::Start() {
    if (Collider* zone = collider.Get()) zone->SetEnabled(false);
    dataManager = DataManager::instance;
    Quantity = Product().Quantity;
    LoadSaveGame();
    ChangeStatusAnimal(status);
    Invoke("Delay", kDeafSeconds, [this] { Delay(); });
}

void AnimalController::Delay() {
    if (Collider* zone = collider.Get()) zone->SetEnabled(true);
}

// With nothing saved the pen keeps the status it was placed with; text that names no state falls
// back to hungry.
void AnimalController::LoadSaveGame() {
    const std::string saved = GetValueStringFollowPosition(kKeyStatus, "");
    if (saved.empty()) return;
    const std::optional<StatusAnimal> parsed = ParseStatusAnimal(saved);
    if (!parsed)
        Log::Warn("saved ", KeyFollowPosition(kKeyStatus), " '", saved,
                  "' is not a pen state; the animals start hungry");
    status = parsed.value_or(StatusAnimal::hungry);
    if (status != StatusAnimal::grow) return;
    // Whichever time the animals were fed with, the tutorial's or the yield's.
    const std::optional<float> remaining =
        RemainingAfterOffline(kKeyTime, std::max(kTutorialGrowSeconds, Product().timeProduce));
    // None left means the yield ripened while the game was closed: status alone is set, and Start
    // lays out the produce. With 50 s saved and 80 s away the pen opens in harvest; with 20 s away
    // it grows on for 30 s.
    if (!remaining) {
        status = StatusAnimal::harvest;
        return;
    }
    StartGrowth(*remaining, true);
}

// Feeding and loading both start the growth here; fromLoad picks the ending, silent after a load
// and with the pen's sound after a feeding. The caller sets status to grow itself.
void AnimalController::StartGrowth(float seconds, bool fromLoad) {
    ShowTimer(true);
    StartCountDownTime(
        seconds,
        [this, fromLoad] {
            if (fromLoad)
                LoadComplete();
            else
                GrowComplete();
        },
        nullptr, [this] { GrowTick(); });
    // Saved at once, not only from the first tick: a game left within that second would otherwise
    // find the last growth's time, or none, and get the yield for free.
    SaveFollowPosition(kKeyTime, time);
}

// Applies a state, then saves its name. Entering harvest lays out new produce at each call without
// hiding the old, so call it once per yield.
void AnimalController::ChangeStatusAnimal(StatusAnimal _status) {
    status = _status;
    switch (status) {
        case StatusAnimal::harvest:
            for (const Ref<AnimalAutoMove>& a : listAnimal)
                if (AnimalAutoMove* animal = a.Get()) animal->ChangeStatusMove();
            if (GameObject* timer = objTimer.Get()) timer->SetActive(false);
            SpawnProductObject();
            break;
        case StatusAnimal::grow:
            if (GameObject* timer = objTimer.Get()) timer->SetActive(true);
            for (const Ref<AnimalAutoMove>& a : listAnimal)
                if (AnimalAutoMove* animal = a.Get()) animal->ChangeStatusMove();
            break;
        case StatusAnimal::hungry:
            for (const Ref<AnimalAutoMove>& a : listAnimal)
                if (AnimalAutoMove* animal = a.Get()) animal->ChangeStatusIdle();
            break;
    }
    SaveFollowPosition(kKeyStatus, StatusAnimalName(status));
}

void AnimalController::SpawnProductObject() {
    listProductHarvest.clear();
    if (!prefProduct.valid()) {
        Log::Warn("pen '", name(), "' has no produce template; nothing shows in the pen");
        return;
    }
    // x and z are drawn separately, so the pieces fill a square: one near 2.5, 2.5 lies about 3.5
    // from the centre.
    std::uniform_real_distribution<float> spread(-kProduceSpread, kProduceSpread);
    for (int i = 0; i < Quantity; ++i) {
        GameObject* produce = SCR_Pool::GetFreeObject(prefProduct);
        // A piece the pool cannot give is left out of the pen, though HarvestAnimal still stores
        // the full Quantity.
        if (!produce) continue;
        produce->transform()->SetParent(posProduct.Get() ? posProduct.Get() : transform(), false);
        listProductHarvest.push_back(produce);
        const float x = spread(random_);
        const float z = spread(random_);
        produce->transform()->SetLocalPosition({x, 0.f, z});
    }
}

void AnimalController::OnTriggerEnter(Collider& other) {
    if (!IsFarmerBody(other)) return;
    PenSound();
    playerOnField = true;
    switch (status) {
        case StatusAnimal::harvest:
            OfferCollect();
            break;
        case StatusAnimal::grow:
            // The price is fixed on arrival and charged as shown: with 300 s left it is 5 gems,
            // even if the button is pressed a minute later.
            gemReduce = GemPrice(time);
            if (PlayerPrefSave::IdMissionCurrent() == kMissionFeedLesson) break;
            OfferAds();
            OfferGem();
            break;
        case StatusAnimal::hungry:
            OfferFeed();
            break;
    }
}

void AnimalController::OnTriggerExit(Collider& other) {
    if (!IsFarmerBody(other)) return;
    // Cleared so that a growth ending later, or the delayed feed offer, opens no button for an
    // absent farmer.
    playerOnField = false;
    CloseActionPanel();
}

void AnimalController::FeedAnimal() {
    // Bought food arrives later; by then the animals may have been fed another way.
    if (status != StatusAnimal::hungry) return;
    // Short food is not taken in part: nothing changes here, and the purchase calls this method
    // again, which repeats the checks of status and stock.
    if (PlayerPrefSave::GetTotalProduct(idFood) < foodNeed) {
        MessageBuyMoreProduct m;
        m.idProduct = idFood;
        m.count = foodNeed;
        m.actionBuyComplete = WhileAlive<&AnimalController::FeedAnimal>(this);
        EventDispatcherExtension::PostEvent<EventID::OnBuyMoreProduct>(this, std::move(m));
        return;
    }
    EventDispatcherExtension::PostEvent<EventID::OnUpdateMission>(this, MessageMission{kMissionFeed, 1});
    PlayerPrefSave::ChangeTotalProduct(idFood, -foodNeed);
    if (RadialFill* fill = imgTime.Get()) fill->fillAmount = 0.f;
    ChangeStatusAnimal(StatusAnimal::grow);
    // Mission 3 still grows for 2 s; mission 4 is the first to take the row's timeProduce.
    const bool tutorial = PlayerPrefSave::IdMissionCurrent() < kMissionFullGrowth;
    StartGrowth(tutorial ? kTutorialGrowSeconds : Product().timeProduce, false);
    // Cleared before the lesson's speed-ups are offered, or it would take them away again. The
    // price needs the time StartGrowth has just set: 2 s cost 1 gem.
    CloseActionPanel();
    gemReduce = GemPrice(time);
    if (PlayerPrefSave::IdMissionCurrent() == kMissionFeedLesson) {
        OfferAds();
        OfferGem();
    }
    PenSound();
    if (EffectManager* fx = EffectManager::instance.Get())
        fx->SpawnFxAnimalFeed(idFood, transform()->position() + glm::vec3(0.f, kFeedEffectHeight, 0.f),
                              foodNeed);
}

void AnimalController::HarvestAnimal() {
    // The change to hungry below makes a second press do nothing, so one yield is stored once.
    if (status != StatusAnimal::harvest) return;
    const ItemProduct& row = Product();
    if (UIController* ui = UIController::instance.Get())
        ui->ChangeProduct(idProduct, Quantity);
    else
        Log::Warn("no UIController: pen '", name(), "' cannot store its ", Quantity, " units");
    EventDispatcherExtension::PostEvent<EventID::OnChangeExp>(this, row.exp);
    // The produce leaves the pen one by one; a yield that comes again meanwhile is a fresh list.
    std::vector<Ref<GameObject>> produce = std::move(listProductHarvest);
    // A moved-from vector has no promised contents, so it is emptied explicitly.
    listProductHarvest.clear();
    ChangeStatusAnimal(StatusAnimal::hungry);
    StartCoroutine(effectHarvest(std::move(produce)));
    // playerOnField is read when the timer fires, so a farmer who left within the half second gets
    // no button.
    Timer::Once(kFeedOfferDelay, this, [this] {
        if (playerOnField) OfferFeed();
    });
    if (AudioManager* audio = AudioManager::instance.Get()) audio->PlaySound(SoundId::Harvest);
}

// Takes the list by value because the coroutine outlives the call and needs its own copy across
// the waits. It counts one mission unit per entry, even when the object is gone; 5 pieces take
// about 0.5 s.
Routine AnimalController::effectHarvest(std::vector<Ref<GameObject>> produce) {
    for (size_t i = 0; i < produce.size(); ++i) {
        EventDispatcherExtension::PostEvent<EventID::OnUpdateMission>(this,
                                                                      MessageMission{kMissionCollect, 1});
        if (GameObject* item = produce[i].Get()) {
            if (EffectManager* fx = EffectManager::instance.Get()) {
                const glm::vec3 at = item->transform()->position();
                fx->SpawnFxProductOnUI(at, idProduct);
                fx->SpawnFxExpOnUI(at);
                fx->SpawnFxTxtCount(at);
            }
            item->SetActive(false);
        }
        co_await WaitSeconds(kCollectStep);
    }
}

// Needs a running countdown, so a late press of an old button charges nothing. With too few gems
// the growth simply goes on.
void AnimalController::ReduceTimeAnimalByGem() {
    if (status != StatusAnimal::grow || !CountingDown()) return;
    FinishEarlyWithGem(gemReduce);
}

void AnimalController::ReduceTimeByAds() {
    if (status != StatusAnimal::grow || !CountingDown()) return;
    FinishEarlyWithAd();
}

void AnimalController::GrowTick() {
    SaveFollowPosition(kKeyTime, time);
    RadialFill* fill = imgTime.Get();
    if (!fill) return;
    const float produce = Product().timeProduce;
    // The share of the row's full growth already done: 60 s with 45 left gives 0.25. The
    // tutorial's growth is measured against the same row, so 1 s left gives about 0.98. A row
    // without growth time would divide by zero and counts as full.
    const float to = produce > 0.f ? (produce - time) / produce : 1.f;
    // The tween lasts as long as a tick, so the bar moves on steadily; the old one is stopped
    // first so that two do not write the same value.
    Tween::Kill(fill);
    Tween::To(
        fill, [fill] { return fill->fillAmount; }, [fill](float v) { fill->fillAmount = v; }, to, 1.f);
}

// The state changes before the offer, since HarvestAnimal does nothing in another state.
void AnimalController::GrowComplete() {
    ChangeStatusAnimal(StatusAnimal::harvest);
    if (playerOnField) OfferCollect();
    PenSound();
}

void AnimalController::LoadComplete() {
    ChangeStatusAnimal(StatusAnimal::harvest);
    if (playerOnField) OfferCollect();
}

// Showing also empties the bar; a tween left from an earlier growth is stopped first, or it would
// write over the 0.
void AnimalController::ShowTimer(bool show) {
    if (GameObject* timer = objTimer.Get()) timer->SetActive(show);
    if (!show) return;
    if (RadialFill* fill = imgTime.Get()) {
        Tween::Kill(fill);
        fill->fillAmount = 0.f;
    }
}

void AnimalController::PenSound() {
    AudioManager* audio = AudioManager::instance.Get();
    if (!audio) return;
    if (idProduct == kProductMilk)
        audio->PlayRandomSound(SoundId::AnimalMilk);
    else if (idProduct == kProductEgg)
        audio->PlaySound(SoundId::AnimalEgg);
}

void AnimalController::OfferFeed() {
    // The feed button shows the food's stock, so this offer names the food.
    MessageUIAction m;
    m.isShow = true;
    m.isShowOne = true;
    m.actionPlayer = AllActionPlayer::AnimalEat;
    m.icon = Food().icon;
    m.idProduct = idFood;
    m.count = foodNeed;
    m.action = WhileAlive<&AnimalController::FeedAnimal>(this);
    EventDispatcherExtension::PostEvent<EventID::OnShowUIAction>(this, std::move(m));
}

// Sent alone, so it replaces speed-up buttons still showing; OfferAds and OfferGem pass false and
// can stand side by side.
void AnimalController::OfferCollect() {
    OfferAction(AllActionPlayer::AnimalHarvest, WhileAlive<&AnimalController::HarvestAnimal>(this), true,
                iconHarvest);
}

void AnimalController::OfferAds() {
    OfferAction(AllActionPlayer::ReduceTimeAnimalAds, WhileAlive<&AnimalController::ReduceTimeByAds>(this),
                false, iconHarvest);
}

// The count shown is gemReduce, the same field a press charges, so it must be set before this
// call.
void AnimalController::OfferGem() {
    OfferAction(AllActionPlayer::ReduceTimeAnimalGem,
                WhileAlive<&AnimalController::ReduceTimeAnimalByGem>(this), false, iconHarvest, gemReduce);
}

}  // namespace hm
