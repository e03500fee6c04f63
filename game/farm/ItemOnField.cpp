/*
 * Keeps one crop cell's plant, visuals and save in step with the state of its field. Trigger
 * contacts from the farmer or staff are matched against the field's current status, and the cell
 * then sows, waters or harvests itself. After a change it reports back through the field's
 * CheckWaterAll, CheckChangeStatusGrow or CheckChangeStatusFree, which decide whether the whole
 * field moves on. In the other direction, StatusItemOnField repaints the cell for a given field
 * state.
 */
#include "game/farm/ItemOnField.h"

#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/commerce/PlayerController.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/data/ItemProduct.h"
#include "game/farm/FieldController.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/SoundId.h"

namespace hm {

using Observer::EventDispatcherExtension;

namespace {

constexpr const char* kTagStaff = "FarmStaff";

// What the farmer whose collider this is does now; none for a collider of no farmer.
StatusPlayer StatusOf(Collider& farmer) {
    // The collider may sit on a child of the farmer, so the search goes up through its parents.
    const PlayerController* player = farmer.GetComponentInParent<PlayerController>();
    return player ? player->currentStatusPlayer : StatusPlayer::none;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for a negative char, which a damaged save could
    // contain.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// An empty result means unreadable text, which lets LoadSaveGame warn instead of taking it for
// false.
std::optional<bool> ParseBool(std::string_view text) {
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

}  // namespace

std::vector<BaseFarm::SavedKey> ItemOnField::SavedKeys() const {
    return {{KeyFollowPosition(kKeyPlant), ""}};
}

void ItemOnField::LoadSaveGame() {
    // With nothing saved, the default text goes through the same parsing and yields isTut without
    // a warning.
    const std::string text = GetValueStringFollowPosition(kKeyPlant, isTut ? "True" : "False");
    const std::optional<bool> plant = ParseBool(text);
    if (!plant)
        Log::Warn("saved ", KeyFollowPosition(kKeyPlant), " '", text,
                  "' is neither True nor False; the cell is ", isTut ? "planted" : "empty",
                  " as at a first start");
    onTree = plant.value_or(isTut);
}

void ItemOnField::StatusItemOnField(StatusField statusField) {
    ShowVisual(-1);
    switch (statusField) {
        case StatusField::havest:
            if (onTree) ShowVisual(1);
            // Cleared when the crop ripens; otherwise the !isWater test would refuse water in the
            // next growth.
            isWater = false;
            break;
        case StatusField::growing:
            ShowVisual(0);
            break;
        case StatusField::free:
            onTree = false;
            SavePlant();
            break;
    }
}

void ItemOnField::OnTriggerEnter(Collider& other) {
    if (other.CompareTag(PlayerController::kTag))
        WorkedByFarmer(other);
    else if (other.CompareTag(kTagStaff))
        WorkedByStaff();
}

// The farmer's action can change while he already stands in the cell, so entering alone is not
// enough. Since this repeats during contact, WorkedByFarmer must not reward the same work twice.
void ItemOnField::OnTriggerStay(Collider& other) {
    if (other.CompareTag(PlayerController::kTag)) WorkedByFarmer(other);
}

void ItemOnField::WorkedByFarmer(Collider& farmer) {
    // Each check reads the field afresh: the one before may have moved it on.
    FieldController* field = fieldController.Get();
    if (!field) return;

    if (field->currentStatus == StatusField::growing && field->watering && !isWater &&
        StatusOf(farmer) == StatusPlayer::tuoinuoc) {
        isWater = true;
        ShowVisual(1);
        field->CheckWaterAll();
        SavePlant();
    }

    if (field->currentStatus == StatusField::free && StatusOf(farmer) == StatusPlayer::gieohat) {
        // Sound and mission progress are given only for an empty cell; later contacts find onTree
        // set and skip them.
        if (!onTree) {
            PlayFieldSound();
            EventDispatcherExtension::PostEvent<EventID::OnUpdateMission>(this, MessageMission{0, 1});
        }
        onTree = true;
        ShowVisual(0);
        SavePlant();
        // Called after onTree is set, so this cell already counts as planted.
        field->CheckChangeStatusGrow();
    }

    if (field->currentStatus == StatusField::havest && StatusOf(farmer) == StatusPlayer::thuhoach) {
        ShowVisual(-1);
        // A cell pays out once: onTree is cleared here, so continued contact adds no more product
        // or exp. An empty cell gives nothing but still lets the field check whether it is free.
        if (onTree) {
            const ItemProduct& product = field->Product();
            PlayerPrefSave::ChangeTotalProduct(field->idProduct, 1);
            EventDispatcherExtension::PostEvent<EventID::OnChangeProduct>(this);
            EventDispatcherExtension::PostEvent<EventID::OnChangeExp>(this, product.exp);
            onTree = false;
            SavePlant();
            if (EffectManager* effects = EffectManager::instance.Get())
                effects->SpawnFxProduct(field->idProduct, transform());
            PlayFieldSound();
            EventDispatcherExtension::PostEvent<EventID::OnUpdateMission>(this, MessageMission{1, 1});
        }
        field->CheckChangeStatusFree();
    }
}

// Staff need no matching action as the farmer does; the field's status alone selects the work, and
// watering is not part of it.
void ItemOnField::WorkedByStaff() {
    FieldController* field = fieldController.Get();
    if (!field) return;
    if (field->currentStatus == StatusField::havest) {
        ShowVisual(-1);
        if (onTree) {
            onTree = false;
            SavePlant();
        }
    } else if (field->currentStatus == StatusField::free) {
        if (!onTree) PlayFieldSound();
        onTree = true;
        ShowVisual(0);
        SavePlant();
        field->CheckChangeStatusGrow();
    }
}

void ItemOnField::ShowVisual(int index) {
    // No slot has index -1, so that value switches both visuals off.
    for (size_t i = 0; i < objStatus.size(); ++i)
        if (GameObject* visual = objStatus[i].Get()) visual->SetActive(int(i) == index);
}

void ItemOnField::SavePlant() {
    // These words must stay readable to ParseBool, or the next load falls back to isTut.
    SaveFollowPosition(kKeyPlant, onTree ? "True" : "False");
}

void ItemOnField::PlayFieldSound() {
    if (AudioManager* audio = AudioManager::instance.Get()) audio->PlayRandomSound(SoundId::Field);
}

}  // namespace hm
