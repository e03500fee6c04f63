#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/ListenerSet.h"

namespace hm {

class Text;

// Put on a static label: shows row idLanguage of the language table in the current language,
// when it starts, each time it is shown and whenever the language changes. Without a language
// manager the label keeps its text.
// Built by UiStyle::Localize (game/prefabs/ui/UiStyle.h).
class ItemChangeLanguage : public Component {
public:
    int idLanguage = 0;
    Ref<Text> text;  // the label on the same object

    void ChangeLanguage();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    Observer::ListenerSet listeners_;
};

}  // namespace hm
