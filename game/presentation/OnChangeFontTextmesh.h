#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/ListenerSet.h"

namespace hm {

class Text;

// Put on a label: gives it the font of the current language (the outlined one when isOutline),
// bold in Vietnamese and regular in English, when it starts, each time it is shown and whenever
// the font changes.
// Without a language manager the label keeps its font.
class OnChangeFontTextmesh : public Component {
public:
    bool isOutline = false;
    Ref<Text> text;  // the label on the same object

    void ChangeFont();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Observer::ListenerSet listeners_;
};

}  // namespace hm
