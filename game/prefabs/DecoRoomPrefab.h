#pragma once

namespace hm {

struct DataDecoRoom;

// The decoration scene: a cut-away house of five rooms open to the front (-z), ground floor
// living room (0) and kitchen (2), first floor bedroom (1) and bathroom (3), the study (4) under
// the roof. Each room has its floor, walls, a window, a ceiling lamp and the anchor "Room<i>"
// where its chosen item stands; the camera with the two views and the director come with it.
class DecoRoomPrefab {
public:
    static constexpr float kRoomWidth = 5.f;
    static constexpr float kRoomHeight = 3.2f;
    static constexpr float kRoomDepth = 4.f;

    // catalogue gives each anchor its room's models; null leaves the rooms empty.
    static void Build(const DataDecoRoom* catalogue);
};

}  // namespace hm
