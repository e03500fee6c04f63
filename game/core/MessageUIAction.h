#pragma once

#include <functional>
#include <string>

#include "game/core/AllActionPlayer.h"

namespace hm {

// One button of the action panel. isShow false clears and hides the panel; isShowOne hides the
// other buttons first. Pressing the button runs action.
struct MessageUIAction {
    bool isShow = false;
    bool isShowOne = false;
    AllActionPlayer actionPlayer = AllActionPlayer::None;
    std::function<void()> action;
    std::string icon;  // emoji code point in hex, as the product table has it
    int idProduct = 0;
    int count = 0;
};

}  // namespace hm
