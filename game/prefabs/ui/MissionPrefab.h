#pragma once

namespace hm {

class GameObject;
class Template;
class Transform;

// The mission panel and its guides.
//   Build: a full-screen root with a CanvasGroup, a BaseUI (hidden at start; its show callback
//   fills the panel) and UIMission. Child 0 "Card" (the panel at the top left under the level
//   badge: "IconBack" with the mission "Icon" and the "Check" mark, the description "Des", the
//   progress "Bar" with its "Fill" and its "Text" ("2/6"), and the "Reward" chip); child 1
//   "Arrow", the screen arrow around the middle of the screen, whose child 0 "Head" bobs.
//   BuildMarker: the world marker that floats over a mission's spot (assign it to the game
//   manager's objArrow): a MissionMarker whose child 0 "Arrow" is a downward arrow; hidden
//   until the mission panel shows it.
class MissionPrefab {
public:
    static constexpr const char* kName = "UIMission";
    static constexpr const char* kMarker = "MissionMarker";

    static GameObject* Build(const Template& placement, Transform* parent);
    static GameObject* BuildMarker(const Template& placement, Transform* parent);
};

}  // namespace hm
