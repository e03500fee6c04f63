/*
 * Builds the decoration scene in one call: a single static mesh for the whole house, one anchor
 * object per room, the director component and the camera with its two views. The kRooms table
 * drives both halves of the work, since HouseMesh draws a room from each entry and Build puts an
 * anchor at the same spot. An entry's index is therefore also the anchor's number, its idDeco, the
 * catalogue list it takes models from and its slot in the manager. The house stays at the origin,
 * so positions in the table serve as house coordinates and world coordinates alike.
 */
#include "game/prefabs/DecoRoomPrefab.h"

#include <array>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "game/core/data/DataDecoRoom.h"
#include "game/deco/ItemDecoOnRoom.h"
#include "game/deco/ManagerDecorRoom.h"
#include "game/prefabs/DecoModels.h"
#include "game/prefabs/FarmPieces.h"

namespace hm {

using DecoHouse::ItemDecoOnRoom;
using DecoHouse::ManagerDecorRoom;
using FarmPieces::Rgb;

namespace {

constexpr float W = DecoRoomPrefab::kRoomWidth;
constexpr float H = DecoRoomPrefab::kRoomHeight;
constexpr float D = DecoRoomPrefab::kRoomDepth;
// Floor thickness. A room's origin lies on the top face of its slab, so storeys repeat every H +
// kSlab = 3.4.
constexpr float kSlab = 0.2f;
constexpr float kWall = 0.16f;

struct RoomLook {
    glm::vec3 at;  // centre of the floor
    // The rug colour also fills the picture on the wall.
    std::uint32_t wall, floor, rug;
};

// By room index: living room, bedroom, kitchen, bathroom, study.
constexpr std::array<RoomLook, 5> kRooms = {{
    {{-W * 0.5f - 0.1f, 0.f, 0.f}, 0xF6E3B4, 0xB7825A, 0xC0392B},
    {{-W * 0.5f - 0.1f, H + kSlab, 0.f}, 0xD6E4F0, 0xC9A27E, 0x8E7CC3},
    {{W * 0.5f + 0.1f, 0.f, 0.f}, 0xE8F3D8, 0xD8D2C4, 0xF0B27A},
    {{W * 0.5f + 0.1f, H + kSlab, 0.f}, 0xCDEFF2, 0xEDEDED, 0x76D7C4},
    {{0.f, 2.f * (H + kSlab), 0.f}, 0xF3D9C6, 0xA9774F, 0x5D8AA8},
}};

// Appends one room to the shared builder. Colour and transform stay set until changed, so every
// shape here sets its own transform, while a colour may serve several shapes in a row.
void Room(MeshBuilder& b, const RoomLook& r) {
    const glm::vec3 c = r.at;
    b.SetColor(Rgb(r.floor)).SetTransform(c + glm::vec3(0.f, -kSlab * 0.5f, 0.f)).Box({W, kSlab, D});
    // Floor boards.
    b.SetColor(Rgb(r.floor, 1.f) * glm::vec4(0.88f, 0.88f, 0.88f, 1.f));
    // Dark seams at x = -2, -1.5 and so on to 2, nine in all. The strict comparison stops before
    // 2.5, where the wall stands.
    for (float x = -W * 0.5f + 0.5f; x < W * 0.5f; x += 0.5f)
        b.SetTransform(c + glm::vec3(x, 0.005f, 0.f)).Box({0.03f, 0.01f, D});
    b.SetColor(Rgb(r.wall));
    b.SetTransform(c + glm::vec3(0.f, H * 0.5f, D * 0.5f)).Box({W, H, kWall});
    // Side walls are centred on the floor's edge. The inner walls of two neighbouring rooms stand
    // at x = -0.1 and 0.1 and are 0.16 thick, which leaves 0.04 between them, so their faces never
    // coincide.
    for (float side : {-1.f, 1.f})
        b.SetTransform(c + glm::vec3(side * W * 0.5f, H * 0.5f, 0.f)).Box({kWall, H, D});
    // A skirting board along the back.
    b.SetColor(Rgb(0xFFFFFF)).SetTransform(c + glm::vec3(0.f, 0.08f, D * 0.5f - 0.1f)).Box({W, 0.16f, 0.04f});
    // The window on the back wall, sky and a hill beyond.
    const glm::vec3 win = c + glm::vec3(1.35f, 1.9f, D * 0.5f - kWall * 0.5f - 0.02f);
    // Each layer of the window reaches a little nearer to the room (-z) than the one before: front
    // faces at 0.03, 0.04, 0.05 and 0.065 from the window's centre. With equal depths the faces
    // would flicker against each other.
    b.SetColor(Rgb(0xFFFFFF)).SetTransform(win).Box({1.3f, 1.1f, 0.06f});
    b.SetColor(Rgb(0x9ED8F5)).SetTransform(win + glm::vec3(0.f, 0.f, -0.02f)).Box({1.14f, 0.94f, 0.04f});
    b.SetColor(Rgb(0x8FD18B)).SetTransform(win + glm::vec3(0.f, -0.32f, -0.03f)).Box({1.14f, 0.3f, 0.04f});
    b.SetColor(Rgb(0xFFFFFF));
    b.SetTransform(win + glm::vec3(0.f, 0.f, -0.05f)).Box({0.06f, 0.94f, 0.03f});
    b.SetTransform(win + glm::vec3(0.f, 0.f, -0.05f)).Box({1.14f, 0.06f, 0.03f});
    b.SetTransform(win + glm::vec3(0.f, -0.58f, -0.1f)).Box({1.4f, 0.07f, 0.2f});
    // A rug under the item, and the ceiling lamp over it.
    b.SetColor(Rgb(r.rug)).SetTransform(c + glm::vec3(-0.2f, 0.012f, -0.1f)).Box({2.8f, 0.02f, 2.f});
    // Three stacked boxes, each 0.004 higher and 0.15 smaller on every side, show as coloured
    // bands.
    b.SetColor(Rgb(0xF4F1E6)).SetTransform(c + glm::vec3(-0.2f, 0.016f, -0.1f)).Box({2.5f, 0.02f, 1.7f});
    b.SetColor(Rgb(r.rug)).SetTransform(c + glm::vec3(-0.2f, 0.02f, -0.1f)).Box({2.2f, 0.02f, 1.4f});
    // The same x and z offset as the room's anchor in Build, so the lamp hangs right over the
    // item. Change both together.
    const glm::vec3 lamp = c + glm::vec3(-0.2f, H, 0.2f);
    b.SetColor(Rgb(0x333333)).SetTransform(lamp + glm::vec3(0.f, -0.3f, 0.f)).Cylinder(0.015f, 0.6f, 4);
    b.SetColor(Rgb(0xF4D03F)).SetTransform(lamp + glm::vec3(0.f, -0.72f, 0.f)).Cone(0.34f, 0.3f, 12);
    b.SetColor(Rgb(0xFFF7D6)).SetTransform(lamp + glm::vec3(0.f, -0.8f, 0.f)).Sphere(0.11f, 8, 5);
    // A picture frame on the left wall's front half.
    b.SetColor(Rgb(0x7D5A3C))
        .SetTransform(c + glm::vec3(-1.3f, 2.f, D * 0.5f - kWall * 0.5f - 0.03f))
        .Box({0.8f, 0.6f, 0.04f});
    b.SetColor(Rgb(r.rug))
        .SetTransform(c + glm::vec3(-1.3f, 2.f, D * 0.5f - kWall * 0.5f - 0.05f))
        .Box({0.66f, 0.46f, 0.02f});
}

std::shared_ptr<Mesh> HouseMesh() {
    MeshBuilder b;
    for (const RoomLook& r : kRooms) Room(b, r);
    // The attic's floor reaches over both rooms below; the study has the roof over it.
    const float top = 3.f * (H + kSlab);
    b.SetColor(Rgb(FarmPieces::kRoof));
    // 10.8 wide. Each roof half is 6.05 long and centred at x = 2.7 or -2.7; tilted by 28 degrees
    // it reaches 2.67 sideways, so the halves meet near x = 0.
    const float span = W * 2.f + 0.8f;
    for (float side : {-1.f, 1.f})
        b.SetTransform({side * span * 0.25f, top + 1.f, 0.f}, {0.f, 0.f, side * -28.f})
            .Box({span * 0.56f, 0.22f, D + 0.6f});
    b.SetColor(Rgb(FarmPieces::kWall));
    // Outer walls of the attic floor beside the study, and the house's sides.
    for (float side : {-1.f, 1.f}) {
        // Fills x from 2.6 to 5.1 on each side: from just outside the study's wall to the outer
        // edge of the rooms below.
        b.SetTransform({side * (W * 0.5f + 1.35f), top - H * 0.5f, 0.f}).Box({2.5f, H, D});
        b.SetTransform({side * (W + 0.25f), (H + kSlab) * 1.f, 0.f}).Box({0.2f, 2.f * (H + kSlab), D + 0.1f});
    }
    // The ground around the house.
    b.SetColor(Rgb(0x8CC66D)).SetTransform({0.f, -kSlab - 0.02f, 0.f}).Box({40.f, 0.04f, 30.f});
    b.SetColor(Rgb(0x9A9288)).SetTransform({0.f, -kSlab * 0.5f, 0.f}).Box({2.f * W + 0.8f, kSlab, D + 0.4f});
    return b.Build();
}

}  // namespace

void DecoRoomPrefab::Build(const DataDecoRoom* catalogue) {
    GameObject* house = GameObject::Create("DecoHouse");
    FarmPieces::Visual("House", house->transform(), HouseMesh());

    GameObject* director = GameObject::Create("ManagerDecorRoom");
    auto* manager = director->AddComponent<ManagerDecorRoom>();
    // Reordering kRooms changes which catalogue list and manager slot a room gets, because
    // everything below goes by i.
    for (size_t i = 0; i < kRooms.size(); ++i) {
        GameObject* anchor = GameObject::Create("Room" + std::to_string(i), house->transform());
        anchor->transform()->SetLocalPosition(kRooms[i].at + glm::vec3(-0.2f, 0.f, 0.2f));
        auto* spot = anchor->AddComponent<ItemDecoOnRoom>();
        spot->idDeco = int(i);
        // A catalogue with fewer lists than rooms leaves the remaining anchors without models;
        // extra lists are ignored. The models keep the order of listDeco.
        if (catalogue && i < catalogue->listItemDeco.size())
            for (const ItemDeco& item : catalogue->listItemDeco[i].listDeco)
                spot->models.push_back(DecoModels::ItemTemplate(item));
        manager->rooms[i] = anchor->transform();
    }

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->farClipPlane = 200.f;
    cameraObject->AddComponent<CameraRig>()->blendTime = 1.f;

    // The whole house, a little from above.
    GameObject* close = GameObject::Create("CamClose");
    close->transform()->SetPosition({0.f, 7.5f, -21.f});
    close->transform()->SetEulerAngles({6.f, 0.f, 0.f});
    close->AddComponent<VirtualCamera>()->priority = 10;
    // Start the real camera in the pose of the close view, so it does not begin at the origin.
    cameraObject->transform()->SetPosition(close->transform()->position());
    cameraObject->transform()->SetRotation(close->transform()->rotation());
    // One room, seen from low enough that it sits above the open item list.
    GameObject* open = GameObject::Create("CamOpen");
    open->transform()->SetEulerAngles({12.f, 0.f, 0.f});
    auto* openView = open->AddComponent<VirtualCamera>();
    // Above the close view's 10, so activating this object is enough to take over, and
    // deactivating it gives the view back.
    openView->priority = 20;
    // Over 8.5 units a 12 degree pitch drops the line of sight by 1.8, so the view aims 0.6 below
    // the followed point and the room appears in the upper part of the screen.
    openView->followOffset = {0.f, 1.2f, -8.5f};
    open->SetActive(false);
    manager->camOpen = open;
    manager->camClose = close;
}

}  // namespace hm
