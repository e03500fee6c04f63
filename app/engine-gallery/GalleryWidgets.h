#pragma once

namespace hm {
class World;
}

// Adds the interface half of the engine gallery (canvas, widgets, world text) to the world.
void BuildGalleryWidgets(hm::World& world);
