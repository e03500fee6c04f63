#include "app/engine-gallery/Gallery.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

using namespace hm;

void BuildGalleryScene(World& world) {
    world.BeginBuild();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->transform()->SetPosition({0.f, 9.f, -9.f});
    cam->transform()->SetEulerAngles({45.f, 0.f, 0.f});
    world.EndBuild();
}
