/*
 * Moves an icon in a straight line: Fly records both ends and restarts the clock, Update advances
 * it, then bounces the target and switches the object off.
 */
#include "game/presentation/ItemFlyOnUI.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/IconScale.h"

namespace hm {

void ItemFlyOnUI::Awake() {
    rectTransform = dynamic_cast<RectTransform*>(transform());
}

void ItemFlyOnUI::Fly(Transform* targetFly) {
    start = transform()->position();
    target = dynamic_cast<RectTransform*>(targetFly);
    // Without a target the icon stays in place for the flight time and then switches off.
    end = targetFly ? targetFly->position() : start;
    elapsed_ = 0.f;
    flying_ = true;
}

void ItemFlyOnUI::Update() {
    if (!flying_) return;
    // Tested before time is added, so the frame that passes 0.6 s still draws the icon at its end;
    // arrival follows on the next Update.
    if (elapsed_ > kFlightSeconds) {
        flying_ = false;
        if (RectTransform* t = target.Get())
            if (IconScale* bounce = t->gameObject()->GetComponent<IconScale>()) bounce->Scale();
        gameObject()->SetActive(false);
        return;
    }
    elapsed_ += Time::deltaTime();
    transform()->SetPosition(glm::mix(start, end, std::clamp(elapsed_ / kFlightSeconds, 0.f, 1.f)));
}

void ItemFlyOnUI::OnDisable() {
    // An icon switched off in mid-flight must not resume when it is shown again.
    flying_ = false;
}

}  // namespace hm
