#pragma once

namespace hm {

class GameObject;
class Template;
class Transform;
class UIMain;

// The storage panel with its sell dialog, and the buy-more popup.
class StoragePrefab {
public:
    static constexpr const char* kStorage = "StoragePanel";
    static constexpr const char* kRow = "StorageRow";
    static constexpr const char* kSell = "SellDialog";
    static constexpr const char* kBuyMore = "BuyMorePanel";

    // Storage panel: child 0 the backdrop, child 1 the panel with the list; the UIStorageHouse on
    // the root. The sell dialog is a popup of its own, built after it (BuildSell).
    static GameObject* BuildStorage(const Template& placement, Transform* parent);
    // A list row: child 0 the icon's well, 1 the name, 2 the icon, 3 the count, 4 the sell button.
    static GameObject* BuildRow(const Template& placement, Transform* parent);
    static GameObject* BuildBuyMore(const Template& placement, Transform* parent);
};

// Adds the storage panel, the buy-more popup and the tree-picking overlay under the canvas, above
// the HUD, and lets the HUD's storage button open the storage panel.
void AddStorageInterface(Transform* canvas, UIMain* hud);

}  // namespace hm
