#pragma once

namespace hm {

class Canvas;
class EffectManager;
class UIMain;

// The effect manager of the boot scene with every effect template: the world bursts of a
// harvested product and of a gem (mesh particles that hand one icon over to the HUD), the three
// HUD icons that fly to the storage button, the experience badge and the gem counter, the
// floating "+1", the income badge, the coin that jumps into an unlock plot, the general effects
// 0 to 4 (unlock, animal feed, customer paid, patience out, refused), and the three HUD bursts
// pulled into the gold, experience and gem counters (built under the HUD, drawn over it).
//
// The HUD's targets get an IconScale, so they bounce as incomes land, and the gold and gem
// numbers a CountUpText, so they count up as they land.
class EffectPrefabs {
public:
    static constexpr const char* kManager = "EffectManager";

    static EffectManager* Build(Canvas* canvas, UIMain* hud);
};

}  // namespace hm
