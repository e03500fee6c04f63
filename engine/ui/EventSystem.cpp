/*
 * Keeps the list of enabled canvases, lays them out and turns pointer input into handler calls on
 * the objects under the pointer. BeginFrame reads input, updates layouts and then processes
 * pointer events, so raycasts meet up-to-date rectangles. A press picks its press and drag objects
 * once, and later moves and the release go to those, wherever the pointer is by then. Objects that
 * must survive between callbacks are held as Ref and looked up again, because handlers may destroy
 * them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/WindowEvents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiWalk.h"

namespace hm {
namespace {

bool Live(const Component* c) {
    return c->enabled() && c->gameObject()->activeInHierarchy();
}

// The first object from `start` up that has a live component of kind H.
template <class H>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->parentObject())
        for (const auto& c : o->components())
            if (dynamic_cast<H*>(c.get()) && Live(c.get())) return o;
    return nullptr;
}

// Calls fn on every live component of kind H on the object. Handlers may change the object's
// components, so the list is read first and each is re-checked before its turn.
template <class H, class Fn>
void Execute(GameObject* object, Fn&& fn) {
    if (!object) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components())
        if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        if (c && Live(c)) fn(*dynamic_cast<H*>(c));
    }
}

}  // namespace

EventSystem::EventSystem() {
    UiRenderer::Register();
    windowHandler_ = WindowEvents::Add([](const SDL_Event& e) { Input::HandleEvent(e); });
}

EventSystem::~EventSystem() {
    WindowEvents::Remove(windowHandler_);
}

EventSystem* EventSystem::current() {
    // May be null, both without a world and in a world where Ensure has not yet created the
    // system.
    return World::HasCurrent() ? World::Current().GetSystem<EventSystem>() : nullptr;
}

EventSystem& EventSystem::Ensure() {
    return World::Current().GetOrAddSystem<EventSystem>();
}

void EventSystem::AddCanvas(Canvas* canvas) {
    for (const Entry& e : canvases_)
        if (e.canvas == canvas) return;
    // A canvas that is disabled and enabled again gets a new number, and so moves above the others
    // of equal sortingOrder.
    canvases_.push_back({canvas, ++sequence_});
}

void EventSystem::RemoveCanvas(Canvas* canvas) {
    std::erase_if(canvases_, [&](const Entry& e) { return e.canvas == canvas; });
}

std::vector<Canvas*> EventSystem::canvases() const {
    std::vector<Entry> sorted = canvases_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
        return a.canvas->sortingOrder != b.canvas->sortingOrder
                   ? a.canvas->sortingOrder < b.canvas->sortingOrder
                   : a.sequence < b.sequence;
    });
    std::vector<Canvas*> out;
    // Nested canvases stay registered and are filtered on each call, so a canvas moved into or out
    // of another is treated correctly from the next call on.
    for (const Entry& e : sorted)
        if (e.canvas->isRootCanvas()) out.push_back(e.canvas);
    return out;
}

void EventSystem::AddWorldText(WorldText* text) {
    if (std::find(worldTexts_.begin(), worldTexts_.end(), text) == worldTexts_.end())
        worldTexts_.push_back(text);
}

void EventSystem::RemoveWorldText(WorldText* text) {
    std::erase(worldTexts_, text);
}

EventSystem::RaycastHit EventSystem::Raycast(glm::vec2 screen) const {
    const std::vector<Canvas*> ordered = canvases();
    // The list runs in drawing order, so walking it backwards tests the topmost canvas first.
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        RaycastHit hit;
        WalkCanvasTopmostFirst(**it, [&](GameObject& o, const UiNodeState& state) {
            if (!state.blocksRaycasts || !state.clip.Contains(screen)) return false;
            const auto& components = o.components();
            // Later graphics on one object draw over earlier ones; the first component is the
            // transform.
            for (size_t i = components.size(); i-- > 1;) {
                Graphic* g = Graphic::Of(*components[i]);
                if (!g || !g->enabled() || !g->raycastTarget) continue;
                // Graphics hit only inside their rectangle: its screen bounds rule most out cheaply.
                if (!ui_detail::ScreenBounds(state.rect, state.localToScreen).Contains(screen)) return false;
                // HitTest works in the object's own space, so the screen point is taken back
                // through the inverse transform.
                const glm::vec2 local(glm::inverse(state.localToScreen) * glm::vec4(screen, 0.f, 1.f));
                if (g->HitTest(local)) {
                    hit = {&o, g};
                    return true;
                }
            }
            return false;
        });
        if (hit.object) return hit;
    }
    return {};
}

bool EventSystem::IsPointerOverUI() const {
    return IsPointerOverUI(Input::pointerPosition());
}

bool EventSystem::IsPointerOverUI(glm::vec2 screen) const {
    // Any raycast target counts, even one with no handler on it or above it.
    return Raycast(screen).object != nullptr;
}

float EventSystem::dragThreshold() const {
    // In drawable pixels: at a dpiScale of 2 a press must travel 20 pixels to become a drag.
    return 10.f * Screen::dpiScale();
}

void EventSystem::UpdateLayouts() {
    for (Canvas* c : canvases()) c->UpdateLayout();
}

void EventSystem::SetHovered(GameObject* hit) {
    std::vector<GameObject*> chain;
    for (GameObject* o = hit; o; o = o->parentObject()) chain.push_back(o);
    // The new chain is stored before any handler runs, leaving the old one in a local for
    // comparison. Moving from button A to button B in one panel calls exit on A and enter on B,
    // while the panel, present in both chains, gets neither.
    std::vector<Ref<GameObject>> before = std::move(hovered_);
    hovered_.clear();
    for (GameObject* o : chain) hovered_.emplace_back(o);
    for (const Ref<GameObject>& ref : before) {
        GameObject* o = ref.Get();
        if (o && std::find(chain.begin(), chain.end(), o) == chain.end())
            Execute<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.OnPointerExit(data_); });
    }
    // Enters run from the root down to the hit object, whereas exits above run from the innermost
    // object up.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const bool was =
            std::any_of(before.begin(), before.end(), [&](const Ref<GameObject>& r) { return r == *it; });
        if (!was) Execute<PointerEnterHandler>(*it, [&](PointerEnterHandler& h) { h.OnPointerEnter(data_); });
    }
}

void EventSystem::ProcessPointer() {
    for (const PointerEvent& e : Input::pointerEvents()) {
        // Measured from the previous event of whatever phase, so several moves in one frame each
        // carry their own step.
        data_.delta = e.position - data_.position;
        data_.position = e.position;
        if (e.phase == PointerPhase::Down) {
            pointerHeld_ = true;
            const RaycastHit hit = Raycast(e.position);
            pressOverUI_ = hit.object != nullptr;
            data_.pressPosition = e.position;
            data_.delta = {0.f, 0.f};
            data_.dragging = false;
            SetHovered(hit.object);
            GameObject* down = FindHandler<PointerDownHandler>(hit.object);
            // The nearest down handler takes the press even if a click handler sits further up. A
            // click needs the press object to handle clicks itself, so an inner object with just a
            // down handler keeps the button around it from being clicked.
            press_ = down ? down : FindHandler<PointerClickHandler>(hit.object);
            data_.pointerPress = press_;
            drag_ = FindHandler<DragHandler>(hit.object);
            dragging_ = false;
            eligibleForClick_ = true;
            Execute<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.OnPointerDown(data_); });
        } else if (e.phase == PointerPhase::Move) {
            // Without a press, moves update the position but neither hover nor drag anything.
            if (!pointerHeld_) continue;
            SetHovered(Raycast(e.position).object);
            GameObject* drag = drag_.Get();
            // Distance is taken from where the press began, not from the last move, so a slow drag
            // also reaches the threshold.
            if (drag && !dragging_ && glm::distance(e.position, data_.pressPosition) >= dragThreshold()) {
                dragging_ = true;
                data_.dragging = true;
                // A drag taken by another object (a list around a button) ends the press there.
                if (GameObject* pressed = press_.Get(); pressed && pressed != drag) {
                    Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data_); });
                    // Forgetting the press means the later release sends this object no second
                    // OnPointerUp and no click. When the pressed object is itself the one dragged,
                    // this branch is skipped and it can still be clicked.
                    press_ = nullptr;
                    eligibleForClick_ = false;
                }
                Execute<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(data_); });
            }
            // The move that crosses the threshold sends OnBeginDrag and then OnDrag. The reference
            // is read again because the first call may have destroyed the object; Execute ignores
            // null.
            if (dragging_) Execute<DragHandler>(drag_.Get(), [&](DragHandler& h) { h.OnDrag(data_); });
        } else {
            pointerHeld_ = false;
            const RaycastHit hit = Raycast(e.position);
            GameObject* pressed = press_.Get();
            Execute<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(data_); });
            // The release must land on the pressed object or on a descendant whose nearest click
            // handler it is, so sliding off a button before lifting cancels the click.
            if (pressed && eligibleForClick_ && FindHandler<PointerClickHandler>(hit.object) == pressed)
                Execute<PointerClickHandler>(pressed,
                                             [&](PointerClickHandler& h) { h.OnPointerClick(data_); });
            if (dragging_) Execute<DragHandler>(drag_.Get(), [&](DragHandler& h) { h.OnEndDrag(data_); });
            // Cleared before the hover chain is emptied, so the exit handlers that follow see no
            // press and no drag in data_.
            press_ = nullptr;
            drag_ = nullptr;
            dragging_ = false;
            data_.dragging = false;
            data_.pointerPress = nullptr;
            eligibleForClick_ = false;
            // A touch leaves nothing hovered once it lifts.
            SetHovered(nullptr);
        }
    }
    if (const glm::vec2 scroll = Input::scrollDelta(); scroll != glm::vec2(0.f)) {
        data_.scrollDelta = scroll;
        GameObject* target = FindHandler<ScrollHandler>(Raycast(Input::pointerPosition()).object);
        Execute<ScrollHandler>(target, [&](ScrollHandler& h) { h.OnScroll(data_); });
        // Reset so that later pointer callbacks, which share data_, do not see an old scroll.
        data_.scrollDelta = {0.f, 0.f};
    }
}

void EventSystem::BeginFrame() {
    Input::BeginFrame();
    UpdateLayouts();
    ProcessPointer();
}

void EventSystem::AfterLateUpdate() {
    // A second pass, so changes made by this frame's updates are laid out without waiting for the
    // next BeginFrame.
    UpdateLayouts();
}

}  // namespace hm
