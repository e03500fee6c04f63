/*
 * Draws the decoration items as meshes made of primitive shapes. Each model is a plain function
 * that adds coloured shapes to a MeshBuilder, and a table maps model names to these functions.
 * Build looks a name up and returns the mesh, or null for an unknown name; BuildItem reads the
 * name and colour from a template's values and makes the object around that mesh. ItemTemplate
 * writes those same values from a catalogue row, so the two must agree on the keys "model" and
 * "color". The models are centred near the origin, rise from about y = 0 and show their front
 * towards −z.
 */
#include "game/prefabs/DecoModels.h"

#include <cstdio>
#include <functional>
#include <map>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshBuilder.h"
#include "game/core/data/ItemDeco.h"
#include "game/deco/AnimAppearDeco.h"
#include "game/prefabs/FarmPieces.h"
#include "game/prefabs/PlacementValues.h"

namespace hm::DecoModels {

namespace {

using FarmPieces::Rgb;
using V = glm::vec3;

// Scales the brightness and caps each channel at 1, so factors above 1 are allowed: at the teddy's
// 1.35 a channel of 0.5 becomes 0.675 and one of 0.8 stops at 1 instead of 1.08. Alpha is always
// 1.
glm::vec4 Shade(std::uint32_t rgb, float factor) {
    const glm::vec4 c = Rgb(rgb);
    return {glm::min(glm::vec3(c) * factor, glm::vec3(1.f)), 1.f};
}

constexpr std::uint32_t kWood = 0x9C6B3F;
constexpr std::uint32_t kMetal = 0xB8BEC4;
constexpr std::uint32_t kDark = 0x2B2B2B;
constexpr std::uint32_t kWhite = 0xF7F7F2;

// The position is the box's centre and the angles are in degrees. Colour and transform are set
// afresh on each call, so nothing carries over from the shape before, but both stay set on the
// builder afterwards.
void Box(MeshBuilder& b, glm::vec4 c, V at, V size, V euler = V(0.f)) {
    b.SetColor(c).SetTransform(at, euler).Box(size);
}
void Rounded(MeshBuilder& b, glm::vec4 c, V at, V size, float r) {
    b.SetColor(c).SetTransform(at).RoundedBox(size, r);
}
void Legs(MeshBuilder& b, glm::vec4 c, float w, float d, float h, float thick) {
    for (float x : {-w * 0.5f, w * 0.5f})
        for (float z : {-d * 0.5f, d * 0.5f}) Box(b, c, {x, h * 0.5f, z}, {thick, h, thick});
}

void Sofa(MeshBuilder& b, std::uint32_t c) {
    const glm::vec4 main = Rgb(c), dark = Shade(c, 0.8f);
    // The underside is at 0.45 − 0.2 = 0.25, exactly the height given to the legs below; raise one
    // and the other has to follow.
    Rounded(b, main, {0.f, 0.45f, 0.f}, {2.4f, 0.4f, 1.f}, 0.08f);  // seat base
    Rounded(b, dark, {0.f, 1.f, 0.38f}, {2.4f, 0.9f, 0.3f}, 0.1f);  // back
    for (float x : {-1.18f, 1.18f}) Rounded(b, dark, {x, 0.75f, 0.f}, {0.3f, 0.7f, 1.05f}, 0.1f);  // arms
    // The cushions sink 0.01 into the seat so no gap shows. Each is 1 wide around ±0.52, which
    // leaves 0.04 between them and ends at 1.02, just short of the arms' inner faces at 1.03.
    for (float x : {-0.52f, 0.52f})
        Rounded(b, main, {x, 0.74f, -0.08f}, {1.f, 0.2f, 0.8f}, 0.08f);  // cushions
    Legs(b, Rgb(kWood), 2.2f, 0.8f, 0.25f, 0.1f);
}

void Television(MeshBuilder& b, std::uint32_t c) {
    Box(b, Rgb(kWood), {0.f, 0.3f, 0.1f}, {1.9f, 0.6f, 0.6f});  // low cabinet
    // The cabinet's front is at z = −0.2 and these door panels reach −0.22. Details that lay
    // exactly in the face they decorate would flicker, so they stand slightly proud of it.
    Box(b, Shade(kWood, 0.7f), {-0.48f, 0.3f, -0.21f}, {0.85f, 0.45f, 0.02f});
    Box(b, Shade(kWood, 0.7f), {0.48f, 0.3f, -0.21f}, {0.85f, 0.45f, 0.02f});
    Box(b, Rgb(kDark), {0.f, 0.66f, 0.1f}, {0.5f, 0.12f, 0.3f});        // stand
    // Frame, picture and hill have their front faces at z 0.05, 0.03 and 0.02, each nearer the
    // viewer than the last, so each stays visible on the one behind. The hill's lower edge, 1.02 −
    // 0.2 = 0.82, meets the picture's, 1.25 − 0.43.
    Box(b, Rgb(c), {0.f, 1.25f, 0.1f}, {1.7f, 1.f, 0.1f});              // screen frame
    Box(b, Rgb(0x5DADE2), {0.f, 1.25f, 0.04f}, {1.56f, 0.86f, 0.02f});  // glowing picture
    Box(b, Rgb(0x82E0AA), {0.f, 1.02f, 0.03f}, {1.56f, 0.4f, 0.02f});   // a green hill on it
}

// The sofa's construction at single width: the same seat height and legs, with one cushion between
// the arms.
void Armchair(MeshBuilder& b, std::uint32_t c) {
    const glm::vec4 main = Rgb(c), dark = Shade(c, 0.8f);
    Rounded(b, main, {0.f, 0.45f, 0.f}, {1.1f, 0.4f, 1.f}, 0.08f);
    Rounded(b, dark, {0.f, 1.05f, 0.38f}, {1.1f, 1.f, 0.28f}, 0.1f);
    for (float x : {-0.55f, 0.55f}) Rounded(b, dark, {x, 0.78f, 0.f}, {0.26f, 0.62f, 1.f}, 0.1f);
    Rounded(b, main, {0.f, 0.72f, -0.06f}, {0.84f, 0.18f, 0.8f}, 0.07f);
    Legs(b, Rgb(kWood), 1.f, 0.8f, 0.25f, 0.1f);
}

void PottedPlant(MeshBuilder& b, std::uint32_t c) {
    // The negative height turns the cone over, wide end up, which makes the pot's shape; it spans
    // y 0 to 0.7, where the rim takes over.
    b.SetColor(Rgb(0xC0643B)).SetTransform({0.f, 0.35f, 0.f}).Cone(0.42f, -0.7f, 10, true);
    b.SetColor(Rgb(0xA04E2C)).SetTransform({0.f, 0.72f, 0.f}).Cylinder(0.46f, 0.1f, 10, true);
    b.SetColor(Rgb(0x6B4A2B)).SetTransform({0.f, 0.78f, 0.f}).Cylinder(0.38f, 0.04f, 10);
    b.SetColor(Rgb(0x7A5230)).SetTransform({0.f, 1.1f, 0.f}).Cylinder(0.05f, 0.7f, 6);
    const glm::vec4 leaf = Rgb(c);
    for (int i = 0; i < 7; ++i) {
        // About a seventh of a full turn, so the seven leaves go round evenly: the last stands at
        // 308.4°, leaving 51.6° to the first. Change it together with the leaf count.
        const float a = float(i) * 51.4f;
        // Three heights in turn, 1.15, 1.27 and 1.39, so that neighbouring leaves do not lie in
        // one plane.
        const float y = 1.15f + 0.12f * float(i % 3);
        // The matrices apply from right to left: the sphere is flattened into a leaf, pushed 0.35
        // out along z, tilted 35° upwards, turned to its place around the stem and lifted. The
        // leaf's half length is 0.7 × 0.6 = 0.42, more than the push, so its inner end still
        // reaches the stem.
        b.SetColor(i % 2 ? leaf : Shade(c, 0.8f))
            .SetTransform(glm::translate(glm::mat4(1.f), V(0.f, y, 0.f)) *
                          glm::rotate(glm::mat4(1.f), glm::radians(a), V(0, 1, 0)) *
                          glm::rotate(glm::mat4(1.f), glm::radians(-35.f), V(1, 0, 0)) *
                          glm::translate(glm::mat4(1.f), V(0.f, 0.f, 0.35f)) *
                          glm::scale(glm::mat4(1.f), V(0.26f, 0.05f, 0.6f)))
            .Sphere(0.7f, 8, 4, true);
    }
}

void Bed(MeshBuilder& b, std::uint32_t c) {
    // Side on to the open front: the headboard at the left, the blanket over the right two thirds.
    Box(b, Rgb(kWood), {0.f, 0.3f, 0.f}, {2.4f, 0.4f, 1.5f});                  // frame
    Box(b, Rgb(kWood), {-1.25f, 0.75f, 0.f}, {0.14f, 1.3f, 1.6f});             // headboard
    Box(b, Rgb(kWood), {1.25f, 0.45f, 0.f}, {0.12f, 0.7f, 1.6f});              // footboard
    Rounded(b, Rgb(kWhite), {0.f, 0.6f, 0.f}, {2.3f, 0.25f, 1.4f}, 0.08f);     // mattress
    // Spans x −0.45 to 1.15, up to the mattress's right end, and is 0.06 wider than the mattress,
    // so it hangs over by 0.03 on both sides.
    Rounded(b, Rgb(c), {0.35f, 0.72f, 0.f}, {1.6f, 0.14f, 1.46f}, 0.06f);      // blanket
    // Centred on the blanket's left end and slightly larger in height and width, so it hides that
    // edge.
    Box(b, Shade(c, 0.8f), {-0.44f, 0.74f, 0.f}, {0.1f, 0.15f, 1.48f});        // its turned-down edge
    Rounded(b, Rgb(kWhite), {-0.85f, 0.8f, 0.f}, {0.45f, 0.2f, 1.1f}, 0.09f);  // pillow
    Legs(b, Shade(kWood, 0.7f), 2.3f, 1.4f, 0.12f, 0.12f);
}

void Teddy(MeshBuilder& b, std::uint32_t c) {
    const glm::vec4 fur = Rgb(c), light = Shade(c, 1.35f);
    b.SetColor(fur).SetTransform({0.f, 0.5f, 0.f}, V(0.f), {1.f, 1.15f, 0.9f}).Sphere(0.4f, 10, 7, true);
    b.SetColor(light).SetTransform({0.f, 0.48f, -0.3f}, V(0.f), {1.f, 1.1f, 0.5f}).Sphere(0.24f, 8, 5, true);
    b.SetColor(fur).SetTransform({0.f, 1.12f, 0.f}).Sphere(0.32f, 10, 7, true);  // head
    // Left and right come from the sign of x, and the other pairs are multiples of it: arms at
    // ±0.456, feet at ±0.264 and eyes at ±0.108. Changing 0.24 therefore moves all four pairs.
    for (float x : {-0.24f, 0.24f}) {
        b.SetColor(fur).SetTransform({x, 1.38f, 0.02f}).Sphere(0.12f, 8, 5, true);                 // ears
        b.SetColor(fur).SetTransform({x * 1.9f, 0.62f, -0.05f}).Sphere(0.15f, 8, 5, true);         // arms
        b.SetColor(fur).SetTransform({x * 1.1f, 0.14f, -0.18f}).Sphere(0.17f, 8, 5, true);         // feet
        b.SetColor(Rgb(kDark)).SetTransform({x * 0.45f, 1.2f, -0.28f}).Sphere(0.04f, 6, 4, true);  // eyes
    }
    b.SetColor(light).SetTransform({0.f, 1.06f, -0.26f}).Sphere(0.12f, 8, 5, true);  // muzzle
    b.SetColor(Rgb(kDark)).SetTransform({0.f, 1.1f, -0.37f}).Sphere(0.04f, 6, 4, true);
    // The quarter turn about Z lays the cone on its side below the muzzle.
    b.SetColor(Rgb(0xE74C3C)).SetTransform({0.f, 0.86f, -0.22f}, {0.f, 0.f, 90.f}).Cone(0.1f, 0.3f, 6, true);
}

void Mirror(MeshBuilder& b, std::uint32_t c) {
    Box(b, Rgb(c), {0.f, 0.1f, 0.f}, {0.8f, 0.2f, 0.5f});  // foot
    for (float x : {-0.45f, 0.45f}) Box(b, Rgb(c), {x, 0.9f, 0.f}, {0.1f, 1.7f, 0.1f});
    // A cylinder's axis is vertical, and 90° about X turns its flat side to the front. The scale
    // acts before the turn, so the third factor ends up as height: the oval is 0.48 × 0.85 ≈ 0.41
    // by 0.48 × 1.35 ≈ 0.65 from its centre.
    b.SetColor(Rgb(c))
        .SetTransform({0.f, 1.2f, 0.f}, {90.f, 0.f, 0.f}, {0.85f, 1.f, 1.35f})
        .Cylinder(0.48f, 0.08f, 20);
    // Has the same scale as the frame but a smaller radius, which leaves an even-looking oval rim,
    // and sits slightly in front so the frame does not cover it.
    b.SetColor(Rgb(0xD6EAF8))
        .SetTransform({0.f, 1.2f, -0.05f}, {90.f, 0.f, 0.f}, {0.85f, 1.f, 1.35f})
        .Cylinder(0.42f, 0.02f, 20);
    // A slanted streak just in front of the glass, which makes it read as shiny.
    b.SetColor(Rgb(kWhite))
        .SetTransform({-0.12f, 1.42f, -0.07f}, {0.f, 0.f, 30.f})
        .Box({0.05f, 0.34f, 0.01f});
}

void NightLamp(MeshBuilder& b, std::uint32_t c) {
    Box(b, Rgb(kWood), {0.f, 0.4f, 0.f}, {0.8f, 0.8f, 0.7f});  // night stand
    Box(b, Shade(kWood, 0.7f), {0.f, 0.5f, -0.36f}, {0.6f, 0.26f, 0.02f});
    b.SetColor(Rgb(0xE9C46A)).SetTransform({0.f, 0.5f, -0.39f}).Sphere(0.04f, 6, 4);
    b.SetColor(Rgb(kMetal)).SetTransform({0.f, 0.86f, 0.f}).Cylinder(0.18f, 0.12f, 12);
    b.SetColor(Rgb(kMetal)).SetTransform({0.f, 1.1f, 0.f}).Cylinder(0.04f, 0.45f, 6);
    b.SetColor(Rgb(c)).SetTransform({0.f, 1.42f, 0.f}).Cone(0.32f, 0.42f, 14);
    // The bulb reaches down to 1.17 while the shade's lower edge is at 1.42 − 0.21 = 1.21, so a
    // little of it shows beneath.
    b.SetColor(Rgb(0xFFF6C8)).SetTransform({0.f, 1.27f, 0.f}).Sphere(0.1f, 8, 5);
}

void Stove(MeshBuilder& b, std::uint32_t c) {
    Box(b, Rgb(c), {0.f, 0.5f, 0.f}, {1.1f, 1.f, 0.9f});
    // Door, glow and handle are stacked towards the viewer, at z −0.46, −0.48 and −0.49; pushed
    // back into the body they would disappear.
    Box(b, Rgb(kDark), {0.f, 0.45f, -0.46f}, {0.86f, 0.55f, 0.03f});   // oven door
    Box(b, Rgb(0xF39C12), {0.f, 0.45f, -0.48f}, {0.6f, 0.3f, 0.02f});  // the glow inside
    Box(b, Rgb(kMetal), {0.f, 0.8f, -0.49f}, {0.7f, 0.05f, 0.05f});    // handle
    Box(b, Rgb(kDark), {0.f, 1.01f, 0.f}, {1.f, 0.03f, 0.8f});
    for (float x : {-0.25f, 0.25f})
        for (float z : {-0.2f, 0.2f})
            b.SetColor(Rgb(0x555555)).SetTransform({x, 1.03f, z}).Torus(0.13f, 0.03f, 12, 4);
    Box(b, Rgb(c), {0.f, 1.2f, 0.42f}, {1.1f, 0.4f, 0.06f});  // back panel with knobs
    // Turned to face the front, each knob reaches from z 0.36 to 0.40 and so is rooted in the
    // panel, whose face is at 0.39.
    for (float x : {-0.36f, -0.12f, 0.12f, 0.36f})
        b.SetColor(Rgb(kDark)).SetTransform({x, 1.2f, 0.38f}, {90.f, 0.f, 0.f}).Cylinder(0.05f, 0.04f, 8);
    // Stands over the front left ring, at the same x −0.25 and z −0.2; the handle starts just
    // inside the pan's edge and runs out past the stove's front. Move pan and handle with the
    // ring.
    b.SetColor(Rgb(kDark)).SetTransform({-0.25f, 1.09f, -0.2f}).Cylinder(0.2f, 0.08f, 12);  // a pan
    Box(b, Rgb(kDark), {-0.25f, 1.11f, -0.55f}, {0.06f, 0.04f, 0.36f});
}

void Teapot(MeshBuilder& b, std::uint32_t c) {
    Box(b, Rgb(kWood), {0.f, 0.35f, 0.f}, {0.9f, 0.7f, 0.9f});  // little table
    const glm::vec4 pot = Rgb(c);
    b.SetColor(pot).SetTransform({0.f, 0.98f, 0.f}, V(0.f), {1.f, 0.8f, 1.f}).Sphere(0.3f, 14, 8);
    b.SetColor(Shade(c, 0.8f)).SetTransform({0.f, 1.2f, 0.f}).Cylinder(0.14f, 0.06f, 12);
    b.SetColor(Shade(c, 0.8f)).SetTransform({0.f, 1.27f, 0.f}).Sphere(0.05f, 6, 4);
    // The turn of 50° about Z leans the cone's tip up and out to −x, away from the pot.
    b.SetColor(pot).SetTransform({-0.34f, 1.02f, 0.f}, {0.f, 0.f, 50.f}).Cone(0.06f, 0.34f, 8);   // spout
    // A torus lies flat until turned; 90° about X stands it upright, and its inner part vanishes
    // into the pot, leaving a loop.
    b.SetColor(pot).SetTransform({0.3f, 1.f, 0.f}, {90.f, 0.f, 0.f}).Torus(0.12f, 0.03f, 12, 5);  // handle
    b.SetColor(Rgb(kWhite)).SetTransform({0.28f, 0.74f, -0.25f}).Cylinder(0.09f, 0.08f, 10);      // a cup
}

void DiningTable(MeshBuilder& b, std::uint32_t c) {
    Box(b, Rgb(c), {0.f, 0.8f, 0.f}, {1.9f, 0.1f, 1.1f});
    Legs(b, Shade(c, 0.8f), 1.7f, 0.9f, 0.75f, 0.1f);
    // Slightly deeper than the table top, 1.12 against 1.1, so the cloth shows 0.01 past the front
    // and back edges.
    Box(b, Rgb(0xF5F5F0), {0.f, 0.86f, 0.f}, {0.5f, 0.02f, 1.12f});  // runner
    // One plate for each pairing of the two x and two z values, four in all, kept clear of the
    // runner's half width of 0.25.
    for (float x : {-0.55f, 0.55f})
        for (float z : {-0.3f, 0.3f})
            b.SetColor(Rgb(kWhite)).SetTransform({x, 0.87f, z}).Cylinder(0.17f, 0.02f, 12);
    b.SetColor(Rgb(0xE74C3C)).SetTransform({0.f, 0.95f, 0.f}).Sphere(0.12f, 8, 5, true);  // fruit
    for (float x : {-0.55f, 0.55f}) {
        Box(b, Shade(c, 0.9f), {x, 0.45f, 0.85f}, {0.45f, 0.08f, 0.45f});  // chairs behind
        Box(b, Shade(c, 0.9f), {x, 0.8f, 1.05f}, {0.45f, 0.7f, 0.06f});
        Legs(b, Shade(c, 0.7f), 0.38f, 0.38f, 0.42f, 0.06f);
    }
}

void Clock(MeshBuilder& b, std::uint32_t c) {
    // A grandfather clock: a tall case, a round face, a pendulum behind glass.
    Box(b, Rgb(c), {0.f, 0.9f, 0.f}, {0.7f, 1.8f, 0.45f});
    Box(b, Shade(c, 0.75f), {0.f, 0.05f, 0.f}, {0.85f, 0.1f, 0.55f});
    Box(b, Shade(c, 0.75f), {0.f, 1.85f, 0.f}, {0.85f, 0.12f, 0.55f});
    b.SetColor(Rgb(kWhite)).SetTransform({0.f, 1.45f, -0.23f}, {90.f, 0.f, 0.f}).Cylinder(0.27f, 0.03f, 20);
    // The hand starts near the face's centre at y 1.45 and ends at 1.605, pointing straight up;
    // the next one leaves the same centre sideways. Both are placed off centre because boxes are
    // positioned by their middle.
    Box(b, Rgb(kDark), {0.f, 1.52f, -0.25f}, {0.03f, 0.17f, 0.01f});
    Box(b, Rgb(kDark), {0.06f, 1.45f, -0.25f}, {0.13f, 0.03f, 0.01f});
    Box(b, Rgb(0xAED6F1), {0.f, 0.75f, -0.23f}, {0.44f, 0.8f, 0.01f});
    // The rod and the bob below it lie 0.01 nearer the viewer than the pane; set behind it, they
    // would be hidden.
    Box(b, Rgb(0xD4AC0D), {0.f, 0.85f, -0.24f}, {0.02f, 0.5f, 0.01f});
    b.SetColor(Rgb(0xD4AC0D)).SetTransform({0.f, 0.58f, -0.24f}, {90.f, 0.f, 0.f}).Cylinder(0.09f, 0.02f, 12);
}

void Bathtub(MeshBuilder& b, std::uint32_t c) {
    Rounded(b, Rgb(c), {0.f, 0.45f, 0.f}, {2.f, 0.7f, 1.f}, 0.2f);
    Box(b, Rgb(0x85C1E9), {0.f, 0.78f, 0.f}, {1.7f, 0.04f, 0.72f});  // water
    // The foam balls are centred a little above the water, so they show as domes. The z offset is
    // a twentieth of x, just enough to keep them off a straight line.
    for (float x : {-0.3f, 0.1f, 0.45f})
        b.SetColor(Rgb(kWhite)).SetTransform({x, 0.84f, 0.05f * x}).Sphere(0.14f, 8, 5, true);  // foam
    for (float x : {-0.8f, 0.8f})
        for (float z : {-0.35f, 0.35f})
            b.SetColor(Rgb(0xD4AC0D)).SetTransform({x, 0.05f, z}).Sphere(0.1f, 6, 4);
    // The tap rises from the rim at 0.8 to 1.1, where the spout runs from z 0.325 to 0.075,
    // towards the middle of the tub.
    b.SetColor(Rgb(kMetal)).SetTransform({0.85f, 0.95f, 0.3f}).Cylinder(0.04f, 0.3f, 6);  // tap
    Box(b, Rgb(kMetal), {0.85f, 1.1f, 0.2f}, {0.06f, 0.06f, 0.25f});
}

void Shower(MeshBuilder& b, std::uint32_t c) {
    Box(b, Rgb(kWhite), {0.f, 0.06f, 0.f}, {1.1f, 0.12f, 1.1f});  // tray
    for (float x : {-0.52f, 0.52f}) Box(b, Rgb(kMetal), {x, 1.05f, -0.52f}, {0.05f, 1.9f, 0.05f});
    Box(b, Rgb(kMetal), {0.f, 2.f, -0.52f}, {1.1f, 0.05f, 0.05f});
    // Covers x −0.5 to 0, the left half of the opening between the two front posts, so the inside
    // stays visible.
    Box(b, Rgb(c), {-0.25f, 1.05f, -0.52f}, {0.5f, 1.8f, 0.02f});  // half-drawn curtain
    Box(b, Rgb(kMetal), {0.f, 1.1f, 0.5f}, {0.05f, 2.f, 0.05f});   // riser on the wall
    Box(b, Rgb(kMetal), {0.f, 2.08f, 0.35f}, {0.05f, 0.05f, 0.35f});
    b.SetColor(Rgb(kMetal)).SetTransform({0.f, 2.f, 0.18f}).Cone(0.2f, -0.15f, 12);
    // Set once for the three streams, which change only the transform.
    b.SetColor(Rgb(0xAED6F1));
    for (float x : {-0.1f, 0.f, 0.1f}) b.SetTransform({x, 1.5f, 0.18f}).Box({0.02f, 0.7f, 0.02f});  // water
}

void Toilet(MeshBuilder& b, std::uint32_t c) {
    b.SetColor(Rgb(c)).SetTransform({0.f, 0.2f, -0.05f}).Cylinder(0.2f, 0.4f, 12);
    // Stretching z by 1.25 turns the round bowl into an oval, 0.3 by 0.375 from its centre. The
    // seat ring has to use the same scale to follow its rim.
    b.SetColor(Rgb(c)).SetTransform({0.f, 0.45f, -0.1f}, V(0.f), {1.f, 1.f, 1.25f}).Cylinder(0.3f, 0.12f, 16);
    b.SetColor(Rgb(0xD6EAF8))
        .SetTransform({0.f, 0.52f, -0.1f}, V(0.f), {1.f, 1.f, 1.25f})
        .Torus(0.24f, 0.05f, 16, 5);
    Box(b, Rgb(c), {0.f, 0.85f, 0.32f}, {0.6f, 0.7f, 0.28f});  // cistern
    Box(b, Shade(c, 0.9f), {0.f, 1.22f, 0.32f}, {0.66f, 0.06f, 0.32f});
    b.SetColor(Rgb(kMetal)).SetTransform({0.f, 1.27f, 0.32f}).Cylinder(0.06f, 0.04f, 8);
}

void RubberDuck(MeshBuilder& b, std::uint32_t c) {
    // A big toy duck on a little stool, so it reads from across the room.
    Box(b, Rgb(kWood), {0.f, 0.25f, 0.f}, {0.7f, 0.5f, 0.7f});
    b.SetColor(Rgb(c)).SetTransform({0.f, 0.78f, 0.05f}, V(0.f), {1.f, 0.8f, 1.3f}).Sphere(0.3f, 12, 8, true);
    b.SetColor(Rgb(c)).SetTransform({0.f, 1.1f, -0.18f}).Sphere(0.2f, 10, 7, true);
    // Flattened to 0.4 of its height and centred just in front of the head, whose surface ends at
    // z −0.38, so it reads as a beak.
    b.SetColor(Rgb(0xE67E22))
        .SetTransform({0.f, 1.07f, -0.42f}, V(0.f), {1.f, 0.4f, 1.f})
        .Sphere(0.1f, 8, 5, true);
    for (float x : {-0.09f, 0.09f})
        b.SetColor(Rgb(kDark)).SetTransform({x, 1.17f, -0.35f}).Sphere(0.03f, 6, 4);
    b.SetColor(Shade(c, 0.85f))
        .SetTransform({0.f, 0.95f, 0.35f}, {-40.f, 0.f, 0.f})
        .Cone(0.1f, 0.2f, 8, true);
}

void Globe(MeshBuilder& b, std::uint32_t c) {
    Box(b, Rgb(kWood), {0.f, 0.3f, 0.f}, {0.8f, 0.6f, 0.8f});  // a small table
    b.SetColor(Rgb(0xD4AC0D)).SetTransform({0.f, 0.64f, 0.f}).Cylinder(0.2f, 0.08f, 12);
    b.SetColor(Rgb(0xD4AC0D)).SetTransform({0.f, 0.78f, 0.f}).Cylinder(0.03f, 0.22f, 6);
    b.SetColor(Rgb(c)).SetTransform({0.f, 1.15f, 0.f}).Sphere(0.36f, 16, 10);
    // Stays in force for the three land patches. These are spheres sunk into the globe, so only
    // the caps that rise above its 0.36 radius show as land; moved much further in, they would
    // vanish.
    b.SetColor(Rgb(0x58D68D));
    b.SetTransform({-0.12f, 1.28f, -0.2f}, V(0.f), {1.f, 1.2f, 0.6f}).Sphere(0.17f, 8, 5, true);
    b.SetTransform({0.15f, 1.02f, -0.2f}, V(0.f), {1.2f, 1.f, 0.7f}).Sphere(0.15f, 8, 5, true);
    b.SetTransform({0.2f, 1.3f, 0.15f}).Sphere(0.14f, 8, 5, true);
    // The upright ring's radius of 0.4 less its 0.025 tube still clears the globe's 0.36.
    b.SetColor(Rgb(0xD4AC0D)).SetTransform({0.f, 1.15f, 0.f}, {90.f, 0.f, 0.f}).Torus(0.4f, 0.025f, 24, 4);
}

void Bookshelf(MeshBuilder& b, std::uint32_t c) {
    const glm::vec4 wood = Rgb(c);
    for (float x : {-0.7f, 0.7f}) Box(b, wood, {x, 1.f, 0.f}, {0.08f, 2.f, 0.5f});
    Box(b, Shade(c, 0.75f), {0.f, 1.f, 0.23f}, {1.4f, 2.f, 0.04f});
    const std::uint32_t spines[] = {0xC0392B, 0x2E86C1, 0x27AE60, 0xF1C40F, 0x8E44AD, 0xE67E22};
    for (int shelf = 0; shelf < 4; ++shelf) {
        // The boards come at y 0.04, 0.66, 1.28 and 1.90.
        const float y = 0.04f + float(shelf) * 0.62f;
        Box(b, wood, {0.f, y, 0.f}, {1.4f, 0.08f, 0.5f});
        // The fourth board is only the top of the case and gets no books.
        if (shelf == 3) break;
        float x = -0.6f;
        // Books are added until the row is full, not to a fixed count. On the lowest shelf the
        // widths run 0.1, 0.14, 0.18 and repeat, each followed by a gap of 0.02, so the eighth
        // book starts at 0.48 and ends at 0.62; x is then 0.64 and the loop stops.
        for (int k = 0; x < 0.55f; ++k) {
            const float w = 0.1f + 0.04f * float((k + shelf) % 3);
            // Heights are 0.38, 0.46 or 0.54. The tallest exactly fills the clear space between
            // two boards, 0.62 − 0.08, so a larger step would push books through the shelf above.
            const float h = 0.38f + 0.08f * float((k * 7 + shelf) % 3);
            // Adding half the width and height turns the book's lower left corner into the centre
            // that Box wants; the 0.04 puts it on top of the board. The shelf's offset starts the
            // rows at spine colours 0, 2 and 4, so they do not repeat one another.
            Box(b, Rgb(spines[(k + shelf * 2) % 6]), {x + w * 0.5f, y + 0.04f + h * 0.5f, 0.f},
                {w, h, 0.38f});
            x += w + 0.02f;
        }
    }
}

void ComputerDesk(MeshBuilder& b, std::uint32_t c) {
    Box(b, Rgb(c), {0.f, 0.78f, 0.f}, {1.8f, 0.08f, 0.8f});
    Box(b, Shade(c, 0.8f), {0.6f, 0.38f, 0.f}, {0.5f, 0.74f, 0.76f});  // drawers
    for (float y : {0.2f, 0.5f}) Box(b, Rgb(kMetal), {0.6f, y, -0.39f}, {0.2f, 0.04f, 0.03f});
    Box(b, Shade(c, 0.8f), {-0.85f, 0.38f, 0.f}, {0.08f, 0.74f, 0.76f});
    Box(b, Rgb(kDark), {-0.1f, 0.86f, 0.15f}, {0.3f, 0.06f, 0.2f});  // monitor foot and neck
    Box(b, Rgb(kDark), {-0.1f, 1.f, 0.18f}, {0.06f, 0.26f, 0.06f});
    Box(b, Rgb(kDark), {-0.1f, 1.32f, 0.15f}, {0.95f, 0.6f, 0.06f});
    // The picture's face is at z 0.10, in front of the monitor's at 0.12.
    Box(b, Rgb(0x5DADE2), {-0.1f, 1.32f, 0.11f}, {0.85f, 0.5f, 0.02f});
    Box(b, Rgb(0xECF0F1), {-0.1f, 0.84f, -0.18f}, {0.6f, 0.03f, 0.2f});                     // keyboard
    Box(b, Rgb(0xECF0F1), {0.38f, 0.84f, -0.18f}, {0.08f, 0.03f, 0.12f});                   // mouse
    // The chair stands on the viewer's side, and its back reaches z −1.06, so this model extends
    // much further forward than the desk's own 0.4.
    b.SetColor(Rgb(0x2C3E50)).SetTransform({0.f, 0.5f, -0.75f}).Cylinder(0.3f, 0.08f, 12);  // chair
    Box(b, Rgb(0x2C3E50), {0.f, 0.85f, -1.02f}, {0.55f, 0.6f, 0.08f});
    b.SetColor(Rgb(kMetal)).SetTransform({0.f, 0.25f, -0.75f}).Cylinder(0.04f, 0.45f, 6);
}

void Painting(MeshBuilder& b, std::uint32_t c) {
    // An easel with a landscape on it.
    Box(b, Rgb(kWood), {-0.4f, 0.9f, 0.1f}, {0.07f, 1.85f, 0.07f}, {0.f, 0.f, -8.f});
    Box(b, Rgb(kWood), {0.4f, 0.9f, 0.1f}, {0.07f, 1.85f, 0.07f}, {0.f, 0.f, 8.f});
    Box(b, Rgb(kWood), {0.f, 0.85f, 0.45f}, {0.07f, 1.7f, 0.07f}, {-20.f, 0.f, 0.f});
    Box(b, Rgb(kWood), {0.f, 0.72f, 0.f}, {1.f, 0.06f, 0.16f});
    Box(b, Rgb(c), {0.f, 1.25f, 0.02f}, {1.1f, 0.85f, 0.06f});          // gilt frame
    // Sky and field share one depth and meet without overlap at y 1.11, from 1.36 − 0.25 and 1.0 +
    // 0.11.
    Box(b, Rgb(0x85C1E9), {0.f, 1.36f, -0.02f}, {0.96f, 0.5f, 0.02f});  // sky
    Box(b, Rgb(0x58D68D), {0.f, 1.0f, -0.02f}, {0.96f, 0.22f, 0.02f});  // field
    // The hill and the sun are flat discs turned to the front and set a few thousandths nearer
    // than the sky, enough to be drawn over it.
    b.SetColor(Rgb(0x28B463))
        .SetTransform({-0.2f, 1.08f, -0.03f}, {90.f, 0.f, 0.f})
        .Cylinder(0.22f, 0.01f, 12);
    b.SetColor(Rgb(0xF9E79F))
        .SetTransform({0.3f, 1.48f, -0.035f}, {90.f, 0.f, 0.f})
        .Cylinder(0.08f, 0.01f, 10);
}

using Draw = void (*)(MeshBuilder&, std::uint32_t);

// Filled on the first call and kept from then on. Names must match exactly, including capitals; a
// new model needs both its function and an entry here, or Build returns null for it.
const std::map<std::string, Draw>& Models() {
    static const std::map<std::string, Draw> models = {{"sofa", &Sofa},
                                                       {"television", &Television},
                                                       {"armchair", &Armchair},
                                                       {"pottedPlant", &PottedPlant},
                                                       {"bed", &Bed},
                                                       {"teddy", &Teddy},
                                                       {"mirror", &Mirror},
                                                       {"nightLamp", &NightLamp},
                                                       {"stove", &Stove},
                                                       {"teapot", &Teapot},
                                                       {"diningTable", &DiningTable},
                                                       {"clock", &Clock},
                                                       {"bathtub", &Bathtub},
                                                       {"shower", &Shower},
                                                       {"toilet", &Toilet},
                                                       {"rubberDuck", &RubberDuck},
                                                       {"globe", &Globe},
                                                       {"bookshelf", &Bookshelf},
                                                       {"computerDesk", &ComputerDesk},
                                                       {"painting", &Painting}};
    return models;
}

}  // namespace

// Builds a new mesh on each call, so callers that want to share one must keep it. An unknown or
// empty name gives null without a message.
std::shared_ptr<Mesh> Build(const std::string& model, std::uint32_t color) {
    const auto found = Models().find(model);
    if (found == Models().end()) return nullptr;
    MeshBuilder b;
    found->second(b, color);
    return b.Build();
}

GameObject* BuildItem(const Template& placement, Transform* parent) {
    const PlacementValues values(placement.values(), "decoration item");
    const std::string model = values.String("model", "");
    // An empty model name falls back to the general one, so the object is never nameless.
    GameObject* go = GameObject::Create(model.empty() ? kName : model, parent);
    // Without a known model the object is still made and still gets its appearing animation; it
    // just has no "Model" child. A missing colour means white.
    if (std::shared_ptr<Mesh> mesh = Build(model, values.Color("color", 0xFFFFFF)))
        FarmPieces::Visual("Model", go->transform(), std::move(mesh));
    go->AddComponent<AnimAppearDeco>();
    return go;
}

Template ItemTemplate(const ItemDeco& item) {
    // Exactly enough for "#", six digits and the terminating zero.
    char color[8];
    // The mask keeps the number to six hex digits, as a seventh would not fit the buffer. The
    // padding keeps leading zeros: 0x00FF7F becomes "#00FF7F", not "#FF7F".
    std::snprintf(color, sizeof color, "#%06X", unsigned(item.color & 0xFFFFFF));
    // The values take their own copy of the text, so the local buffer may go away when this
    // returns.
    return Template(kName, &BuildItem, {{"model", item.model}, {"color", color}});
}

}  // namespace hm::DecoModels
