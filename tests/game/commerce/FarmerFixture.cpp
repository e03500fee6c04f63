/*
 * Builds the scene the farmer tests share before each test and clears the injected input after it.
 */
#include "tests/game/commerce/FarmerFixture.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "game/prefabs/JoystickPrefab.h"

namespace hm::test {

void FarmerTest::SetUp() {
    Screen::Set(540, 960);
    Input::Reset();
    world->GetOrAddSystem<PhysicsWorld>();
    manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    // The canvas has to exist before the joystick, which is built under its transform.
    canvas = UiFactory::CreateCanvas("Canvas");
    joystick = JoystickPrefab::Build(Template(), canvas->transform())->GetComponent<Joystick>();
}

void FarmerTest::TearDown() {
    Input::Reset();
}

}  // namespace hm::test
