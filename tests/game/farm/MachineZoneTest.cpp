#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/MessageUIMachine.h"
#include "game/farm/MachineController.h"
#include "game/prefabs/MachinePrefab.h"
#include "tests/game/farm/FieldFixture.h"

namespace hm::test {
namespace {

using Observer::EventDispatcherExtension;

class PanelRequests : public Component {
public:
    std::vector<MachineController*> opened;
    void OnEnable() override {
        EventDispatcherExtension::RegisterListener<EventID::OnShowUIMachine, &PanelRequests::On>(this);
    }
    void OnDisable() override {
        EventDispatcherExtension::RemoveListener<EventID::OnShowUIMachine, &PanelRequests::On>(this);
    }
    void On(const MessageUIMachine& m) { opened.push_back(m.machine); }
};

// The farmer opens a machine's panel by walking into the zone in front of its counter, but not
// during the machine's first second and a half.
TEST_F(FieldTest, WalkingIntoAMachinesZoneAsksForItsPanel) {
    MakeFarmer();
    farmer->transform()->SetPosition({10.f, 0.f, 6.8f});  // a step short of the zone
    Step();
    auto* requests = GameObject::Create("Requests")->AddComponent<PanelRequests>();
    const nlohmann::json placement = {
        {"name", "Machine_Bakery"},
        {"position", {10, 0, 12}},
        {"recipes", {{{"idProduct", 2}, {"materials", {{{"id", 0}, {"totalNeed", 1}}}}}}}};
    auto* machine = Template(MachinePrefab::kName, &MachinePrefab::Build, placement)
                        .Instantiate()
                        ->GetComponent<MachineController>();
    Step();
    const glm::vec3 zone = machine->ZoneCentre();
    WalkTo(zone);  // well within the first 1.5 s
    EXPECT_TRUE(requests->opened.empty());
    WalkTo({zone.x, 0.f, 6.8f});
    RunFor(MachineController::kDeafSeconds);
    WalkTo(zone);
    ASSERT_EQ(requests->opened.size(), 1u);
    EXPECT_EQ(requests->opened[0], machine);
    WalkTo({zone.x, 0.f, 6.8f});  // walking out closes nothing and asks nothing
    EXPECT_EQ(requests->opened.size(), 1u);
}

}  // namespace
}  // namespace hm::test
