#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Timer.h"

namespace hm {

class BaseUI;
class Transform;

// What the five offer panels share: while a panel is open its offers bounce one after another,
// every 3.5 s, and the order carries on from where it stopped when the panel opens again; each
// opening is reported to the attribution services. What a press on an offer does is wired by the
// panel's builder (ShopPrefabs).
class OfferPanel : public Component {
public:
    Ref<BaseUI> popup;  // the BaseUI on the same object, taken in Awake (none on the currency shop)
    std::vector<Ref<Transform>> tfAnim;  // the offers, in bouncing order
    int id = 0;                          // the offer that bounces next
    TimerHandle disposable;

    virtual void OnOpenPopup();
    // An offer caught in the middle of its bounce finishes it.
    void OnClosePopup();

    void Awake() override;

protected:
    // The attribution event of an opening.
    virtual std::string_view OpenedEvent() const { return "GemShopOpened"; }
};

}  // namespace hm
