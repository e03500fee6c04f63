#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/ListenerSet.h"
#include "game/core/MessageUILoading.h"

namespace hm {

class BaseUI;
class DataManager;
class Image;
class Text;
class Transform;

// The HUD over the farm and the decoration room: gold and gem counters, the level badge with its
// experience bar, the buttons to the other features with their notification dots, and the groups
// of controls that hide during loading, while a farm panel is open, or until the tutorial is done.
// It also runs the experience arithmetic, since it shows the bar: a gain carries any surplus over
// into the next level, and at most one level is gained per gain.
// Built by HudPrefab (game/prefabs/ui/HudPrefab.h).
class UIMain : public Component {
public:
    static constexpr float kFirstTextDelay = 5.f;
    // The mission index from which opening a farm panel hides OffUIMachine.
    static constexpr int kMachineGateMission = 5;
    // Above this mission index the tutorial is over.
    static constexpr int kLastTutorialMission = 8;

    Ref<BaseUI> popup;  // the BaseUI on the same object, taken when the HUD starts
    Ref<DataManager> dataManager;

    Ref<Text> txtGold;
    Ref<Text> txtGem;
    Ref<Text> txtLevel;
    Ref<Text> txtExpLevel;
    Ref<Image> imgFillLevel;

    // Where produce, experience, gems and gold fly to; storeHouse also carries a BaseUI.
    Ref<Transform> storeHouse;
    Ref<Transform> iconExp;
    Ref<Transform> iconGem;
    Ref<Transform> iconGold;

    std::vector<Ref<GameObject>> AllButtonUI;    // hidden while a loading screen is shown
    std::vector<Ref<GameObject>> UIDecor;        // the decoration room's controls
    std::vector<Ref<GameObject>> UIFarm;         // the farm's controls
    std::vector<Ref<GameObject>> OffUIMachine;   // hidden while a farm panel is open
    std::vector<Ref<GameObject>> AllUITutorial;  // shown only once the tutorial is done
    // The developer buttons, shown only when the data manager's testDataa is set.
    std::vector<Ref<GameObject>> TestButtons;

    Ref<GameObject> iconNotiStorage;
    Ref<GameObject> iconNotiOder;
    Ref<GameObject> iconNotiSpin;
    Ref<GameObject> iconNotiDeco;

    // Counters show the saved balances; the event's parameter is never used.
    void OnChangeGold();
    void OnChangeGem();
    // Adds the gain (twice while the experience boost runs) and raises the level when the need
    // of the current level is reached.
    void OnChangeExp(float delta);
    void OnChangeMainUI(bool show);
    void OnChangeProduct();
    void OnChangeTutorial();
    void OnShowLoading(const MessageUILoading& message);
    void OnAnimationEndLoading();
    // False when a farm panel opens, true when it closes; from mission 5 on the panel-hidden
    // controls follow it.
    void OnOffUIMachine(bool isStatus);
    // The level badge: the bar's fill, "exp/need" and the level number.
    void UpdateText();

    void BtnZoom();
    void btnDeco();
    void TestExp();
    void TestGold();
    void TestGem();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Observer::ListenerSet listeners_;
    const DataManager* Data() const;
    bool TestDataEnabled() const;

    bool reportedEmptyTable_ = false;
};

}  // namespace hm
