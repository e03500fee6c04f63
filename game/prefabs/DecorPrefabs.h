#pragma once

namespace hm {

class GameObject;
class Template;
class Transform;

// The farm's scenery, low-poly and bright, each built from a placement's values (sizes in world
// units, colours as "#RRGGBB"). Solid pieces (fences, trees, rocks, bushes, the pond) carry a
// solid collider, so the farmer walks around them and the navigation mesh leaves them out.
//   "Ground"   grass of "size" [x, z] (default [60, 60]) with sandy "paths", each
//              {"from": [x, z], "to": [x, z], "width": w} in the ground's own coordinates; it
//              asks for a navigation mesh over the "walkable" [x, z] middle (default: all of it),
//              and over the rectangle around each path with "walkable": true (the road in).
//   "Fence"    a wooden fence "length" long (default 4) along its local x axis.
//   "Tree"     "style" "round" (default) or "pine", "height" (default 3.2), "color" of the crown.
//   "Woods"    a belt of trees "depth" deep (default 16), one every "spacing" (default 4.5), round
//              a clearing of "inner" [x, z] (default [60, 60]), open on its near (-z) side
//              between the x of "gap" [from, to] for a road. Out of reach: nothing collides.
//   "Bush"     "size" (default 1), "color".
//   "Rock"     "size" (default 1).
//   "Flowers"  a patch "size" across (default 1.6) of flowers in the "colors" list.
//   "Pond"     water of "radius" (default 2.5) in a ring of stones.
//   "Gate"     a boom barrier "width" wide (default 5) along its local x axis, signed with the level
//              it opens at, "level" (default 1). It does not open itself: something hides it.
//              Nothing collides, so it never cuts the navigation mesh.
//   "Marker"   an empty object: the place of something still to be built (a building, a spot
//              where customers wait). Nothing is drawn and nothing collides.
class DecorPrefabs {
public:
    static GameObject* BuildGround(const Template& placement, Transform* parent);
    static GameObject* BuildFence(const Template& placement, Transform* parent);
    static GameObject* BuildTree(const Template& placement, Transform* parent);
    static GameObject* BuildWoods(const Template& placement, Transform* parent);
    static GameObject* BuildBush(const Template& placement, Transform* parent);
    static GameObject* BuildRock(const Template& placement, Transform* parent);
    static GameObject* BuildFlowers(const Template& placement, Transform* parent);
    static GameObject* BuildPond(const Template& placement, Transform* parent);
    static GameObject* BuildGate(const Template& placement, Transform* parent);
    static GameObject* BuildMarker(const Template& placement, Transform* parent);
};

}  // namespace hm
