/*
 * Moves the farmer by the stick each frame and turns status events into a tool, an animation
 * trigger, a sound and a speed. The two paths meet in currentStatusPlayer and _speed: ChangeStatus
 * sets them, and Update reads them for the next step and the doze timer. Awake looks up the
 * controller and animator, and both paths still cope when either is absent.
 */
#include "game/commerce/PlayerController.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/physics/CharacterController.h"
#include "engine/render/Animator.h"
#include "engine/time/Time.h"
#include "game/commerce/Joystick.h"
#include "game/core/GameManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/SoundId.h"

namespace hm {

std::string PlayerController::TriggerName(StatusPlayer status) {
    switch (status) {
        case StatusPlayer::none:
            return "none";
        case StatusPlayer::free:
            return "free";
        case StatusPlayer::gieohat:
            return "gieohat";
        case StatusPlayer::thuhoach:
            return "thuhoach";
        case StatusPlayer::tuoinuoc:
            return "tuoinuoc";
    }
    return std::to_string(int(status));
}

bool PlayerController::IsWorking(StatusPlayer status) {
    return status == StatusPlayer::gieohat || status == StatusPlayer::thuhoach ||
           status == StatusPlayer::tuoinuoc;
}

void PlayerController::Awake() {
    if (!controller) controller = GetComponent<CharacterController>();
    if (!anim) anim = GetComponentInChildren<Animator>(true);
}

void PlayerController::OnEnable() {
    // Paired with the Clear in OnDisable, so a disabled farmer hears no status events and enabling
    // it again does not register it twice.
    listeners_.Add<EventID::OnChangeAnimPlayer, &PlayerController::ChangeStatus>(this);
}

void PlayerController::OnDisable() {
    listeners_.Clear();
}

void PlayerController::Start() {
    _speed = speed + speedIncrease;
    if (GameObject* reach = colliderAction.Get()) reach->SetActive(false);
    for (const Ref<GameObject>& tool : FarmTools)
        if (GameObject* t = tool.Get()) t->SetActive(false);
    if (GameObject* fx = fxSleep.Get()) fx->SetActive(false);

    // The stick lives on the interface canvas, which another scene may hold.
    if (!joystick)
        if (GameObject* stick = GameObject::Find(Joystick::kObjectName))
            joystick = stick->GetComponent<Joystick>();
    if (GameManager* manager = GameManager::instance.Get(); manager && !manager->player)
        manager->player = transform();
}

void PlayerController::Update() {
    const float dt = Time::deltaTime();
    const Joystick* stick = joystick.Get();
    const glm::vec2 d = stick ? stick->direction : glm::vec2(0.f);
    const glm::vec3 walk{d.x, 0.f, d.y};

    CharacterController* body = controller.Get();
    // The stick is taken over only on the ground, which also resets the vertical part to 0. In the
    // air the last direction stays and gravity adds up in y frame by frame, so a fall speeds up.
    if (body && body->isGrounded()) moveDirection = walk;
    moveDirection.y += gravity * dt;
    if (body) body->Move(moveDirection * _speed * dt);

    // This is a squared length, so the limit is a stick length of 1e-5. Below it LookAt would get
    // a target practically at the farmer's own position, with no direction to face.
    const bool moving = glm::dot(walk, walk) >= 1e-10f;
    if (moving) transform()->LookAt(transform()->position() + walk);

    Animator* animator = anim.Get();
    GameObject* fx = fxSleep.Get();
    if (!moving) {
        smoothMove = 0.f;
        // The idle blend runs from 1 to 0 in one second and keeps timeTemp at the present
        // meanwhile. With timeSleep at 5, the sleep effect therefore starts about 6 s after the
        // last step.
        if (smoothIdle > 0.f) {
            smoothIdle = std::max(0.f, smoothIdle - dt);
            timeTemp = Time::time();
        }
        if (animator) animator->SetFloat(kVelocity, smoothIdle);
        // Sowing, watering or harvesting keeps the farmer awake; the standing still counts from
        // the end of the work.
        if (IsWorking(currentStatusPlayer)) timeTemp = Time::time();
        if (fx) fx->SetActive(Time::time() - timeTemp > timeSleep);
    } else {
        // The walk blend is full after 0.2 s, since 5 * 0.2 = 1.
        smoothMove = std::min(1.f, smoothMove + 5.f * dt);
        if (animator) animator->SetFloat(kVelocity, smoothMove);
        smoothIdle = 1.f;
        if (fx) fx->SetActive(false);
    }

    if (testAnim != StatusPlayer::none) ChangeStatus(testAnim);
}

void PlayerController::ChangeStatus(StatusPlayer status) {
    for (const Ref<GameObject>& tool : FarmTools)
        if (GameObject* t = tool.Get()) t->SetActive(false);

    const StatusPlayer old = currentStatusPlayer;
    // A repeated status fires no second trigger and leaves lastStatusPlayer alone, but its tool
    // must still be shown again after the hiding above.
    if (status != old) {
        if (Animator* animator = anim.Get()) animator->SetTrigger(TriggerName(status));
        lastStatusPlayer = old;
        currentStatusPlayer = status;
    }
    // Leaving the watering stops its sound; watering again restarts it rather than layering a
    // second one over the first.
    AudioManager* audio = AudioManager::instance.Get();
    if (old == StatusPlayer::tuoinuoc && audio) audio->StopSound();

    auto show = [this](int i) {
        if (GameObject* t = FarmTools[size_t(i)].Get()) t->SetActive(true);
    };
    switch (status) {
        case StatusPlayer::gieohat:
            show(0);
            break;
        case StatusPlayer::thuhoach:
            show(1);
            break;
        case StatusPlayer::tuoinuoc:
            if (audio) audio->PlaySound(SoundId::Watering);
            show(2);
            break;
        case StatusPlayer::none:
        case StatusPlayer::free:
            break;
        default:
            return;  // not a status of the farmer: nothing more changes
    }
    ApplySpeed();
}

void PlayerController::ApplySpeed() {
    // With speed 4.5 and speedIncrease 2.25, full is 6.75 and a working farmer gets 3.375.
    // Starting from speed each time keeps repeated calls from halving twice.
    const float full = speed + speedIncrease;
    _speed = IsWorking(currentStatusPlayer) ? full * 0.5f : full;
}

void PlayerController::DoubleSpeed(bool _x2) {
    speedIncrease = _x2 ? speed * 0.5f : 0.f;
    // The switch keeps the halving of work, so a working farmer stays at half the new speed.
    ApplySpeed();
}

void PlayerController::SidePos() {
    if (CharacterController* body = controller.Get()) body->Move({2.5f, 0.f, 0.f});
}

}  // namespace hm
