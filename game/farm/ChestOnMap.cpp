/*
 * Animates a chest on the map and posts a reward event when the farmer's body enters its zone.
 * Start records the chest's resting pose, and the later tweens aim at that pose, not at the
 * current one, so repeated hops do not drift. A timer repeats the hop until the farmer enters;
 * leaving closes the lid and starts the timer again. A chest that is not a rewarded one also
 * cycles through its visuals.
 */
#include "game/farm/ChestOnMap.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/time/Tween.h"
#include "game/commerce/PlayerController.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"

namespace hm {

using Observer::EventDispatcherExtension;

namespace {

// The farmer's body, not the tool's reach that carries the same tag.
bool IsFarmerBody(Collider& other) {
    if (!other.CompareTag(PlayerController::kTag)) return false;
    const PlayerController* player = other.GetComponentInParent<PlayerController>();
    const GameObject* reach = player ? player->colliderAction.Get() : nullptr;
    return !reach || !other.transform()->IsChildOf(reach->transform());
}

}  // namespace

void ChestOnMap::Start() {
    // The pose is read before Anim, whose hops return to it.
    if (Transform* body = chest.Get()) {
        originPos = body->localPosition();
        originScale = body->localScale();
        originAngle = body->localEulerAngles();
    }
    Anim();
    if (!isRewardedChest) {
        ChangeColor();
        InvokeRepeating("ChangeColor", kColorPeriod, kColorPeriod, [this] { ChangeColor(); });
    }
}

void ChestOnMap::Update() {
    // Set every frame, so the chest appears as soon as the level passes kHiddenUpToLevel; at that
    // level itself the scale is still 0.
    transform()->SetLocalScale(glm::vec3(PlayerPrefSave::LevelCurrent() > kHiddenUpToLevel ? 1.f : 0.f));
}

void ChestOnMap::Anim() {
    // Drops the earlier timer, so calling this again does not leave two hops running.
    disposable.Dispose();
    disposable = Timer::Interval(kAnimPeriod, this, [this] {
        Transform* body = chest.Get();
        if (!body) return;
        // The chest may be gone by the time a tween completes, so the callbacks hold a Ref and
        // look it up again.
        const Ref<Transform> ref(body);
        Tween::LocalMove(body, originPos + glm::vec3(0.f, 3.f, 0.f), 0.5f).OnComplete([this, ref] {
            if (Transform* b = ref.Get()) Tween::LocalMove(b, originPos, 0.3f);
        });
        Tween::Scale(body, originScale * 1.15f, 0.5f).SetEase(Ease::OutBounce).OnComplete([this, ref] {
            if (Transform* b = ref.Get()) Tween::Scale(b, originScale, 0.3f);
        });
        // Starts at 0.2 s and lasts 0.5 s, so the angle is reset at about 0.7 s, while the move
        // and the scale are still on their way back until 0.8 s.
        Tween::ShakeRotation(body, 0.5f, 10.f, 10, 20.f, true).SetDelay(0.2f).OnComplete([this, ref] {
            if (Transform* b = ref.Get()) b->SetLocalEulerAngles(originAngle);
        });
    });
}

void ChestOnMap::ChangeColor() {
    const int count = int(chestVisuals.size());
    if (count == 0) return;
    const int shown = int(currentChest) % count;
    // Adding count keeps the remainder from going negative: with 3 visuals, shown 0 gives 2. With
    // a single visual both are 0, so hiding must come before showing or it would stay hidden.
    const int before = (shown + count - 1) % count;
    if (GameObject* o = chestVisuals[size_t(before)].Get()) o->SetActive(false);
    if (GameObject* o = chestVisuals[size_t(shown)].Get()) o->SetActive(true);
    currentChest = ChestType((int(currentChest) + 1) % 3);
}

void ChestOnMap::OnTriggerEnter(Collider& other) {
    if (!IsFarmerBody(other)) return;
    if (Transform* lid = chestLid.Get()) Tween::LocalRotate(lid, {-90.f, 0.f, 0.f}, 0.5f);
    if (isRewardedChest)
        EventDispatcherExtension::PostEvent<EventID::OnRewardGold>(this, transform());
    else
        EventDispatcherExtension::PostEvent<EventID::OnBundle>(this, int(currentChest));
    // The timer stops first so that no new hop begins; then the running tweens are killed and the
    // pose is put back, since the body may be in mid-air. The larger scale stays until the farmer
    // leaves.
    disposable.Dispose();
    if (Transform* body = chest.Get()) {
        Tween::Kill(body);
        body->SetLocalEulerAngles(originAngle);
        body->SetLocalPosition(originPos);
        Tween::Scale(body, originScale * 1.15f, 0.5f);
    }
}

void ChestOnMap::OnTriggerExit(Collider& other) {
    if (!IsFarmerBody(other)) return;
    // Stops the growing tween from OnTriggerEnter if it is still running, so it does not work
    // against the shrinking one.
    if (Transform* body = chest.Get()) Tween::Kill(body);
    if (Transform* lid = chestLid.Get()) Tween::LocalRotate(lid, {0.f, 0.f, 0.f}, 0.5f);
    if (Transform* body = chest.Get()) Tween::Scale(body, originScale, 0.3f);
    Anim();
}

}  // namespace hm
