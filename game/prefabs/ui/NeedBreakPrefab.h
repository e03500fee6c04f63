#pragma once

namespace hm {

class Transform;
class UINeedBreak;

// The break prompt: a UiStyle popup (dimmed backdrop, child 0; the cream "Panel", child 1) with a
// UINeedBreak on its root. The panel holds the title ribbon, a cup of tea, the invitation, the
// yellow "BtnWatch" (a rewarded advertisement that restarts the break clock) and the red round
// "BtnClose".
class NeedBreakPrefab {
public:
    static constexpr const char* kName = "UINeedBreak";
    static constexpr int kRowTitle = 155;
    static constexpr int kRowText = 156;
    static constexpr int kRowWatch = 25;

    static UINeedBreak* Build(Transform* parent);
};

}  // namespace hm
