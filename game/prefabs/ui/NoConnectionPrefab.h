#pragma once

namespace hm {

class CheckInternet;
class Transform;

// The no-connection overlay on its own canvas above everything else: a dimmed backdrop over the
// whole screen that takes every touch, and a cream card with the signal icon, the title and the
// reassurance that the farm waits. CheckInternet sits on its root and keeps it at scale 0 while
// the device is online (it starts so, until the first check).
class NoConnectionPrefab {
public:
    static constexpr const char* kName = "CheckInternet";
    static constexpr int kSortingOrder = 200;  // above the loading screen and the notices
    static constexpr int kRowTitle = 178;
    static constexpr int kRowText = 179;

    static CheckInternet* Build();
};

}  // namespace hm
