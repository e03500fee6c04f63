#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hm {

class WorldText;

// A floating "+1" over a harvested object: each time it is switched on its text (child 0) rises
// from the object's place to posY (local units) in 1 s and fades out over the second half, then
// the object switches itself off, back to its pool. The fade is worked out each frame rather than
// tweened, so a "+1" costs no allocation.
class FxTxtCountFly : public Component {
public:
    static constexpr float kRiseSeconds = 1.f;
    static constexpr float kFadeDelay = 0.5f;
    static constexpr float kFadeSeconds = 0.5f;

    float posY = 50.f;
    Ref<WorldText> txtCount;

    void SetTotal(int i);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float outlineAlpha_ = 1.f;
    float elapsed_ = 0.f;
};

}  // namespace hm
