#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/AttributionSink.h"

namespace hm {

// The first attribution service: static operations that send its events by name to its sink;
// CustomEvent also hands the name on to the second service (SingularManager). Without an
// instance or a sink the events go nowhere. Lives in the boot scene for the whole run.
// Built by CoreScenes::BuildBoot, once per run (game/prefabs/CoreScenes.h).
class TenjinController : public Component {
public:
    static inline Ref<TenjinController> Instance;

    Ref<AttributionSink> sink;

    void Awake() override { Instance = this; }
    void OnDestroy() override;

    // "Level_Up_7".
    static void LevelUp(int level);
    // The name unchanged.
    static void SpinWheel(std::string_view eventName);
    // "CustomEvent_" + name here, and "CustomEvent_" + name + "_farm" handed to the second
    // service, which adds its own prefix: OpenDecor arrives there as
    // CustomEvent_CustomEvent_OpenDecor_farm.
    static void CustomEvent(std::string_view eventName);
    // "IAP_" + item. No purchase in this version calls it.
    static void IAP_Purchase(std::string_view boughtItem);

private:
    static void SendEvent(const std::string& name);
};

}  // namespace hm
