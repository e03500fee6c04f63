/*
 * Runs the mission chain from progress messages to reward and on to the next mission, and guides
 * the player meanwhile. OnUpdateMission saves the count, refreshes the panel and, once the need is
 * met, pays, advances the saved mission index and starts CompleteMission, which hides the panel
 * and brings it back. SetInfoMission picks the target that Guide follows each frame. An empty
 * target means there is nothing to point at, which is how the guide arrow stays hidden between
 * missions.
 */
#include "game/progression/UIMission.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyManager.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/IconSprite.h"
#include "game/presentation/LanguageManager.h"
#include "game/ui/BaseUI.h"

namespace hm {

using Observer::EventDispatcherExtension;

namespace {

// A finished mission shows its tick for 0.5 s and then the panel stays away for 1 s, so the next
// one appears about 1.5 s after the count is reached.
constexpr float kTickSeconds = 0.5f;
constexpr float kHiddenSeconds = 1.f;

// Null for an index outside the list as well as for an empty entry, so mission ids can be passed
// unchecked.
Transform* Entry(const std::vector<Ref<Transform>>& list, int id) {
    return id >= 0 && size_t(id) < list.size() ? list[size_t(id)].Get() : nullptr;
}

}  // namespace

void UIMission::Awake() {
    instance = this;
    if (!popup) popup = GetComponent<BaseUI>();
}

void UIMission::OnDestroy() {
    // Cleared only if it still names this panel, so destroying an old one does not wipe the
    // instance a newer one has set.
    if (instance.Get() == this) instance = nullptr;
}

void UIMission::OnEnable() {
    if (!dataManager) dataManager = DataManager::instance;
    listeners_.Add<EventID::OnUpdateMission, &UIMission::OnUpdateMission>(this);
    listeners_.Add<EventID::OnAnimationEndLoading, &UIMission::OnAnimationEndLoading>(this);
}

void UIMission::OnDisable() {
    listeners_.Clear();
}

const DataManager* UIMission::Data() const {
    if (const DataManager* data = dataManager.Get()) return data;
    return DataManager::instance.Get();
}

int UIMission::MissionCount() const {
    const DataManager* data = Data();
    return data ? int(data->dataMission.listMission.size()) : 0;
}

// These are the heights at which Guide places the marker; MissionMarker then draws it at 0.4 of
// them, so mission 0 ends up 2 units over its spot and not 5.
float UIMission::MarkerHeight(int idMission) {
    switch (idMission) {
        case 0:
        case 1:
            return 5.f;
        case 2:
        case 3:
            return 7.f;
        case kCustomerMission:
            return 10.f;
        default:
            return 15.f;
    }
}

void UIMission::OnAnimationEndLoading() {
    const int current = PlayerPrefSave::IdMissionCurrent();
    // With every mission done the saved index equals the mission count, so the panel stays closed.
    if (current < 0 || current >= MissionCount()) return;
    if (BaseUI* ui = popup.Get()) ui->ShowPopup(true);

    RectTransform* arrow = arrowRectTrans.Get();
    if (!arrow || arrow->childCount() == 0) return;
    auto* head = dynamic_cast<RectTransform*>(arrow->GetChild(0));
    if (!head) return;
    // Each loading screen restarts the bob from the head's resting place, so two bobs never
    // fight over it.
    if (!headRestY_) headRestY_ = head->anchoredPosition().y;
    // The rest height is stored once, on the first run, because later the head may be caught in
    // mid-bob. The old tween is killed before the head is put back, or it could move it again.
    bob_.Kill();
    head->SetAnchoredPosition({head->anchoredPosition().x, *headRestY_});
    bob_ = Tween::To(
               head, [head] { return head->anchoredPosition().y; },
               [head](float y) {
                   head->SetAnchoredPosition({head->anchoredPosition().x, y});
               },
               kBobY, kBobSeconds)
               .SetLoops(-1, LoopType::Yoyo)
               .SetEase(Ease::Linear);
}

void UIMission::OnOpen() {
    SetInfoMission(PlayerPrefSave::IdMissionCurrent());
}

void UIMission::SetInfoMission(int id) {
    const DataManager* data = Data();
    if (!data || id < 0 || id >= MissionCount()) return;
    const Mission& mission = data->dataMission.listMission[size_t(id)];
    const int progress = PlayerPrefSave::GetCountMission(id);

    if (Image* image = icon.Get()) {
        image->sprite = IconSprite(mission.icon).value_or(Sprite());
        image->SetNativeSize();
    }
    // The tick is hidden by scale, not by switching it off, because CompleteMission grows it from
    // 0 to 1.
    if (GameObject* tick = iconComplete.Get()) tick->transform()->SetLocalScale(glm::vec3(0.f));
    if (Text* text = txtDes.Get())
        if (LanguageManager* language = LanguageManager::instance.Get())
            text->text = language->GetValueLanguage(mission.idLanguage);
    if (Text* text = txtNumberOf.Get())
        text->text = std::to_string(progress) + "/" + std::to_string(mission.CountNeed);
    if (Text* text = txtReward.Get()) text->text = CurrencyManager::Convert(mission.reward);
    // 3 of 4 fills 0.75 of the bar. The clamp covers counts above the need, and a need of 0 gives
    // an empty bar instead of a division by zero.
    if (Image* fill = imgFill.Get())
        fill->fillAmount =
            mission.CountNeed > 0 ? std::clamp(float(progress) / float(mission.CountNeed), 0.f, 1.f) : 0.f;

    // The tutorial customer's spot is set by the customer manager while mission 7 runs.
    if (PlayerPrefSave::IdMissionCurrent() != kCustomerMission)
        if (const GameManager* manager = GameManager::instance.Get())
            target = Entry(manager->targetMissionLookat, id);
}

// The count in the message is the new total, not a step: it replaces the saved one. Messages for
// missions other than the current one are dropped, so work done ahead of its mission is not
// recorded here.
void UIMission::OnUpdateMission(const MessageMission& message) {
    if (message.id != PlayerPrefSave::IdMissionCurrent()) return;
    PlayerPrefSave::SetCountMission(message.id, message.count);
    SetInfoMission(message.id);

    const DataManager* data = Data();
    if (!data || message.id < 0 || message.id >= MissionCount()) return;
    const Mission& mission = data->dataMission.listMission[size_t(message.id)];
    // Reached or passed: a count saved above the need completes at its next step too.
    if (PlayerPrefSave::GetCountMission(message.id) < mission.CountNeed) return;

    if (UIController* wallet = UIController::instance.Get()) wallet->ChangeGold(mission.reward, true);
    if (EffectManager* effects = EffectManager::instance.Get())
        effects->SpawnIncomeTextUI(EffectManager::kTypeGold, mission.reward);
    // Once the index has moved on, further messages for the finished mission fail the test at the
    // top, so its reward is paid once.
    PlayerPrefSave::SetIdMissionCurrent(PlayerPrefSave::IdMissionCurrent() + 1);
    // Stops the guide from leading to the finished spot; the next SetInfoMission, or Guide itself
    // for the customer mission, sets a new target.
    target = nullptr;
    // A mission finished while the last one's routine still runs takes the routine over, so the
    // panel comes back (or the tutorial ends) exactly once.
    StopCoroutine(completion_);
    completion_ = StartCoroutine(CompleteMission());
}

// Works on the panel's looks only: reward and index are settled before it starts, so stopping it
// midway loses no progress.
Routine UIMission::CompleteMission() {
    if (Text* text = txtDes.Get()) text->color = colorComplete;
    if (GameObject* tick = iconComplete.Get()) {
        tick_.Kill();
        tick_ = Tween::Scale(tick->transform(), 1.f, kTickSeconds).SetEase(Ease::OutBounce);
    }
    co_await WaitSeconds(kTickSeconds);
    if (BaseUI* ui = popup.Get()) ui->HidePopup(true);
    co_await WaitSeconds(kHiddenSeconds);
    if (Text* text = txtDes.Get()) text->color = colorNotComplete;
    if (GameObject* tick = iconComplete.Get()) {
        // The growing tween is killed first so that it cannot scale the tick up again after this
        // reset.
        tick_.Kill();
        tick->transform()->SetLocalScale(glm::vec3(0.f));
    }
    // The index already names the next mission. With nine missions, finishing number 8 makes it 9,
    // which is not below 9, so the tutorial's end is posted instead of the panel shown.
    if (PlayerPrefSave::IdMissionCurrent() < MissionCount()) {
        if (BaseUI* ui = popup.Get()) ui->ShowPopup(true);
    } else {
        EventDispatcherExtension::PostEvent<EventID::OnChangeTutorial>(this);
    }
}

std::optional<glm::vec3> UIMission::TargetPosition() const {
    if (const Transform* aim = target.Get()) return aim->position();
    return std::nullopt;
}

bool UIMission::IsShown() const {
    const BaseUI* ui = popup.Get();
    return ui && ui->IsShown();
}

void UIMission::Update() {
    Guide();
}

// Shows at most one guide at a time, by distance: beyond kNearDistance the screen arrow, within it
// the world marker.
void UIMission::Guide() {
    GameManager* manager = GameManager::instance.Get();
    GameObject* marker = manager ? manager->objArrow.Get() : nullptr;
    RectTransform* arrow = arrowRectTrans.Get();
    const int current = PlayerPrefSave::IdMissionCurrent();

    if (current > kLastMission) {
        if (marker) marker->SetActive(false);
        // Nothing is left to point at once the tutorial is over.
        if (arrow) arrow->SetLocalScale(glm::vec3(0.f));
        return;
    }

    // The customer manager writes the tutorial customer's spot into the game manager's list (the
    // farm cannot reach this panel); the guide follows it from there.
    if (current == kCustomerMission && manager && !target.Get() && !completion_.IsRunning())
        target = Entry(manager->targetMissionLookat, kCustomerMission);
    const Transform* aim = target.Get();
    if (!aim) {
        if (arrow) arrow->SetLocalScale(glm::vec3(0.f));
        return;
    }
    const Transform* player = manager ? manager->player.Get() : nullptr;
    if (!player) return;

    if (glm::distance(player->position(), aim->position()) < kNearDistance) {
        if (arrow) arrow->gameObject()->SetActive(false);
        if (!marker) return;
        // Nearness is measured to the target, but the marker stands over an entry of a second
        // list, targetArrowLookat; a mission without an entry there gets no marker.
        if (const Transform* spot = Entry(manager->targetArrowLookat, current)) {
            marker->SetActive(true);
            marker->transform()->SetPosition(spot->position() + glm::vec3(0.f, MarkerHeight(current), 0.f));
        } else {
            marker->SetActive(false);
        }
        return;
    }

    if (marker) marker->SetActive(false);
    if (!arrow) return;
    // Both are restored because the arrow may have been hidden either way: switched off when near,
    // or scaled to 0 when there was no target.
    arrow->gameObject()->SetActive(true);
    arrow->SetLocalScale(glm::vec3(1.f));
    PointArrowAt(aim->position());
}

void UIMission::PointArrowAt(const glm::vec3& world) {
    RectTransform* arrow = arrowRectTrans.Get();
    const Camera* camera = Camera::main();
    if (!arrow || !camera) return;
    const glm::vec3 projected = camera->WorldToScreenPoint(world);
    // Example: with the centre at (960, 540), a point behind the camera that projects to (1160,
    // 540) is taken as (760, 540), so the arrow points to the other side.
    glm::vec2 screen(projected);
    // A point behind the camera projects mirrored through the centre of the view.
    if (projected.z < 0.f) {
        const glm::vec2 centre(camera->ViewportToScreenPoint({0.5f, 0.5f, 0.f}));
        screen = 2.f * centre - screen;
    }
    // The arrow's position is used as screen pixels, the same space as the projected point.
    const glm::vec2 direction = screen - glm::vec2(arrow->position());
    // With the target right on the arrow there is no direction to take, so the last rotation is
    // kept.
    if (glm::dot(direction, direction) < 1e-6f) return;
    // The arrow's up axis turned onto the direction, in the plane of the screen only.
    const float angle = std::atan2(-direction.x, direction.y);
    // Straight up, (0, 1), gives 0 degrees; straight right, (1, 0), gives -90, a clockwise quarter
    // turn.
    arrow->SetRotation(glm::angleAxis(angle, glm::vec3(0.f, 0.f, 1.f)));
    // Drops any x and y tilt that a rotated parent would leave in the local angles.
    arrow->SetLocalEulerAngles({0.f, 0.f, arrow->localEulerAngles().z});
}

}  // namespace hm
