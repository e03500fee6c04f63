#pragma once

namespace hm {

// The one thing the effects need of a panel's show/hide behaviour (BaseUI): showing it, so that a
// product flying to the storage button finds the button there.
class ShowsPopup {
public:
    virtual ~ShowsPopup() = default;
    virtual void ShowPopup(bool smooth) = 0;
};

}  // namespace hm
