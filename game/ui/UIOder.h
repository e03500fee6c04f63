#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameRandom.h"
#include "game/core/ListenerSet.h"
#include "game/core/data/Oder.h"

namespace hm {

class BaseUI;
class DataManager;
class ItemOder;
class Transform;

// The order board: one card per open order. Orders are drawn at random from the level's order
// table when the game starts and whenever a level-up allows more of them; a delivered order is
// redrawn in place. Nothing here is saved except whether the authored first order was delivered.
class UIOder : public Component {
public:
    static constexpr int kFirstOderExp = 63;
    static constexpr int kFirstOderEgg = 8;
    static constexpr int kFirstOderEggCount = 6;
    static constexpr int kFirstOderExtra = 10;
    static constexpr int kMaxQuantity = 1000;
    static constexpr float kExpBonus = 1.5f;
    // The HUD's machine shortcuts come back on closing only once the tutorial is over.
    static constexpr int kLastTutorialMission = 8;
    static constexpr int kLevelInterstitial = 3;

    std::vector<Oder> oders;  // position on the board = card index
    std::vector<Ref<ItemOder>> listItemOder;
    Ref<DataManager> dataManager;
    Ref<BaseUI> popup;                 // taken from the same object
    std::vector<int> productUnlocked;  // products still free while one order is drawn

    // Fills the board up to the level's order count; existing orders stay.
    void NewOder();
    // Redraws a delivered order in place, keeping its name and position.
    void NewValueForItemOder(Oder& oder);
    // A weighted pick without replacement from the product ids in list; product 0, removing
    // nothing, when the list has nothing to give.
    int idProductRandom(std::vector<int>& list);
    void SetFirstOder();

    void OnShowUIOder(Transform* posZoom);
    void ShowOderOnUI();
    void SetUIOder();
    void OnChangeProduct();
    void OncloseUIOder();

    // Every line covered by the saved stock; an order without lines is complete.
    static bool IsComplete(const Oder& oder);
    bool AnyComplete() const;
    // Position of the order on the board, -1 when it is not there.
    int PositionOf(const Oder& oder) const;
    void Seed(std::uint32_t seed) { random_.seed(seed); }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UnlockedProducts();
    void DrawLines(Oder& oder, int position);
    void Open();

    std::mt19937 random_{GameRandom::NextSeed()};
    Observer::ListenerSet listeners_;
};

}  // namespace hm
