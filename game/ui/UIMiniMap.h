#pragma once

#include "engine/core/Component.h"

namespace hm {

// On the HUD's mini-map button: reports each opening of the mini map to attribution. The map
// panel itself opens through the button's own wiring.
// Built by HudPrefab (game/prefabs/ui/HudPrefab.h).
class UIMiniMap : public Component {
public:
    void Open();
};

}  // namespace hm
