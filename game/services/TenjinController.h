#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hm {

// The first attribution service. No event sink is connected yet, so its events go nowhere.
// Built by CoreScenes::BuildBoot, once per run (game/prefabs/CoreScenes.h).
class TenjinController : public Component {
public:
    static inline Ref<TenjinController> Instance;

    void Awake() override { Instance = this; }

    static void LevelUp(int /*level*/) {}
    static void SpinWheel(std::string_view /*eventName*/) {}
    static void CustomEvent(std::string_view /*eventName*/) {}
    static void IAP_Purchase(std::string_view /*boughtItem*/) {}
};

}  // namespace hm
