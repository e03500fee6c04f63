#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/ListenerSet.h"
#include "game/core/MessageBuyMoreProduct.h"

namespace hm {

class BaseUI;
class Button;
class Image;
class Text;

// Offers the goods a pen or a machine lacks, for gems or for a rewarded advertisement. The
// goods go straight into storage and the blocked action, when the message carries one, runs
// again (a pen's feeding goes on by itself; a machine waits for the player to press again).
// Built by StoragePrefab (game/prefabs/ui/StoragePrefab.h).
class UIBuyMoreProduct : public Component {
public:
    static constexpr int kMaxGem = 10000;
    static constexpr int kTextGemsShort = 52;

    Ref<BaseUI> popup;  // taken from the same object when the panel is created
    Ref<Image> icon;
    Ref<Text> txtCountProduct;
    Ref<Text> txtCountGem;
    Ref<Button> btnGem;
    Ref<Button> btnAds;
    MessageBuyMoreProduct messageBuyMore;  // the request being served
    int gemNeed = 0;

    // Gems asked for count units of a product: its experience (whole) divided by its Quantity,
    // times count, from 1 to 10000. A Quantity of 0 or less gives the least price.
    static int GemPrice(float exp, int quantity, int count);

    void OnBuyMoreProduct(const MessageBuyMoreProduct& message);
    void ButtonGem();
    void ButtonAds();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Deliver(MessageBuyMoreProduct message);

    Observer::ListenerSet listeners_;
};

}  // namespace hm
