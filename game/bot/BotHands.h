#pragma once

#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/bot/BotFinger.h"

namespace hm {

class BaseUI;
class Button;
class Component;
class FieldController;
class ItemOnField;
class Transform;
class UICustomer;

// What the bots share: their finger, and the ways they look at the screen and act on it as a
// player does. A tap reaches only a button that is the topmost thing under its centre; a walk is
// a joystick drag from open ground; a house advertisement is watched to its reward and closed.
class BotHands {
public:
    // Time for the game to answer a tap before a bot looks again.
    static constexpr float kTapSeconds = 0.3f;

    // Every active T in the loaded scenes, and the first of them.
    template <class T>
    static std::vector<T*> InLoadedScenes() {
        std::vector<T*> out;
        for (Scene* scene : World::Current().LoadedScenes())
            for (GameObject* root : scene->GetRootGameObjects())
                for (T* t : root->GetComponentsInChildren<T>()) out.push_back(t);
        return out;
    }
    template <class T>
    static T* FirstInLoadedScenes() {
        for (Scene* scene : World::Current().LoadedScenes())
            for (GameObject* root : scene->GetRootGameObjects())
                if (T* t = root->GetComponentInChildren<T>()) return t;
        return nullptr;
    }

    static bool Usable(const Button* button);
    // True when the panel on the object of this component is shown.
    static bool Shown(const Component* panel);
    // The button at a path under a panel.
    static Button* Find(const Component* panel, const char* path);
    static Transform* Farmer();
    // The customer panel while it shows a customer.
    static UICustomer* CustomerPanel();
    // Its Sell while the stock covers the request: pressed without the goods, the customer only
    // waits on.
    static Button* CustomerSellButton();

    // The button's centre when a finger can reach it: it is usable and the topmost thing there.
    static std::optional<glm::vec2> Reach(const Button* button);
    // Taps the button's centre when a finger can reach it; false (and nothing sent) otherwise.
    bool Tap(Button* button);
    // Taps a point of the screen (the picking of a fruit tree reads any tap).
    void TapAt(glm::vec2 point);
    // Steers the farmer towards a point of the ground; false when the farmer is already within
    // reach of it or no open ground is left to drag on (the finger is lifted then).
    bool WalkTo(const glm::vec3& point, float reach);
    // The same round what stands in the way: towards the walkable path's next corner.
    bool WalkRound(const glm::vec3& point, float reach);
    // How far the farmer has to walk to a point along the walkable path (the last stretch, off
    // the path, straight).
    static float WayLength(const glm::vec3& point);
    // The cell of a field nearest the farmer that sowing (a bare one) or harvesting (one with a
    // plant) works next; null when none is left.
    static const ItemOnField* NextCell(const FieldController& field, bool harvesting);
    void Release() { finger_.Release(); }
    // True while a house advertisement is on screen: it is watched to its reward, then closed.
    bool WatchAdvertisement();
    // A shown popup's OK or close button that a finger can reach; the popups of keep (the panels
    // a bot is working in) are left open.
    Button* PopupCloseButton(const std::vector<const Component*>& keep = {});

    // True while the game shows the house's rooms (where the tutorial's last mission leads); each
    // call taps their way back out to the farm.
    bool LeaveRooms();
    // Until then the game is still answering the last tap.
    bool Calm(float now) const { return now >= calmUntil_; }
    bool busy() const { return finger_.busy(); }
    bool steering() const { return finger_.steering(); }
    // Sends the next queued event of the finger.
    bool Flush() { return finger_.Flush(); }
    // Lifts the finger and sends everything queued.
    void Drain();

private:
    std::optional<glm::vec2> SteeringPoint() const;

    BotFinger finger_;
    float calmUntil_ = 0.f;
    // The popups of the loaded scenes, looked for again every kLookSeconds.
    static constexpr float kLookSeconds = 1.f;
    std::vector<Ref<BaseUI>> popups_;
    float lookedAt_ = -1.f;
};

}  // namespace hm
