#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/farm/ListProduce.h"
#include "game/farm/StatusMachine.h"

namespace hm {

class BaseUI;
class Button;
class GameObject;
class Image;
class MachineController;
class Text;

// One recipe row of the machine panel: the output, its materials with stock and need, and the
// button of the recipe's state (produce, waiting, in production with a gem button, collect).
// A row whose output the player's level has not reached shows the level it unlocks at instead.
// While enabled, the row follows its machine ten times a second.
class ItemUIMachine : public Component {
public:
    static constexpr float kRefreshSeconds = 0.1f;
    static constexpr int kTextUnlockAt = 33;
    static constexpr int kTextFewGems = 52;
    // Below this mission every run lasts the tutorial's 2 s, so the ring is measured against it.
    static constexpr int kMissionCollect = 5;

    Ref<GameObject> objLock;
    Ref<GameObject> objUnlock;
    Ref<Image> iconProduct;
    Ref<Image> iconProductLock;
    Ref<Image> iconComplete;
    Ref<Text> txtProduct;
    Ref<Text> txtInfoUnlock;
    // A slot's child 0 is the material's icon, child 1 its "stock/need" text.
    std::vector<Ref<GameObject>> listItemMaterial;
    Ref<Button> btnProduce;
    Ref<Button> btnWait;
    // Child 0 the radial progress, child 1 the time left.
    Ref<Button> btnInProduce;
    Ref<Button> btnHarvest;
    // Child 0 the price.
    Ref<Button> btnUseGem;
    glm::vec4 colorEnough{1.f};
    glm::vec4 colorNotEnough{1.f, 0.f, 0.f, 1.f};
    Ref<BaseUI> popupMachine;

    int idNumber = 0;
    Ref<MachineController> machine;
    StatusMachine tempStatus = StatusMachine::none;
    int gemReduce = 0;
    bool useGem = false;

    void SetInfo(int idNumber, MachineController* machine);
    void ResetInfo();
    void UpdateInfo();
    // Pays for finishing the running recipe now, once per run; too few gems say so and hide the
    // button until the run ends all the same.
    void PressUseGem();
    bool Locked() const { return locked_; }

    void Update() override;

private:
    const ListProduce* Recipe() const;
    void HideButtons();

    bool locked_ = false;
    bool refreshing_ = false;
    float sinceRefresh_ = 0.f;
};

}  // namespace hm
