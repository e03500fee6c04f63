#pragma once

#include <string>
#include <vector>

namespace hm {

class GameObject;
class Template;
class Transform;
class UIController;
class UIMain;
struct GameData;

// The order board: six cards in two columns under its title, each with four line slots, the
// reward and the deliver button.
class OrderBoardPrefab {
public:
    static constexpr const char* kName = "OrderBoard";
    static constexpr int kCards = 6;
    static constexpr int kSlots = 4;

    // Child 0 the backdrop, child 1 the panel with the cards ("Card0" …); the UIOder on the root.
    // A card: child 0 "Slots" (slot k: child 0 the icon, child 1 "stock/need"), then "Reward",
    // "BtnDeliver" and "NextOder" (the countdown overlay: child 0 its icon, child 1 its text).
    static GameObject* Build(const Template& placement, Transform* parent);
};

// Adds the board under the canvas, hands it to the interface controller and lets the HUD's order
// button open it.
void AddOrderBoard(Transform* canvas, UIMain* hud, UIController* controller);

// What the board cannot show of data/orders.json: a level with more orders than it has cards, or
// an order with more lines than a card has slots. One message per row, naming the field.
void CheckOrderBoard(const GameData& tables, std::vector<std::string>& errors);

}  // namespace hm
