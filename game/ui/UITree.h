#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/ListenerSet.h"

namespace hm {

class BaseUI;

// The overlay shown while a fruit tree is picked: a hint to tap, nothing to press (the tree
// itself reads the taps). It also holds the farmer still, so the taps do not walk him off.
// Built by TreePanelPrefab (game/prefabs/ui/TreePanelPrefab.h).
class UITree : public Component {
public:
    Ref<BaseUI> Popup;  // taken from the same object when the panel is created

    void OnShowUITree(bool show);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Observer::ListenerSet listeners_;
};

}  // namespace hm
