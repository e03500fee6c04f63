#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/ListenerSet.h"
#include "game/core/data/ItemDeco.h"

namespace hm {

class GameObject;
class Image;
class Text;

namespace DecoHouse {

// One item of a room in the decoration list: its picture, its price in gems or its count of
// watched advertisements, the level it opens at, its income, and the buy and choose buttons.
// Built by DecoScreenPrefab::BuildItem (game/prefabs/ui/DecoScreenPrefab.h).
class ItemUIDeco : public Component {
public:
    Ref<GameObject> objLock;
    Ref<GameObject> objUnlock;
    Ref<GameObject> btnBuy;
    Ref<GameObject> btnBuybyAds;
    Ref<GameObject> btnSelect;
    Ref<GameObject> btnUsing;
    Ref<Image> icon;
    Ref<Text> txtPrice;
    Ref<Text> txtUnlock;
    Ref<Text> txtAds;
    Ref<Text> txtIncome;
    int idDeco = 0;
    int number = 0;
    ItemDeco itemDeco;

    void OnEnable() override;
    void OnDisable() override;

    void Init(int _id, int _number, const ItemDeco& _item);
    void SelectItem();
    void btnBuyItem();
    void OnChangeDeco(int room);

private:
    void ShowAdsCount();
    // Owns, shows and starts the income of item n of room id; entry is the list entry showing it.
    static void Obtain(ItemUIDeco* entry, int id, int n);

    Observer::ListenerSet listeners_;
};

}  // namespace DecoHouse
}  // namespace hm
