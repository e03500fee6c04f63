#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/services/AttributionSink.h"

namespace hm {

// The second attribution service: its events by name to its sink (nowhere without one), and what
// the game has told it about itself (deep-link handler, custom user id). Lives in the boot scene
// for the whole run.
// Built by CoreScenes::BuildBoot, once per run (game/prefabs/CoreScenes.h).
class SingularManager : public Component {
public:
    static inline Ref<SingularManager> Instance;

    Ref<AttributionSink> sink;

    void Awake() override;
    void OnDestroy() override;

    // "level_7_completed_farm".
    void LevelCompleted(int level);
    // e + "_farm".
    void SpinWheel(std::string_view e);
    // "CustomEvent_" + eventName.
    void CustomEvent(std::string_view eventName);
    // The item's name itself. No purchase in this version calls it.
    void IAP_Purchase(std::string_view boughtItem);
    // Sends every event name of this service but the custom ones once, a quarter second apart,
    // after 10 s: for checking the service's dashboard. Nothing in the game starts it.
    Routine SendAll();

    // The object whose link-resolved callback receives deep links.
    static void SetSingularLinkHandler(Object* handler);
    static Object* singularLinkHandler();
    static void SetCustomUserId(std::string userId);
    static const std::string& customUserId() { return customUserId_; }
    // Forgets both, for a new run in the same process.
    static void Reset();

private:
    void SendEvent(const std::string& name);

    static inline Ref<Object> linkHandler_;
    static inline std::string customUserId_;
};

}  // namespace hm
