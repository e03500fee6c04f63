/*
 * Looks up buttons, panels, the farmer and field cells in the loaded world and turns a bot's
 * decisions about them into finger events. Button taps pass through Reach, which tests what lies
 * on top at the button's centre, and then TapAt, which also starts the pause that Calm reports.
 * Walks end in WalkTo, which picks a spot free of interface and drags from it; WalkRound only
 * chooses a nearer aim for it. The events wait in the finger's queue until the caller uses Flush,
 * or Drain at the end.
 */
#include "game/bot/BotHands.h"

#include <limits>

#include <glm/geometric.hpp>

#include "engine/nav/NavMesh.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateManager.h"
#include "game/deco/UIDecoController.h"
#include "game/farm/CustomerController.h"
#include "game/farm/FieldController.h"
#include "game/farm/ItemOnField.h"
#include "game/presentation/HouseAdNetwork.h"
#include "game/services/AdManager.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UICustomer.h"
#include "game/ui/UIOder.h"

namespace hm {

namespace {

// The buttons that close a popup.
constexpr const char* kCloseButtons[] = {"BtnOk", "BtnClose"};

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

}  // namespace

bool BotHands::Usable(const Button* button) {
    return button && button->gameObject()->activeInHierarchy() && button->IsInteractable();
}

bool BotHands::Shown(const Component* panel) {
    const BaseUI* ui = panel ? panel->GetComponent<BaseUI>() : nullptr;
    return ui && ui->IsShown();
}

Button* BotHands::Find(const Component* panel, const char* path) {
    Transform* t = panel ? panel->transform()->Find(path) : nullptr;
    return t ? t->GetComponent<Button>() : nullptr;
}

Transform* BotHands::Farmer() {
    const GameManager* manager = GameManager::instance.Get();
    return manager ? manager->player.Get() : nullptr;
}

UICustomer* BotHands::CustomerPanel() {
    for (UICustomer* panel : InLoadedScenes<UICustomer>()) {
        const BaseUI* popup = panel->popup.Get();
        if (popup && popup->IsShown() && panel->customer.Get()) return panel;
    }
    return nullptr;
}

Button* BotHands::CustomerSellButton() {
    const UICustomer* panel = CustomerPanel();
    if (!panel || !UIOder::IsComplete(panel->customer->oder)) return nullptr;
    Button* sell = panel->btnSell.Get();
    return Usable(sell) ? sell : nullptr;
}

std::optional<glm::vec2> BotHands::Reach(const Button* button) {
    if (!Usable(button)) return std::nullopt;
    const auto* rect = dynamic_cast<const RectTransform*>(button->transform());
    const EventSystem* events = EventSystem::current();
    if (!rect || !events) return std::nullopt;
    const auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are taken as opposite ones, so their mean is the centre: (100, 40) and (300,
    // 100) give (200, 70).
    const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
    // The topmost object may be a label or icon inside the button, so its parents are climbed
    // until the button turns up. Something covering the button has no such parent, and the climb
    // ends at null.
    for (const GameObject* o = events->Raycast(centre).object; o; o = o->parentObject())
        if (o == button->gameObject()) return centre;
    return std::nullopt;
}

bool BotHands::LeaveRooms() {
    if (GameStateManager::CurrentState() != GameState::SceneDecorRoom) return false;
    // Find gives null without the screen or the button, and Tap then sends nothing. The result is
    // true all the same, because the rooms are still showing and the caller has to wait.
    Tap(Find(DecoHouse::UIDecoController::instance.Get(), "Back"));
    return true;
}

bool BotHands::Tap(Button* button) {
    const std::optional<glm::vec2> centre = Reach(button);
    if (!centre) return false;
    TapAt(*centre);
    return true;
}

void BotHands::TapAt(glm::vec2 point) {
    finger_.Tap(point);
    // Counted in game time from when the tap is queued: a tap at 10.0 keeps Calm false until 10.3.
    calmUntil_ = Time::time() + kTapSeconds;
}

std::optional<glm::vec2> BotHands::SteeringPoint() const {
    const EventSystem* events = EventSystem::current();
    const glm::vec2 screen(float(Screen::width()), float(Screen::height()));
    // Open ground low in the middle of the screen, where a thumb rests; further out if a panel
    // covers it.
    for (const glm::vec2 at : {glm::vec2(0.5f, 0.3f), glm::vec2(0.5f, 0.45f), glm::vec2(0.3f, 0.4f),
                               glm::vec2(0.7f, 0.4f), glm::vec2(0.5f, 0.6f)}) {
        // The candidates are fractions of the screen, so (0.5, 0.3) on a 1080 by 1920 screen is
        // the pixel (540, 576). Without an event system the first one is taken unchecked.
        const glm::vec2 point = at * screen;
        if (!events || !events->IsPointerOverUI(point)) return point;
    }
    return std::nullopt;
}

bool BotHands::WalkTo(const glm::vec3& point, float reach) {
    const Transform* farmer = Farmer();
    const std::optional<glm::vec2> origin = SteeringPoint();
    const glm::vec2 way = farmer ? Flat(point) - Flat(farmer->position()) : glm::vec2(0.f);
    // A reach of 0 still stops a farmer who stands exactly on the point, which keeps a zero-length
    // vector away from normalize below.
    if (!farmer || !origin || glm::length(way) <= reach) {
        finger_.Release();
        return false;
    }
    // Screen right is world +x and screen up world +z, as the joystick reads them.
    finger_.Steer(*origin, glm::normalize(way));
    return true;
}

float BotHands::WayLength(const glm::vec3& point) {
    const Transform* farmer = Farmer();
    if (!farmer) return 0.f;
    glm::vec2 at = Flat(farmer->position());
    float length = 0.f;
    std::vector<glm::vec3> corners;
    // Without a path the loop is skipped and the straight distance is returned. With corners (3,
    // 0) and (3, 4), a farmer at (0, 0) and a point at (3, 5), the sum is 3 + 4 + 1 = 8.
    if (NavMesh::IsBuilt() && NavMesh::CalculatePath(farmer->position(), point, corners))
        for (const glm::vec3& corner : corners) {
            length += glm::distance(at, Flat(corner));
            at = Flat(corner);
        }
    return length + glm::distance(at, Flat(point));
}

bool BotHands::WalkRound(const glm::vec3& point, float reach) {
    const Transform* farmer = Farmer();
    if (!farmer || glm::length(Flat(point) - Flat(farmer->position())) < reach) {
        finger_.Release();
        return false;
    }
    glm::vec3 aim = point;
    std::vector<glm::vec3> corners;
    // Corners closer than reach count as passed: with a reach of 0.5 and corners 0, 0.3 and 4
    // away, the third becomes the aim. If none is far enough, the aim stays the point itself.
    if (NavMesh::IsBuilt() && NavMesh::CalculatePath(farmer->position(), point, corners))
        for (const glm::vec3& corner : corners)
            if (glm::length(Flat(corner) - Flat(farmer->position())) >= reach) {
                aim = corner;
                break;
            }
    // Arrival was judged against the real target above, so a corner gets reach 0 and does not end
    // the walk.
    return WalkTo(aim, 0.f);
}

const ItemOnField* BotHands::NextCell(const FieldController& field, bool harvesting) {
    const Transform* farmer = Farmer();
    if (!farmer) return nullptr;
    const ItemOnField* next = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Ref<ItemOnField>& ref : field.ListItemOnField) {
        const ItemOnField* cell = ref.Get();
        if (!cell || cell->onTree != harvesting) continue;
        const float d = glm::distance(Flat(cell->transform()->position()), Flat(farmer->position()));
        if (d < best) {
            best = d;
            next = cell;
        }
    }
    return next;
}

bool BotHands::WatchAdvertisement() {
    const AdManager* ads = AdManager::Instance.Get();
    auto* house = ads ? dynamic_cast<HouseAdNetwork*>(ads->network.Get()) : nullptr;
    if (!house || house->showing() == HouseAdNetwork::Format::Nothing) return false;
    finger_.Release();
    // An interstitial has no reward to wait for, so being closable is enough; other formats must
    // have earned theirs first.
    const bool done = house->showing() == HouseAdNetwork::Format::Interstitial || house->rewardEarned();
    if (Button* close = house->btnClose.Get(); done && house->CanClose() && Usable(close)) Tap(close);
    return true;
}

Button* BotHands::PopupCloseButton(const std::vector<const Component*>& keep) {
    const float now = Time::time();
    // Searches on the first call, after a full second, or when the clock has gone back. A popup
    // that becomes active between two searches can go unnoticed for up to that second.
    if (lookedAt_ < 0.f || now - lookedAt_ >= kLookSeconds || now < lookedAt_) {
        lookedAt_ = now;
        const std::vector<BaseUI*> found = InLoadedScenes<BaseUI>();
        popups_.assign(found.begin(), found.end());
    }
    for (const Ref<BaseUI>& ref : popups_) {
        const BaseUI* popup = ref.Get();
        if (!popup || !popup->IsShown()) continue;
        bool kept = false;
        for (const Component* panel : keep)
            kept = kept || (panel && panel->gameObject() == popup->gameObject());
        if (kept) continue;
        // A popup under another is closed after it: its button is out of reach until then.
        for (Button* button : popup->gameObject()->GetComponentsInChildren<Button>())
            for (const char* name : kCloseButtons)
                if (button->gameObject()->name == name && Reach(button)) return button;
    }
    return nullptr;
}

void BotHands::Drain() {
    // The lift is queued before the loop, so the last event sent leaves the finger up. Everything
    // goes out within this one call, not one event a frame.
    finger_.Release();
    while (finger_.Flush()) {
    }
}

}  // namespace hm
