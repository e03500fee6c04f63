#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Timer.h"
#include "game/core/ListenerSet.h"

namespace hm {

class Collider;
class GameObject;
class Transform;

// A plot that keeps a field, pen, tree or machine hidden until it is bought. Below its level the
// lock sign shows the level needed; from it on, the price left. Standing on the plot pays ten
// steps a second from the gold, with coins flying from the farmer to the plot; the price left is
// stored after every step, so a purchase can be spread over several visits. Once it falls below 1
// the plot unlocks for good: the sign goes and the object behind it pops up.
// The plot's object name is its key in the saved state.
class UnlockItem : public Component {
public:
    enum class TypeUnlock : int32_t { Field = 0, Factory = 1, Animal = 2, Tree = 3 };

    static constexpr float kStepSeconds = 0.1f;
    static constexpr float kCoinSeconds = 0.5f;
    static constexpr int kTextUnlocksAtLevel = 33;
    static constexpr int kSoundPay = 21;
    static constexpr int kFxUnlock = 0;
    // Buying these plots counts towards the tutorial's missions.
    static constexpr const char* kHenHouse = "HenHouse";
    static constexpr int kMissionHenHouse = 2;
    static constexpr const char* kBakery = "Machine_Bakery";
    static constexpr int kMissionBakery = 4;

    Ref<Collider> collider;
    TypeUnlock typeUnlock = TypeUnlock::Field;
    float price = 0.f;  // the full price until Awake, the price left after
    int levelUnlock = 1;
    Ref<GameObject> objUnlock;
    // Child 1 is the price display, child 2 the level message; both carry a WorldText.
    Ref<GameObject> objLock;
    std::vector<Ref<GameObject>> listUnlockFollow;
    std::vector<Ref<GameObject>> listLockFollow;
    TimerHandle disposable;
    bool isTut = false;

    bool IsUnlocked() const;
    void CheckUnlock();
    void OnLevelUp();
    // The camera turns to the plot when the name is its own (after a level-up that made it
    // affordable).
    void ViewCameraFollowName(const std::string& obj);
    // One tick of the payment; public so a scene can be stepped without the ticker.
    void PayStep();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void Unlock();
    void ShowPrice();
    static int UnlockSound(TypeUnlock type);

    Ref<Transform> payer_;  // the farmer standing on the plot
    bool tickerStarted_ = false;
    Observer::ListenerSet listeners_;
};

}  // namespace hm
