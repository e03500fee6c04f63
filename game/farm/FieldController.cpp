/*
 * Drives a field through free, growing and havest and back to free. The button handlers start the
 * farmer's animation, and the Check methods move the field on only once all its cells agree.
 * Growth runs on a saved countdown that ends in GrowComplete, or in LoadComplete when it was
 * resumed from a save. State changes go through ChangeItemOnField, which passes them to the cells
 * and saves them, while playerOnField decides whether animations and most offers follow.
 */
#include "game/farm/FieldController.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WhileAlive.h"
#include "engine/physics/Collider.h"
#include "engine/time/Tween.h"
#include "game/commerce/PlayerController.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/farm/FarmerZone.h"
#include "game/farm/ItemOnField.h"
#include "game/farm/RadialFill.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/NotiManager.h"

namespace hm {

using Observer::EventDispatcherExtension;

namespace {

constexpr int kTextGemsShort = 52;

// The farmer's tool collider, with which the farmer touches the cells while in a field.
void SetFarmerReach(Collider& farmer, bool on) {
    if (PlayerController* player = farmer.GetComponentInParent<PlayerController>())
        if (GameObject* reach = player->colliderAction.Get()) reach->SetActive(on);
}

}  // namespace

const ItemProduct& FieldController::Product() const {
    return ProductRow(dataManager.Get(), idProduct, "field", productReported_);
}

std::vector<BaseFarm::SavedKey> FieldController::SavedKeys() const {
    return {{KeyFollowPosition(kKeyStatus), ""}, {KeyFollowPosition(kKeyTime), ""}};
}

// The order matters: LoadSaveGame needs dataManager to look up the product, and each cell gets its
// field and its own save before the field's state is handed down. LoadSaveGame only sets
// currentStatus; the last call applies it to the cells and saves it.
void FieldController::Start() {
    ShowTimer(false);
    dataManager = DataManager::instance;
    for (const Ref<ItemOnField>& ref : ListItemOnField) {
        if (ItemOnField* cell = ref.Get()) {
            cell->fieldController = this;
            cell->LoadSaveGame();
        }
    }
    LoadSaveGame();
    ChangeItemOnField(currentStatus);
}

void FieldController::LoadSaveGame() {
    const std::string saved = GetValueStringFollowPosition(kKeyStatus, "");
    if (saved.empty()) {
        // With nothing saved, a tutorial field starts ripe and any other keeps its initial state.
        if (isTut) currentStatus = StatusField::havest;
        return;
    }
    const std::optional<StatusField> parsed = ParseStatusField(saved);
    if (!parsed)
        Log::Warn("saved ", KeyFollowPosition(kKeyStatus), " '", saved,
                  "' is not a field state; the field starts free");
    currentStatus = parsed.value_or(StatusField::free);
    // Only a growing field has a countdown to resume.
    if (currentStatus != StatusField::growing) return;

    // Whichever time the crop was sown with, the tutorial's or the product's.
    const std::optional<float> remaining =
        RemainingAfterOffline(kKeyTime, std::max(kTutorialGrowSeconds, Product().timeProduce));
    // No time is left, so the crop ripened while the game was closed.
    if (!remaining) {
        currentStatus = StatusField::havest;
        return;
    }
    ShowTimer(true);
    StartSavedCountDown(
        kKeyTime, *remaining, [this] { LoadComplete(); }, [this] { TweenFill(); });
}

void FieldController::ChangeItemOnField(StatusField statusField) {
    currentStatus = statusField;
    for (const Ref<ItemOnField>& ref : ListItemOnField)
        if (ItemOnField* cell = ref.Get()) cell->StatusItemOnField(statusField);
    SaveFollowPosition(kKeyStatus, StatusFieldName(statusField));
}

// The reach is switched on for every state, since sowing, watering and harvesting all work through
// the cells it touches.
void FieldController::OnTriggerEnter(Collider& other) {
    if (!IsFarmerBody(other)) return;
    playerOnField = true;
    SetFarmerReach(other, true);
    switch (currentStatus) {
        case StatusField::havest:
            OfferHarvest();
            break;
        case StatusField::growing:
            if (PlayerPrefSave::IdMissionCurrent() < kMissionSpeedUp) break;
            // The price is taken before OfferWater, which shows it, and UseGemWater later charges
            // the same stored figure even though time has run on.
            gemReduce = GemPrice(time);
            OfferWater();
            OfferAds();
            break;
        case StatusField::free:
            OfferSeed();
            break;
    }
}

void FieldController::OnTriggerExit(Collider& other) {
    if (!IsFarmerBody(other)) return;
    SetFarmerReach(other, false);
    PostAnim(StatusPlayer::free);
    playerOnField = false;
    CloseActionPanel();
    watering = false;
}

// The check covers cells that are all planted already; otherwise the field stays free until a
// later check finds the last one planted.
void FieldController::PressSeed() {
    PostAnim(StatusPlayer::gieohat);
    CheckChangeStatusGrow();
}

void FieldController::PressHarvest() {
    PostAnim(StatusPlayer::thuhoach);
    CheckChangeStatusFree();
}

// Paying does not end the growth by itself. It raises the watering flag, and CheckWaterAll
// finishes the crop once every cell is wet.
void FieldController::UseGemWater() {
    if (PayGem(gemReduce)) {
        PostAnim(StatusPlayer::tuoinuoc);
        watering = true;
        return;
    }
    NotiManager* noti = NotiManager::instance.Get();
    LanguageManager* language = LanguageManager::instance.Get();
    if (noti && language) noti->ShowNoti(language->GetValueLanguage(kTextGemsShort));
}

void FieldController::UseAdsHarvest() {
    FinishEarlyWithAd();
}

// A single unplanted cell keeps the field from growing: with 8 of 9 planted this returns early.
// Missing cells are skipped, here and in the other two checks.
void FieldController::CheckChangeStatusGrow() {
    for (const Ref<ItemOnField>& ref : ListItemOnField)
        if (ItemOnField* cell = ref.Get(); cell && !cell->onTree) return;
    ChangeItemOnField(StatusField::growing);
    if (playerOnField) PostAnim(StatusPlayer::free);
    ShowTimer(true);
    const bool tutorial = PlayerPrefSave::IdMissionCurrent() < kMissionSpeedUp;
    // Saved at once, not only from the first tick: a game left within that second would
    // otherwise find no time left, or the last growth's, and ripen the crop for free.
    StartSavedCountDown(
        kKeyTime, tutorial ? kTutorialGrowSeconds : Product().timeProduce, [this] { GrowComplete(); },
        [this] { TweenFill(); });
    // The panel is closed before the new offers are made, as closing it afterwards would take them
    // away. The price follows the start of the countdown because it is worked out from time.
    CloseActionPanel();
    gemReduce = GemPrice(time);
    if (!tutorial) {
        OfferWater();
        OfferAds();
    }
}

// The mirror of CheckChangeStatusGrow: one crop still standing keeps the field in havest, and the
// farmer, if present, goes on with the harvest animation. After the last crop the farmer stops and
// seed is offered.
void FieldController::CheckChangeStatusFree() {
    if (playerOnField) {
        PostAnim(StatusPlayer::thuhoach);
        watering = false;
    }
    for (const Ref<ItemOnField>& ref : ListItemOnField)
        if (ItemOnField* cell = ref.Get(); cell && cell->onTree) return;
    if (playerOnField) {
        PostAnim(StatusPlayer::free);
        OfferSeed();
    }
    ChangeItemOnField(StatusField::free);
}

void FieldController::CheckWaterAll() {
    for (const Ref<ItemOnField>& ref : ListItemOnField)
        if (ItemOnField* cell = ref.Get(); cell && !cell->isWater) return;
    if (playerOnField) PostAnim(StatusPlayer::free);
    FinishEarly();
}

void FieldController::GrowComplete() {
    ShowTimer(false);
    // If the field has already left the growing state, the end of the countdown only hides the
    // timer.
    if (currentStatus != StatusField::growing) return;
    ChangeItemOnField(StatusField::havest);
    if (playerOnField) {
        watering = false;
        OfferHarvest();
    }
}

// Ends a resumed growth. Unlike GrowComplete it goes on to the harvest check, so a field whose
// cells hold no crop turns free at once.
void FieldController::LoadComplete() {
    ShowTimer(false);
    if (currentStatus != StatusField::growing) return;
    ChangeItemOnField(StatusField::havest);
    CheckChangeStatusFree();
}

void FieldController::ShowTimer(bool show) {
    if (GameObject* timer = objTimer.Get()) timer->SetActive(show);
    if (!show) return;
    if (RadialFill* fill = imgTime.Get()) {
        // A fill tween still running from the last growth would overwrite the reset to 0.
        Tween::Kill(fill);
        fill->fillAmount = 0.f;
    }
}

void FieldController::TweenFill() {
    RadialFill* fill = imgTime.Get();
    if (!fill) return;
    const float produce = Product().timeProduce;
    // time is what remains, so 45 s left of 60 fills (60 - 45) / 60 = 0.25; a product without a
    // growing time shows a full ring.
    const float to = produce > 0.f ? (produce - time) / produce : 1.f;
    // Each call replaces the previous tween, so two never pull the ring towards different values.
    Tween::Kill(fill);
    Tween::To(
        fill, [fill] { return fill->fillAmount; }, [fill](float v) { fill->fillAmount = v; }, to, 1.f);
}

void FieldController::OfferSeed() {
    OfferAction(AllActionPlayer::Seed, WhileAlive<&FieldController::PressSeed>(this), true, Product().icon);
}

void FieldController::OfferHarvest() {
    OfferAction(AllActionPlayer::Harvest, WhileAlive<&FieldController::PressHarvest>(this), true);
}

void FieldController::OfferWater() {
    OfferAction(AllActionPlayer::Water, WhileAlive<&FieldController::UseGemWater>(this), false, {},
                gemReduce);
}

void FieldController::OfferAds() {
    OfferAction(AllActionPlayer::HarvestAds, WhileAlive<&FieldController::UseAdsHarvest>(this), false);
}

void FieldController::PostAnim(StatusPlayer status) {
    EventDispatcherExtension::PostEvent<EventID::OnChangeAnimPlayer>(this, status);
}

}  // namespace hm
