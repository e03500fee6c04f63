/*
 * Lets a page end the application by forwarding Quit to App::Quit.
 */
#include "game/ui/BaseScreen.h"

#include "engine/app/App.h"

namespace hm {

void BaseScreen::Quit() {
    App::Quit();
}

}  // namespace hm
