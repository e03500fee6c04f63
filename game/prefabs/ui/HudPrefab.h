#pragma once

namespace hm {

class GameObject;
class Template;
class Transform;
class UIController;
class UIMain;
class UIMission;
class UILevelUp;

// The HUD over the farm and the decoration room, built under a canvas: a full-screen root with a
// CanvasGroup, a BaseUI (shown from the start) and UIMain. Children, by name:
//   "Level"      the level badge: "Badge" (the star, iconExp; its "Text" is txtLevel) and "Bar"
//                (the experience track; its child "Fill" is imgFillLevel, "Text" txtExpLevel)
//   "Gold", "Gem" the counters: "Icon" (iconGold / iconGem) and "Text" (txtGold / txtGem)
//   "FarmLeft"   the farm's left column: "BtnStorage" (storeHouse, with a BaseUI), "BtnOder",
//                "BtnSpin"
//   "FarmRight"  the farm's right column, under the settings gear's corner: "BtnShop", "BtnDeco",
//                "BtnMiniMap", "BtnZoom", "BtnFreeCoins"
//   "Test"       the developer buttons "BtnTestExp", "BtnTestGold", "BtnTestGem"
// Each button's notification dot, where it has one, is its child named "Noti" (it hops: AnimNoti). The
// buttons of other panels (storage, orders, wheel, shop, free coins) are left for the scene to wire to those
// panels; zoom, decoration, mini map and the developer buttons are wired here. Groups: AllButtonUI and UIFarm
// are the two columns and the counters, UIDecor the counters, OffUIMachine the two columns, AllUITutorial the
// wheel, shop, decoration and free-coins buttons.
class HudPrefab {
public:
    static constexpr const char* kName = "UIMain";

    static GameObject* Build(const Template& placement, Transform* parent);
};

// What AddProgressionInterface built.
struct ProgressionInterface {
    UIMain* hud = nullptr;
    UIMission* mission = nullptr;
};

// Builds the HUD and the mission panel under the boot scene's interface canvas and hands the
// HUD to the interface controller (its UIMain) when one is given. Panels built later under the
// same canvas are drawn over these, so call it first, while the boot scene is being built.
ProgressionInterface AddProgressionInterface(Transform* canvas, UIController* controller = nullptr);

// Builds the level-up popup under the canvas. Call it after the other panels of the canvas, so
// that the popup and its dimmed backdrop cover them.
UILevelUp* AddLevelUpPopup(Transform* canvas);

}  // namespace hm
