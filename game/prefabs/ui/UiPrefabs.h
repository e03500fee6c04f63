#pragma once

namespace hm {

class Transform;

// Builds the boot scene's lasting interface. Under canvas, in drawing order: the action panel,
// the settings gear (top right) and the settings popup; build the HUD before calling this so
// these stay above it. On a canvas of its own drawn over every other (sorting order 100): the
// notice line and the loading screen.
void BuildBootInterface(Transform* canvas);

}  // namespace hm
