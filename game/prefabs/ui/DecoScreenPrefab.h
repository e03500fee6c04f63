#pragma once

namespace hm {

class GameObject;
class Template;
class Transform;
struct DataDecoRoom;

// The decoration rooms' screen, over the whole canvas and hidden until the rooms are entered:
//   "Back"    the round green door button at the top left, back to the farm;
//   "Income"  the idle gems at the top right: child 0 the amount, 1 the six-hour bar (its child 0
//             the fill), 2 the time since the last claim, 3 the rate, 4 the "Claim" button;
//   "Tabs"    sliding with the list: child 0 the toggle with its arrow, then one tab per room
//             ("Tab0".."Tab4", each with its "Selected" and "Unselected" looks and the room's icon);
//   "Panel"   the sliding item list: child 0 the room's title, child 1 the row of items.
// An item of the list (BuildItem): child 0 the card's picture, 1 the income row (its child 0 the
// amount), 2 "Unlocked" with the four buttons "Buy" (gem price), "BuyByAds" (videos watched of
// those needed), "Select" and "Using", 3 "Locked" with the level it opens at.
class DecoScreenPrefab {
public:
    static constexpr const char* kName = "UIDeco";
    static constexpr const char* kItem = "ItemDeco";
    // rooms gives the tabs their pictures (each room's first item); null leaves them plain.
    static GameObject* Build(Transform* parent, const DataDecoRoom* rooms);
    static GameObject* BuildItem(const Template& placement, Transform* parent);
};

}  // namespace hm
