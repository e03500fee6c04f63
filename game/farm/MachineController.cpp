/*
 * Takes a machine's recipes through the states none, wait, inProduce and harvest, with one timed
 * run at a time. GetMaterialAndProduce spends the stock, then starts or queues the recipe. Run
 * begins the countdown, whose end leads to ProduceComplete; that puts out the product and lets
 * AutoProduce start the next waiting recipe. Harvest credits storage and makes the recipe idle
 * again. SetStatus saves states as they change, and LoadSaveGame restores them, charging the time
 * away first to the running recipe and then to the queue.
 */
#include "game/farm/MachineController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/MessageBuyMoreProduct.h"
#include "game/core/MessageMission.h"
#include "game/core/MessageUIMachine.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/SCR_Pool.h"
#include "game/farm/FarmerZone.h"
#include "game/farm/RadialFill.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/SoundId.h"

namespace hm {

using Observer::EventDispatcherExtension;

namespace {

// Recipe index 2 is saved under kKeyStatus followed by "2", so reordering a machine's recipes
// would give saved states to the wrong ones.
std::string StatusKey(size_t i) {
    return MachineController::kKeyStatus + std::to_string(i);
}

}  // namespace

const ItemProduct& MachineController::Row(int id) const {
    // Until Start has copied the reference, the shared instance is used instead.
    const DataManager* data = dataManager.Get() ? dataManager.Get() : DataManager::instance.Get();
    return ProductRow(data, id, "machine", rowReported_);
}

// Checks the index for GetMaterialAndProduce and Harvest. RunSeconds and the private run methods
// index listProduce unchecked, so their callers must pass a valid index.
bool MachineController::Valid(int idProduce) const {
    if (idProduce >= 0 && size_t(idProduce) < listProduce.size()) return true;
    Log::Warn("machine '", name(), "' has no recipe ", idProduce);
    return false;
}

float MachineController::RunSeconds(int idProduce) const {
    if (PlayerPrefSave::IdMissionCurrent() < kMissionFullRun) return kTutorialRunSeconds;
    return Row(listProduce[size_t(idProduce)].idProduct).timeProduce;
}

std::vector<BaseFarm::SavedKey> MachineController::SavedKeys() const {
    // One time key is enough because only one recipe counts down at once; the statuses need a key
    // per recipe.
    std::vector<SavedKey> keys{{KeyFollowPosition(kKeyTime), ""}};
    for (size_t i = 0; i < listProduce.size(); ++i) keys.push_back({KeyFollowPosition(StatusKey(i)), ""});
    return keys;
}

void MachineController::Start() {
    // The zone stays off until LoadSaveGame, so walking in cannot open the panel before the saved
    // states are in place.
    if (Collider* zone = collider.Get()) zone->SetEnabled(false);
    dataManager = DataManager::instance;
    ShowWorking(false);
    Invoke("LoadSaveGame", kDeafSeconds, [this] { LoadSaveGame(); });
}

glm::vec3 MachineController::ZoneCentre() const {
    const BoxCollider* box = dynamic_cast<const BoxCollider*>(collider.Get());
    glm::vec3 at = box ? transform()->TransformPoint(box->center) : transform()->position();
    // The box's centre can lie above the ground, so its height is replaced by the machine's own.
    at.y = transform()->position().y;
    return at;
}

void MachineController::OnTriggerEnter(Collider& other) {
    if (!IsFarmerBody(other)) return;
    EventDispatcherExtension::PostEvent<EventID::OnShowUIMachine>(this, MessageUIMachine{this});
}

void MachineController::GetMaterialAndProduce(int idProduce) {
    if (!Valid(idProduce)) return;
    ListProduce& recipe = listProduce[size_t(idProduce)];
    // Only an idle recipe starts: a queued or running one has its materials already, and a
    // finished one waits to be collected.
    if (recipe.status != StatusMachine::none) return;
    // This pass only checks, so a shortage of the last material leaves the earlier ones unspent.
    // With 5 needed and 3 in stock, it asks for 2 and returns; only the first shortage is asked
    // for.
    for (const ItemMaterial& m : recipe.itemMaterials) {
        const int stock = PlayerPrefSave::GetTotalProduct(m.id);
        if (stock >= m.totalNeed) continue;
        idProductMissing = m.id;
        totalProductMissing = m.totalNeed - stock;
        MessageBuyMoreProduct ask;
        ask.idProduct = idProductMissing;
        ask.count = totalProductMissing;
        EventDispatcherExtension::PostEvent<EventID::OnBuyMoreProduct>(this, std::move(ask));
        return;
    }
    for (const ItemMaterial& m : recipe.itemMaterials) {
        PlayerPrefSave::ChangeTotalProduct(m.id, -m.totalNeed);
        EventDispatcherExtension::PostEvent<EventID::OnChangeProduct>(this);
    }
    // The materials are already paid here, so a queued recipe later starts through AutoProduce
    // without paying again.
    if (!isProducing)
        StartProduce(idProduce);
    else
        SetStatus(idProduce, StatusMachine::wait);
}

// AutoProduce also comes through here, so a queued recipe counts for the mission when its run
// starts, not when it is queued.
void MachineController::StartProduce(int idProduce) {
    EventDispatcherExtension::PostEvent<EventID::OnUpdateMission>(this, MessageMission{kMissionStart, 1});
    Run(idProduce, RunSeconds(idProduce));
}

// Continues a run found in the save, with the time worked out by LoadSaveGame and without posting
// mission progress.
void MachineController::StartProduceOffline(int idProduce, float timeRemain) {
    Run(idProduce, timeRemain);
}

void MachineController::Run(int idProduce, float seconds) {
    isProducing = true;
    SetStatus(idProduce, StatusMachine::inProduce);
    ShowWorking(true);
    if (Animator* a = anim.Get()) a->SetTrigger(kTriggerProduce);
    // timeCD counts the run actually started (the tutorial's 2 s too), so the panel's time and
    // ring agree with what is left.
    listProduce[size_t(idProduce)].timeCD = seconds;
    if (RadialFill* fill = imgTime.Get()) fill->fillAmount = 0.f;
    // The index is captured by value because the callbacks run after this call has returned.
    StartSavedCountDown(
        kKeyTime, seconds, [this, idProduce] { ProduceComplete(idProduce); },
        [this, idProduce] { ProduceTick(idProduce); });
}

void MachineController::ProduceTick(int idProduce) {
    listProduce[size_t(idProduce)].timeCD = time;
    RadialFill* fill = imgTime.Get();
    if (!fill) return;
    // The ring shows the elapsed share: with timeMax 10 and time 3, (10 - 3) / 10 gives 0.7. A run
    // of zero length shows as full, which also avoids dividing by zero.
    fill->fillAmount = timeMax > 0.f ? std::clamp((timeMax - time) / timeMax, 0.f, 1.f) : 1.f;
}

void MachineController::ProduceComplete(int idProduce) {
    if (Animator* a = anim.Get()) a->SetTrigger(kTriggerIdle);
    ShowWorking(false);
    listProduce[size_t(idProduce)].timeCD = 0.f;
    // The finished recipe leaves inProduce before AutoProduce can start another, so two recipes
    // are not marked as running together.
    SetStatus(idProduce, StatusMachine::harvest);
    SpawnProduct(idProduce);
    AutoProduce();
}

void MachineController::AutoProduce() {
    for (size_t i = 0; i < listProduce.size(); ++i)
        if (listProduce[i].status == StatusMachine::wait) {
            StartProduce(int(i));
            return;
        }
    // Reached only when nothing waits. Between back-to-back runs the flag stays true, so a recipe
    // requested meanwhile is queued.
    isProducing = false;
}

void MachineController::SpawnProduct(int idProduce) {
    ListProduce& recipe = listProduce[size_t(idProduce)];
    // A recipe shows at most one output, so a repeated call adds nothing.
    if (recipe.objProduct.Get()) return;
    if (!recipe.prefProduct.valid()) {
        Log::Warn("machine '", name(), "': recipe ", idProduce, " has no output template; nothing shows");
        return;
    }
    GameObject* output = SCR_Pool::GetFreeObject(recipe.prefProduct);
    if (!output) return;
    Transform* spot =
        size_t(idProduce) < listPosProduct.size() ? listPosProduct[size_t(idProduce)].Get() : nullptr;
    if (!spot) {
        Log::Warn("machine '", name(), "' has no output spot for recipe ", idProduce,
                  "; its output stands at the machine");
        spot = transform();
    }
    output->transform()->SetParent(spot, false);
    // A pooled output may keep an offset from earlier use, so it is set back to the spot's origin.
    output->transform()->SetLocalPosition({0.f, 0.f, 0.f});
    recipe.objProduct = output;
}

void MachineController::Harvest(int idProduce) {
    if (!Valid(idProduce)) return;
    ListProduce& recipe = listProduce[size_t(idProduce)];
    // Only a finished recipe pays out. Its status becomes none below, so a second press collects
    // nothing.
    if (recipe.status != StatusMachine::harvest) return;
    GameObject* output = recipe.objProduct.Get();
    // Taken before the output is hidden and its reference dropped; without an output the effects
    // start at the machine.
    const glm::vec3 at = output ? output->transform()->position() : transform()->position();
    if (EffectManager* fx = EffectManager::instance.Get()) {
        fx->SpawnFxProductOnUI(at, recipe.idProduct);
        fx->SpawnFxExpOnUI(at);
        fx->SpawnFxTxtCount(at);
    }
    if (output) output->SetActive(false);
    // SpawnProduct returns early while this is set, so the next run's output needs it cleared.
    recipe.objProduct = nullptr;
    SetStatus(idProduce, StatusMachine::none);
    PlayerPrefSave::ChangeTotalProduct(recipe.idProduct, 1);
    EventDispatcherExtension::PostEvent<EventID::OnChangeProduct>(this);
    EventDispatcherExtension::PostEvent<EventID::OnChangeExp>(this, Row(idProduct).exp);
    if (AudioManager* audio = AudioManager::instance.Get()) audio->PlaySound(SoundId::MachineCollect);
    EventDispatcherExtension::PostEvent<EventID::OnUpdateMission>(this, MessageMission{kMissionCollect, 1});
}

void MachineController::UseGem() {
    // With no countdown running, the call has no effect.
    if (CountingDown()) FinishEarly();
}

void MachineController::SetStatus(int idProduce, StatusMachine status) {
    listProduce[size_t(idProduce)].status = status;
    // The state is saved as its name, so ParseStatusMachine has to accept what StatusMachineName
    // writes.
    SaveFollowPosition(StatusKey(size_t(idProduce)), StatusMachineName(status));
}

void MachineController::ShowWorking(bool working) {
    if (GameObject* timer = objTimer.Get()) timer->SetActive(working);
    if (GameObject* fx = objFx.Get()) fx->SetActive(working);
}

void MachineController::LoadSaveGame() {
    if (Collider* zone = collider.Get()) zone->SetEnabled(true);
    for (size_t i = 0; i < listProduce.size(); ++i) {
        const std::string saved = GetValueStringFollowPosition(StatusKey(i), "");
        // A recipe with no saved state keeps the status it already has.
        if (saved.empty()) continue;
        const std::optional<StatusMachine> parsed = ParseStatusMachine(saved);
        if (!parsed)
            Log::Warn("saved ", KeyFollowPosition(StatusKey(i)), " '", saved,
                      "' is not a recipe state; the recipe is idle");
        listProduce[i].status = parsed.value_or(StatusMachine::none);
    }

    // Finds the recipe that the saved time is charged to: the one in production or, if there is
    // none, the first waiting one, so a saved queue still gets going.
    int running = -1;
    for (size_t i = 0; i < listProduce.size() && running < 0; ++i)
        if (listProduce[i].status == StatusMachine::inProduce) running = int(i);
    for (size_t i = 0; i < listProduce.size() && running < 0; ++i)
        if (listProduce[i].status == StatusMachine::wait) running = int(i);

    if (running >= 0) {
        const double offline = OfflineSeconds();
        // The longest the running recipe can have had left: a tutorial run or its own.
        const double full =
            std::max(kTutorialRunSeconds, Row(listProduce[size_t(running)].idProduct).timeProduce);
        double left = GetValueFloatFollowPosition(kKeyTime, 0.f);
        // The negated range also catches NaN, for which every comparison is false. NaN and
        // negative values become 0, and values above full become full.
        if (!(left >= 0 && left <= full)) {
            const double fixed = left > full ? full : 0;
            Log::Warn("saved ", KeyFollowPosition(kKeyTime), " ", left, " s is outside 0..", full,
                      " s; taken as ", fixed, " s");
            left = fixed;
        }
        // The run outlasted the absence: 50 s left after 20 s away resumes with 30 s.
        if (left >= offline) {
            StartProduceOffline(running, float(left - offline));
        } else {
            listProduce[size_t(running)].status = StatusMachine::harvest;
            // Time away beyond the first run is spent on the queue in index order. With 30 s left,
            // 100 s away and queued runs of 40 s and 50 s, 70 s remain over; the first finishes
            // and leaves 30 s, and the second resumes with 20 s.
            double over = offline - left;
            std::vector<int> queued;
            for (size_t i = 0; i < listProduce.size(); ++i)
                if (listProduce[i].status == StatusMachine::wait) queued.push_back(int(i));
            for (int w : queued) {
                const double run = Row(listProduce[size_t(w)].idProduct).timeProduce;
                if (over > run) {
                    listProduce[size_t(w)].status = StatusMachine::harvest;
                    over -= run;
                } else {
                    StartProduceOffline(w, float(run - over));
                    // Later recipes stay in wait, and AutoProduce picks them up when this run
                    // ends.
                    break;
                }
            }
        }
    }
    // The catch-up above marks finished recipes only in memory, so they are saved here. Recipes
    // already saved as harvest get their output back too.
    for (size_t i = 0; i < listProduce.size(); ++i)
        if (listProduce[i].status == StatusMachine::harvest) {
            SetStatus(int(i), StatusMachine::harvest);
            SpawnProduct(int(i));
        }
}

}  // namespace hm
