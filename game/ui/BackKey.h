#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hm {

class Button;

// The back key (Escape on the desktop, the phone's back key): goes first to an advertisement that
// the game draws over itself (the house cards), then to an open offerwall web view; otherwise it closes the
// topmost open panel by pressing its back button (the close cross, the level-up's OK), as a finger would;
// with no such panel open it presses the back button of the screen shown in the farm's place (the house's
// rooms), or else opens the settings panel, whose quit button asks before the game ends. It does nothing
// while the loading screen covers the game. Made by CoreScenes::BuildBoot.
class BackKey : public Component {
public:
    // The back button of a screen shown in the farm's place, set by that screen while it shows.
    static inline Ref<Button> screenBack;

    void Update() override;
    // What one press does; false when it found nothing to do.
    bool Back();

private:
    static Button* TopmostBackButton();
};

}  // namespace hm
