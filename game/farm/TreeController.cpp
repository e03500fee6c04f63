/*
 * Drives a fruit tree through a loop of growing, ripe, being picked and growing again. GrowTree
 * starts the inherited countdown, whose callbacks save the remaining time and finally mark the
 * tree ripe. ActionHarvest opens the picking, after which Update passes pointer presses to Tap
 * until EndPicking pays out and calls GrowTree again. The state and the remaining time are saved
 * as they change, and LoadSaveGame enters the loop at the saved point. playerOnField decides
 * whether a change of state also renews the offered actions.
 */
#include "game/farm/TreeController.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WhileAlive.h"
#include "engine/platform/Input.h"
#include "engine/time/Time.h"
#include "engine/time/Tween.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/SCR_Pool.h"
#include "game/farm/FarmerZone.h"
#include "game/farm/RadialFill.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/NotiManager.h"
#include "game/presentation/SoundId.h"

namespace hm {

using Observer::EventDispatcherExtension;

const ItemProduct& TreeController::Product() const {
    return ProductRow(dataManager.Get(), idProduct, "tree", productReported_);
}

std::vector<BaseFarm::SavedKey> TreeController::SavedKeys() const {
    return {{KeyFollowPosition(kKeyStatus), ""}, {KeyFollowPosition(kKeyTime), ""}};
}

void TreeController::Start() {
    // Set before loading, because LoadSaveGame asks Product for the growth time.
    dataManager = DataManager::instance;
    // GrowTree never hides fruit, so a tree loaded as growing relies on this call; a ripe one
    // shows it again.
    ShowFruit(false);
    LoadSaveGame();
}

void TreeController::LoadSaveGame() {
    const std::string saved = GetValueStringFollowPosition(kKeyStatus, "");
    const float full = Product().timeProduce;
    if (saved.empty()) {
        GrowTree(full);
        return;
    }
    const std::optional<StatusTree> parsed = ParseStatusTree(saved);
    if (!parsed)
        Log::Warn("saved ", KeyFollowPosition(kKeyStatus), " '", saved,
                  "' is not a tree state; the tree grows on");
    // An unknown name falls back to growing and then still uses the saved time.
    statusTree = parsed.value_or(StatusTree::growing);
    if (statusTree == StatusTree::havest) {
        ShowFruit(true);
        return;
    }
    // The growth goes on from where it stood when the game was left, whatever the time away.
    float left = GetValueFloatFollowPosition(kKeyTime, 0.f);
    // Written as a negated range test so that NaN fails it too; NaN is then not above full and
    // becomes 0.
    if (!(left >= 0.f && left <= full)) {
        Log::Warn("saved ", KeyFollowPosition(kKeyTime), " ", left, " s lies outside 0 to ", full,
                  " s; taken as the nearest end");
        left = left > full ? full : 0.f;
    }
    GrowTree(left);
}

// Serves a new tree, a resumed one and the regrowth after picking; only timeGrow differs.
void TreeController::GrowTree(float timeGrow) {
    statusTree = StatusTree::growing;
    SaveFollowPosition(kKeyStatus, StatusTreeName(statusTree));
    if (GameObject* timer = objTimer.Get()) timer->SetActive(true);
    StartCountDownTime(
        timeGrow, [this] { GrowComplete(); }, nullptr, [this] { GrowTick(); });
    // Saved at once and not left to the next tick: a growing state without a time would load as 0
    // seconds left.
    SaveFollowPosition(kKeyTime, time);
    // After a picking the farmer may still be in the zone, and no new enter event would come to
    // offer the speed-ups.
    if (playerOnField) {
        CloseActionPanel();
        OfferSpeedUps();
    }
}

void TreeController::GrowTick() {
    SaveFollowPosition(kKeyTime, time);
    if (RadialFill* fill = imgTimer.Get()) {
        const float produce = Product().timeProduce;
        // With 60 s to grow and 15 s left the ring stands at 0.75. A growth time of zero or less
        // shows a full ring, which avoids the division.
        fill->fillAmount = produce > 0.f ? std::clamp((produce - time) / produce, 0.f, 1.f) : 1.f;
    }
}

void TreeController::GrowComplete() {
    statusTree = StatusTree::havest;
    SaveFollowPosition(kKeyStatus, StatusTreeName(statusTree));
    ShowFruit(true);
    if (GameObject* timer = objTimer.Get()) timer->SetActive(false);
    // A farmer already in the zone gets the pick offer here; one who comes later gets it from
    // OnTriggerEnter.
    if (playerOnField) OfferPick();
}

void TreeController::ShowFruit(bool show) {
    for (const Ref<GameObject>& f : listFruitOnTree)
        if (GameObject* fruit = f.Get()) fruit->SetActive(show);
}

void TreeController::OnTriggerEnter(Collider& other) {
    if (!IsFarmerBody(other)) return;
    playerOnField = true;
    if (statusTree == StatusTree::growing) {
        CloseActionPanel();
        // While a picking is under way the tree is still ripe, so the branch below checks
        // isActionHarvest to keep the offer from appearing again.
        OfferSpeedUps();
    } else if (!isActionHarvest) {
        OfferPick();
    }
}

void TreeController::OnTriggerExit(Collider& other) {
    if (!IsFarmerBody(other)) return;
    playerOnField = false;
    if (statusTree == StatusTree::growing) CloseActionPanel();
}

void TreeController::ActionHarvest() {
    // Only ripe fruit is picked, and one picking at a time.
    if (statusTree != StatusTree::havest || isActionHarvest) return;
    // From here on Update forwards presses to Tap; this method itself drops no fruit.
    isActionHarvest = true;
    idHarvest = 0;
    EventDispatcherExtension::PostEvent<EventID::OnShowUITree>(this, true);
    if (GameObject* view = CameraView.Get()) view->SetActive(true);
    fruitTemp.clear();
}

void TreeController::Update() {
    if (isActionHarvest && Input::GetPointerDown()) Tap();
}

void TreeController::Tap() {
    if (!isActionHarvest) return;
    if (Transform* shake = objShake.Get()) {
        std::uniform_real_distribution<float> angle(1.f, 5.f);
        // The side alternates with each tap and the angle is drawn between 1 and 5.
        rd = isLeft ? -angle(random_) : angle(random_);
        isLeft = !isLeft;
        // A quick tap cuts the previous shake short and leaves some tilt. The return below goes to
        // zero rotation rather than back by rd, so such remainders do not add up.
        Tween::Kill(shake);
        Tween::LocalRotateBy(shake, {0.f, 0.f, rd}, kShakeSeconds)
            .OnComplete([shake = Ref<Transform>(shake)] {
                // The transform may be gone by the time the shake ends, so it is looked up again
                // through the Ref.
                if (Transform* t = shake.Get()) Tween::LocalRotate(t, glm::vec3(0.f), kShakeBackSeconds);
            });
    }
    const float now = float(Time::time());
    // The shake above answers every tap, but only a tap that passes this gate goes further: after
    // a drop at 10.0 s, one at 10.4 s only shakes and one at 10.6 s drops the next fruit.
    if (!(now - timeTemp > timeTap)) return;
    timeTemp = now;
    // With three fruits, indexes 0 to 2 drop on three accepted taps and the fourth ends the
    // picking. An empty list ends it on the first.
    if (size_t(idHarvest) >= listFruitOnTree.size()) {
        EndPicking();
        return;
    }
    GameObject* visual = listFruitOnTree[size_t(idHarvest)].Get();
    if (visual && prefFruit.valid()) {
        if (GameObject* fruit = SCR_Pool::GetFreeObject(prefFruit)) {
            fruit->transform()->SetPosition(visual->transform()->position());
            fruit->transform()->SetRotation(visual->transform()->rotation());
            // The length of this list is the amount paid out in EndPicking, so a fruit counts only
            // when a pooled copy took its place.
            fruitTemp.push_back(fruit);
        }
    }
    // The fruit on the tree is hidden, not destroyed, so ShowFruit can bring it back when the next
    // growth completes.
    if (visual) visual->SetActive(false);
    ++idHarvest;
    if (AudioManager* audio = AudioManager::instance.Get()) audio->PlaySound(SoundId::Harvest);
}

void TreeController::EndPicking() {
    isActionHarvest = false;
    if (GameObject* view = CameraView.Get()) view->SetActive(false);
    // The total is changed before the event is posted, so listeners that read it see the new
    // amount.
    PlayerPrefSave::ChangeTotalProduct(idProduct, int(fruitTemp.size()));
    EventDispatcherExtension::PostEvent<EventID::OnChangeProduct>(this);
    // The coroutine gets its own list, because fruitTemp is reused by the next picking and the
    // effects run on over several frames.
    std::vector<Ref<GameObject>> fallen = std::move(fruitTemp);
    fruitTemp.clear();
    StartCoroutine(effectHarvest(std::move(fallen)));
    EventDispatcherExtension::PostEvent<EventID::OnShowUITree>(this, false);
    // The experience is given once for the whole picking, whatever the number of fruits.
    EventDispatcherExtension::PostEvent<EventID::OnChangeExp>(this, Product().exp);
    // Comes last, when isActionHarvest is already false and the fallen fruit has been counted.
    GrowTree(Product().timeProduce);
}

Routine TreeController::effectHarvest(std::vector<Ref<GameObject>> fruit) {
    for (size_t i = 0; i < fruit.size(); ++i) {
        // Checked at each step, since a fruit may disappear during the waits.
        if (GameObject* f = fruit[i].Get()) {
            const glm::vec3 at = f->transform()->position();
            f->SetActive(false);
            if (EffectManager* fx = EffectManager::instance.Get()) {
                fx->SpawnFxProductOnUI(at, idProduct);
                fx->SpawnFxExpOnUI(at);
                fx->SpawnFxTxtCount(at);
            }
        }
        // Spaces the effects out: six fruits take about 0.6 s in all.
        co_await WaitSeconds(kCollectStep);
    }
}

void TreeController::ReduceTimeByGem() {
    // The offer may still be pressed after the growth has ended, so the state is checked again
    // before any gems are asked for.
    if (statusTree != StatusTree::growing || !CountingDown()) return;
    if (FinishEarlyWithGem(gemReduce)) return;
    NotiManager* noti = NotiManager::instance.Get();
    LanguageManager* language = LanguageManager::instance.Get();
    if (noti && language) noti->ShowNoti(language->GetValueLanguage(kTextGemsShort));
}

void TreeController::ReduceTimeByAds() {
    if (statusTree != StatusTree::growing || !CountingDown()) return;
    FinishEarlyWithAd();
}

void TreeController::OfferPick() {
    OfferAction(AllActionPlayer::HarvestTree, WhileAlive<&TreeController::ActionHarvest>(this), true,
                Product().icon);
}

void TreeController::OfferSpeedUps() {
    // The price is fixed from the time left when the offer is made. GrowTick does not update it,
    // so the amount shown is the amount that ReduceTimeByGem uses.
    gemReduce = GemPrice(time);
    OfferAction(AllActionPlayer::ReduceTimeFruitGem, WhileAlive<&TreeController::ReduceTimeByGem>(this),
                false, {}, gemReduce);
    OfferAction(AllActionPlayer::ReduceTimeFruitAds, WhileAlive<&TreeController::ReduceTimeByAds>(this),
                false);
}

}  // namespace hm
