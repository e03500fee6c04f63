#pragma once

namespace hm {
class World;
}

// Builds the 3D half of the engine gallery: every primitive under the sun, sprites, a particle
// burst, a virtual camera.
void BuildGalleryScene(hm::World& world);
