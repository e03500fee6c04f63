#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/ListenerSet.h"
#include "game/core/MessageUIAction.h"

namespace hm {

class BaseUI;
class Button;

// The row of context buttons shown while the farmer stands at a crop field, a fruit tree or an
// animal pen. Farm objects post OnShowUIAction; each record configures one button (replacing the
// shown ones when isShowOne, else adding to them) with the poster's action, and a record with
// isShow false clears and hides the row. Pressing a button runs the action and hides the panel,
// in the order the button's kind needs (see the table in UIAction.cpp).
// Built by ActionPanelPrefab (game/prefabs/ui/ActionPanelPrefab.h).
class UIAction : public Component {
public:
    static constexpr int kButtonCount = 11;

    Ref<BaseUI> popup;  // taken from the same object in Awake
    // One button per action, at the action's index. Each button's child 0 is the icon image,
    // child 1 the stock text of the feed button, child 2 the gem price text.
    std::vector<Ref<Button>> listBtnAction;

    void OnShowUIAction(const MessageUIAction& message);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Observer::ListenerSet listeners_;
    void HideAllButtons();
    void Configure(const MessageUIAction& message);
};

}  // namespace hm
