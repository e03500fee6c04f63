#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/ListenerSet.h"

namespace hm {

class BaseUI;
class ItemUIMachine;
class MachineController;
class Text;
struct MessageUIMachine;

// The machine panel: the machine's name and a row per recipe. It opens when the farmer walks
// into a machine's zone and stays open until its close button is pressed. Built by
// MachinePanelPrefab (game/prefabs/ui/MachinePanelPrefab.h).
class UIMachine : public Component {
public:
    static constexpr int kLevelInterstitial = 3;
    // The tutorial keeps the farm controls hidden up to this mission.
    static constexpr int kMissionTutorialEnd = 8;

    Ref<BaseUI> popup;  // taken from the same object
    Ref<Text> txtTitle;
    // The machine shown, for the overview camera to turn to while the panel is open.
    Ref<MachineController> machine;
    std::vector<Ref<ItemUIMachine>> ListProduce;

    void OnShowUIMachine(const MessageUIMachine& message);
    // The close button's own part; the button hides the panel itself.
    void Close();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Observer::ListenerSet listeners_;
};

}  // namespace hm
