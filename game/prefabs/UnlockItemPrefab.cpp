/*
 * Builds an unlock plot: a sign with pad, labels and padlock, a point for the burst effect, and a
 * trigger zone over the pad. Build creates the objects first, then adds the collider and the
 * UnlockItem to the root and fills the component from the placement's values. The sign's parts
 * hang under one "Lock" object, which the component receives as a single handle, while the zone
 * and the burst point stay outside it.
 */
#include "game/prefabs/UnlockItemPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/farm/UnlockItem.h"
#include "game/prefabs/FarmPieces.h"
#include "game/prefabs/PlacementValues.h"
#include "game/prefabs/ui/UiStyle.h"

namespace hm {

namespace {

using FarmPieces::Rgb;

// Side of the square pad in both the mesh and the trigger zone; half of it also places the border
// and the post.
constexpr float kPad = 2.4f;

// A sandy pad with a white border and a padlock on a post at its back edge.
std::shared_ptr<Mesh> PadMesh() {
    MeshBuilder b;
    b.SetColor(Rgb(0xE8D7A8)).SetTransform({0.f, 0.02f, 0.f}).Box({kPad, 0.04f, kPad});
    b.SetColor(Rgb(0xFFFFFF));
    for (float s : {-1.f, 1.f}) {
        // The strips span heights 0.03 to 0.07 while the pad's top is at 0.04, so they sink in
        // slightly and leave no gap. They are centred on the pad's edge, so half their width hangs
        // over it.
        b.SetTransform({0.f, 0.05f, s * kPad * 0.5f}).Box({kPad, 0.04f, 0.12f});
        b.SetTransform({s * kPad * 0.5f, 0.05f, 0.f}).Box({0.12f, 0.04f, kPad});
    }
    return b.Build();
}

// Kept apart from the pad's mesh, so Build can switch off the pad's shadow without touching the
// padlock's.
std::shared_ptr<Mesh> LockMesh() {
    MeshBuilder b;
    b.SetColor(Rgb(FarmPieces::kWood)).SetTransform({0.f, 0.6f, 0.f}).Box({0.12f, 1.2f, 0.12f});
    b.SetColor(Rgb(0xF2B632)).SetTransform({0.f, 1.35f, 0.f}).Box({0.6f, 0.5f, 0.22f});
    b.SetColor(Rgb(0x9AA3AA)).SetTransform({0.f, 1.68f, 0.f}).Torus(0.2f, 0.05f, 16, 4);
    return b.Build();
}

WorldText* Label(const char* name, Transform* parent, float y, float size) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition({0.f, y, 0.f});
    WorldText* text = go->AddComponent<WorldText>();
    text->size = size;
    return text;
}

}  // namespace

GameObject* UnlockItemPrefab::Build(const Template& placement, Transform* parent) {
    const nlohmann::json& raw = placement.values();
    const std::string name = PlacementValues::NameOf(raw, kName);
    const PlacementValues values(raw, "unlock plot '" + name + "'");
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(values.Vec3("position", glm::vec3(0.f)));

    GameObject* sign = GameObject::Create("Lock", go->transform());
    // Creation order sets the child indices the header documents: pad 0, price 1, message 2. A new
    // part belongs after these.
    FarmPieces::Visual("Pad", sign->transform(), PadMesh())->GetComponent<MeshRenderer>()->castShadows =
        false;
    Label("Price", sign->transform(), 2.3f, 0.55f)->icon = Sprite::Icon(UiStyle::Icons::Gold);
    // The level line is three times as long as a price: smaller, it stays about the pad's width.
    Label("Message", sign->transform(), 2.3f, 0.3f);
    GameObject* post = FarmPieces::Visual("Padlock", sign->transform(), LockMesh());
    post->transform()->SetLocalPosition({0.f, 0.f, kPad * 0.5f});
    // A child of the root, not of the sign, so it does not depend on the sign's state.
    GameObject* burst = GameObject::Create("Burst", go->transform());
    burst->transform()->SetLocalPosition({0.f, 1.f, 0.f});

    auto* zone = go->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->size = {kPad, 2.f, kPad};
    zone->center = {0.f, 1.f, 0.f};
    auto* plot = go->AddComponent<UnlockItem>();
    plot->collider = zone;
    plot->price = values.Float("price", 100.f, 0.f, 1e9f);
    plot->levelUnlock = values.Int("levelUnlock", 1, 1, 1000);
    // The limits 0 to 3 keep the cast within the four documented kinds; a new kind needs the upper
    // limit raised too.
    plot->typeUnlock = UnlockItem::TypeUnlock(values.Int("typeUnlock", 0, 0, 3));
    plot->isTut = values.Bool("isTut", false);
    plot->objLock = sign;
    return go;
}

}  // namespace hm
