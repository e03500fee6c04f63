#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/core/ListenerSet.h"

namespace hm {

class BaseUI;
class Text;
class Transform;

// The level-up panel. It opens on OnLevelUp, pays the new level's gold and gems at once and lists
// what the level brings: the level's own new things and every product that unlocks at it. Closing
// it clears that list and may point the camera at a farm object named by the level row.
// Built by LevelUpPrefab (game/prefabs/ui/LevelUpPrefab.h).
class UILevelUp : public Component {
public:
    // After the gold's income badge, the gems' follows this much later.
    static constexpr float kSecondBadgeDelay = 0.4f;

    Ref<Text> txtLevel;
    // [0] the gold reward, [1] the gem reward: child 0 the icon, child 1 the amount.
    std::array<Ref<GameObject>, 2> listItemNew;
    // One listed new thing, taken from the pool: child 0 the icon, child 2 the caption.
    Template itemNew;
    Ref<Transform> content;  // where the listed things go (a scrolling row)
    Ref<BaseUI> popup;       // the BaseUI on the same object, taken in Awake
    // The listed things of this showing, in order; several level-ups before a close add up.
    std::vector<Ref<GameObject>> listTemp;

    void SetLevelUp();
    // Clears the list and posts the level row's camera target. The close control also hides the
    // panel through its BaseUI; this does not.
    void HidePopup();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Observer::ListenerSet listeners_;
    void AddItem(const std::string& icon, int idCaption);
};

}  // namespace hm
