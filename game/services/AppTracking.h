#pragma once

#include "engine/core/Component.h"

namespace hm {

// The app-tracking consent prompt that a phone's store asks for before attribution may use the
// advertising identifier. This game sends no identifier beyond the backend's player id, so there
// is nothing to ask on any platform it is built for; the object marks where the prompt belongs.
// Built by CoreScenes::BuildBoot, once per run (game/prefabs/CoreScenes.h).
class AppTracking : public Component {};

}  // namespace hm
