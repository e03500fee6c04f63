#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hm {

// The second attribution service. No event sink is connected yet, so events go nowhere; what the
// game has told the service about itself (deep-link handler, custom user id) is kept.
// Built by CoreScenes::BuildBoot, once per run (game/prefabs/CoreScenes.h).
class SingularManager : public Component {
public:
    static inline Ref<SingularManager> Instance;

    void Awake() override;

    void LevelCompleted(int /*level*/) {}
    void SpinWheel(std::string_view /*e*/) {}
    void CustomEvent(std::string_view /*eventName*/) {}

    // The object whose link-resolved callback receives deep links.
    static void SetSingularLinkHandler(Object* handler);
    static Object* singularLinkHandler();
    static void SetCustomUserId(std::string userId);
    static const std::string& customUserId() { return customUserId_; }
    // Forgets both, for a new run in the same process.
    static void Reset();

private:
    static inline Ref<Object> linkHandler_;
    static inline std::string customUserId_;
};

}  // namespace hm
