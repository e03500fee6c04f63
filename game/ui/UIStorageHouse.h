#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/core/ListenerSet.h"

namespace hm {

class BaseUI;
class DataManager;
class GameObject;
class Image;
class Text;
class Transform;

// The storage panel: a row per product the player holds, with its count and a sell button, and
// the sell dialog, where a quantity is chosen and sold for half the product's list price in gold.
// It opens from the storage house (turning the camera to it) and from the HUD's storage button.
// Built by StoragePrefab (game/prefabs/ui/StoragePrefab.h).
class UIStorageHouse : public Component {
public:
    static constexpr int kTextSalePrice = 44;
    static constexpr float kSaleShare = 0.5f;
    // Children of a row, by position.
    static constexpr int kRowName = 1;
    static constexpr int kRowIcon = 2;
    static constexpr int kRowCount = 3;
    static constexpr int kRowSell = 4;

    Ref<DataManager> dataManager;
    Ref<BaseUI> popup;  // taken from the same object
    Template Item;      // one list row
    Ref<Transform> tfContent;
    std::vector<Ref<GameObject>> ListProduct;  // a row per product id
    int idProductChoose = 0;
    int currentCount = 0;
    Ref<BaseUI> popupSell;
    Ref<Image> imgFill;
    Ref<Image> icon;
    Ref<Text> txtCount;
    Ref<Text> txtPrice;
    Ref<Text> txtCountFill;

    void OnShowUIStorage(Transform* posZoom);
    void OnChangeLaguage();
    void ShowStorageOnUI();
    void OnCloseUIStorage();
    void ShowInfoSell(int idProduct);
    void BtnChangeCount(bool isPlus);
    void BtnMax();
    // Sells the chosen quantity, or as much of it as is still in stock.
    void Sell();
    void UpdateInfoProduct(int id);
    void UpdateInfoSell();

    void Awake() override;
    // The rows are made once every manager of the scene exists.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BuildList();
    void Open();
    float Price(int id) const;

    Observer::ListenerSet listeners_;
};

}  // namespace hm
