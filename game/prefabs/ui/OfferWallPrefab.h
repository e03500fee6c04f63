#pragma once

#include "game/services/ServiceSettings.h"

namespace hm {

class Transform;
class WebViewOfferWall;

// The offerwall screen over the whole interface: WebViewOfferWall on a stretched root, with its
// white backdrop ("WhitePanel"), the progress bar along the top ("Slider", 0 to 100) and the red
// round exit button ("ExitButton"), all three off until a web view opens. Without a web view on
// this platform (the desktop) the offerwalls open in the system browser and the three stay off.
// An offerwall with no account in the settings says so in a notice.
class OfferWallPrefab {
public:
    static constexpr const char* kName = "WebViewOfferWall";
    static constexpr int kRowNotSetUp = 180;

    static WebViewOfferWall* Build(Transform* parent, const OfferwallSettings& settings);
};

}  // namespace hm
