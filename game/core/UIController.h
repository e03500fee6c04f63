#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameState.h"

namespace hm {

class Canvas;
class UIMain;
class UIOder;
class UIGemShop;

// Every change of gold, gems and stock passes through here: it is saved, mirrored to the backend
// and announced on the bus in one place. Also records the moment the game goes to the background
// or quits with the farm loaded, from which offline progress is counted, and the moment the farm
// is left for the decoration room: the farm is rebuilt on return and must count only the time it
// was away.
// Built by CoreScenes::BuildBoot, once per run (game/prefabs/CoreScenes.h).
class UIController : public Component {
public:
    static inline Ref<UIController> instance;

    Ref<Canvas> canvas;
    Ref<::hm::UIMain> UIMain;
    Ref<::hm::UIOder> UIOder;
    Ref<UIGemShop> uiGemShop;

    // Adds the change to the saved gold (never below 0) and, with playfab, sends the change
    // itself, whole coins only, to the backend even when the local balance was clamped.
    void ChangeGold(double _GoldChange, bool playfab);
    void ChangeGem(double _GemChange, bool playfab);
    // Not clamped: callers check the stock first.
    void ChangeProduct(int _idProduct, int _countChange);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnStateChanged(GameState current, GameState last, Object* data);

private:
    static bool FarmLoaded();
};

}  // namespace hm
