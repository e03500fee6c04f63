#pragma once

#include "engine/core/Component.h"

namespace hm {

// Brings a tab page to the front: tab buttons call SetTabFront with their page, which moves to
// child position tabCount among its siblings and so draws over the tabs placed before it.
class TabController : public Component {
public:
    int tabCount = 0;

    void SetTabFront(GameObject* tabObject);
};

}  // namespace hm
