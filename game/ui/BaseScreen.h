#pragma once

#include "engine/core/Component.h"

namespace hm {

class Bundle;

// Base of the full-screen pages (the offerwall screen): a page overrides what it needs of
// opening, closing and receiving its parameters; the base does nothing.
class BaseScreen : public Component {
public:
    virtual void OnStartScreen() {}
    virtual void OnHideScreen() {}
    virtual void SetBundle(const Bundle& /*bundles*/) {}

    // Ends the application through the main loop's quit path.
    void Quit();
};

}  // namespace hm
