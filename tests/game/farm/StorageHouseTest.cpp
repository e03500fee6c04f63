/*
 * Checks that a storage house stands from level 3 and opens its panel only once the tutorial is
 * over. Below that level it has scale zero, and a level-up event brings it to full size. When the
 * farmer walks into the zone at the door, the house posts an event to open the storage panel,
 * which a recorder component catches. Recorder and farmer are made before the house, so they are
 * there from its first frame.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/farm/StorageHouse.h"
#include "game/prefabs/StorageHousePrefab.h"
#include "tests/game/farm/FieldFixture.h"

namespace hm::test {
namespace {

using Observer::EventDispatcherExtension;

// Keeps the transform that comes with each request, so a test can check both how often the panel
// was asked for and which spot was sent.
class StorageOpenRecorder : public Component {
public:
    std::vector<Transform*> opened;
    void OnEnable() override {
        EventDispatcherExtension::RegisterListener<EventID::OnShowUIStorage, &StorageOpenRecorder::Open>(
            this);
    }
    void OnDisable() override {
        EventDispatcherExtension::RemoveListener<EventID::OnShowUIStorage, &StorageOpenRecorder::Open>(this);
    }
    void Open(Transform* at) { opened.push_back(at); }
};

// A storage house at (10, 0, 8): its door faces the farmer of FieldTest, its zone spans z 3.8
// to 6.4 in front of it.
class StorageHouseTest : public FieldTest {
protected:
    void Build() {
        recorder = GameObject::Create("Recorder")->AddComponent<StorageOpenRecorder>();
        MakeFarmer();
        house = Template(StorageHousePrefab::kName, &StorageHousePrefab::Build,
                         {{"name", "StorageHouse"}, {"position", {10, 0, 8}}})
                    .Instantiate()
                    ->GetComponent<StorageHouse>();
        Step();
    }
    float CircleScale() const { return house->objCircle->localScale().x; }
    bool CircleShown() const { return house->objCircle->gameObject()->activeSelf(); }

    StorageHouse* house = nullptr;
    StorageOpenRecorder* recorder = nullptr;
};

TEST_F(StorageHouseTest, StandsFromLevelThreeAtOnce) {
    PlayerPrefSave::SetLevelCurrent(2);
    Build();
    EXPECT_EQ(house->transform()->localScale(), glm::vec3(0.f));
    PlayerPrefSave::SetLevelCurrent(3);
    // The event is posted without a level, so the new one must be saved first. The scale is
    // checked with no frame between, so the house has to react within the post.
    EventDispatcherExtension::PostEvent<EventID::OnLevelUp>(house);
    EXPECT_EQ(house->transform()->localScale(), glm::vec3(1.f));
}

// Through the tutorial the house neither opens nor marks itself; after it, both; walking out
// always shrinks the marker back.
TEST_F(StorageHouseTest, OpensThePanelOnlyAfterTheTutorial) {
    PlayerPrefSave::SetLevelCurrent(3);
    for (const int mission : {8, 9}) {
        SCOPED_TRACE("mission " + std::to_string(mission));
        PlayerPrefSave::SetIdMissionCurrent(mission);
        // Built on the first pass only: for mission 9 the same house must notice the changed id
        // while it stands, within the one frame below.
        if (!house) Build();
        Step();
        EXPECT_EQ(CircleShown(), mission > 8);
        // Drops what the pass before recorded, so the size counts this walk alone.
        recorder->opened.clear();
        WalkTo({10.f, 0.f, 5.f});
        RunFor(0.3f);
        EXPECT_EQ(recorder->opened.size(), mission > 8 ? 1u : 0u);
        if (!recorder->opened.empty()) {
            EXPECT_EQ(recorder->opened[0], house->posZoom.Get());
        }
        EXPECT_FLOAT_EQ(CircleScale(), mission > 8 ? StorageHouse::kMarkerGrow : 1.f);
        // Also puts the farmer outside again, so that the next pass has a real step into the zone.
        WalkTo({10.f, 0.f, 0.f});
        RunFor(0.3f);
        EXPECT_FLOAT_EQ(CircleScale(), 1.f);
    }
}

}  // namespace
}  // namespace hm::test
