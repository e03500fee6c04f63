#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/Sprite.h"
#include "game/core/data/Oder.h"

namespace hm {

class Button;
class GameObject;
class Image;
class Text;
class Transform;
class UIOder;

// One card of the order board: the lines with stock over need, the reward, and the claim button.
// A delivered order pays at once; its successor is drawn at once but the card shows it only after
// a short countdown.
class ItemOder : public Component {
public:
    static constexpr int kTextNotEnough = 36;
    static constexpr int kTextNextOder = 103;
    static constexpr int kMissionOder = 6;
    static constexpr int kIncomeGold = 0;
    static constexpr int kIncomeExp = 1;
    static constexpr int kExpParticles = 5;
    // Children of a line slot, by position.
    static constexpr int kSlotIcon = 0;
    static constexpr int kSlotText = 1;
    static constexpr int kNextOderText = 1;

    Oder oder;
    int position = 0;  // the order's place on the board, set when the card is filled
    std::vector<Ref<Transform>> listItemProducts;
    Ref<Text> txtGold;
    Ref<Text> txtExp;
    Ref<Text> txtGem;
    Ref<Button> btnClaim;
    Ref<Image> imgClaim;
    Sprite spr_enough;
    Sprite spr_notEnough;
    glm::vec4 colorEnough{0.2f, 0.6f, 0.2f, 1.f};
    glm::vec4 colorNotEnough{0.8f, 0.2f, 0.2f, 1.f};
    Ref<GameObject> objNextOder;
    Ref<::hm::UIOder> UIOder;
    int timeWait = 5;
    int timeTemp = 0;
    int exp = 0;
    float gem = 0;

    void SetInfo(const Oder& shown);
    bool CheckCompleteOder() const;
    void btnClAIM();
    bool CountingDown() const { return countdown_.IsRunning(); }

    void Start() override;
    void OnDestroy() override;

private:
    Routine Countdown();
    void ShowTime();

    RoutineHandle countdown_;
};

}  // namespace hm
