#include "game/commerce/Joystick.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"

namespace hm {

namespace {

bool ControlPaused() {
    const GameManager* manager = GameManager::instance.Get();
    return manager && manager->pauseControl;
}

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.y};
}

}  // namespace

void Joystick::ShowHide(bool state) {
    if (RectTransform* base = center.Get()) base->gameObject()->SetActive(state);
    if (RectTransform* k = knob.Get()) k->gameObject()->SetActive(state);
}

bool Joystick::CheckUI() const {
    const EventSystem* events = EventSystem::current();
    return events && events->IsPointerOverUI();
}

void Joystick::Start() {
    ShowHide(false);
}

void Joystick::OnDisable() {
    steering_ = false;
    direction = glm::vec2(0.f);
}

void Joystick::Release() {
    steering_ = false;
    ShowHide(false);
    direction = glm::vec2(0.f);
}

void Joystick::LateUpdate() {
    RectTransform* base = center.Get();
    RectTransform* k = knob.Get();
    if (ControlPaused()) {
        // The press under way is dropped: once the popup closes the finger must go down again,
        // rather than steer from a base it can no longer see.
        Release();
        return;
    }
    const glm::vec2 pointer = Input::pointerPosition();
    if (Input::GetPointerDown()) {
        // A press on a button or a panel belongs to the interface, not to the farmer.
        const EventSystem* events = EventSystem::current();
        if (events && events->pressStartedOverUI()) return;
        if (!base || !k) return;
        steering_ = true;
        ShowHide(true);
        start = pointer;
        base->SetPosition({pointer.x, pointer.y, 0.f});
        k->SetPosition({pointer.x, pointer.y, 0.f});
        return;
    }
    if (steering_) {
        if (Input::GetPointer() && base && k)
            Follow(pointer);
        else
            Release();
        return;
    }
    direction = Input::KeyboardDirection();
}

void Joystick::Follow(glm::vec2 pointer) {
    RectTransform* base = center.Get();
    RectTransform* k = knob.Get();
    k->SetPosition({pointer.x, pointer.y, 0.f});

    // The travel is measured on screen, like the pointer, whatever the canvas's scale.
    const auto corners = base->GetWorldCorners();
    const float r = glm::length(corners[3] - corners[0]) * range;
    const glm::vec2 basePos = Flat(base->position());
    glm::vec2 v = Flat(k->position()) - basePos;
    const float len = glm::length(v);
    if (len > r) v *= r / len;
    k->SetPosition({basePos.x + v.x, basePos.y + v.y, 0.f});

    // The knob is the base's child, so moving the base carries the knob to the finger.
    const glm::vec2 lag = pointer - Flat(k->position());
    if (glm::dot(lag, lag) >= 1e-10f && !fixedJoystick)
        base->SetPosition({basePos.x + lag.x, basePos.y + lag.y, 0.f});

    const glm::vec2 offset = Flat(k->position()) - Flat(base->position());
    const float l = glm::length(offset);
    direction = l > 1e-5f ? offset / l : glm::vec2(0.f);
}

}  // namespace hm
