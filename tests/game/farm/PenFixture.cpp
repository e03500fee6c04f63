/*
 * Sets up a farmer, a recorder of pen messages and an animal pen, and can set them up again after
 * a restart. Prepare runs on construction, so product 2 has its quantity and the recorder exists
 * before MakePen places a pen. RestartPen keeps that order after Restart and assigns `penBus` and
 * `pen` anew, so copies of the old pointers must not be used afterwards.
 */
#include "tests/game/farm/PenFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/time/Time.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/prefabs/AnimalPenPrefab.h"

namespace hm::test {

using Observer::EventDispatcherExtension;

void PenRecorder::OnEnable() {
    EventDispatcherExtension::RegisterListener<EventID::OnBuyMoreProduct, &PenRecorder::OnBuyMoreProduct>(
        this);
    EventDispatcherExtension::RegisterListener<EventID::OnUpdateMission, &PenRecorder::OnUpdateMission>(this);
}

void PenRecorder::OnDisable() {
    EventDispatcherExtension::RemoveListener<EventID::OnBuyMoreProduct, &PenRecorder::OnBuyMoreProduct>(this);
    EventDispatcherExtension::RemoveListener<EventID::OnUpdateMission, &PenRecorder::OnUpdateMission>(this);
}

void PenRecorder::OnUpdateMission(const MessageMission& m) {
    if (m.id == AnimalController::kMissionCollect) missionTimes.push_back(float(Time::time()));
}

PenTest::PenTest() {
    Prepare();
}

void PenTest::Prepare() {
    DataManager::instance->dataProduct.listProduct[2].Quantity = kYieldQuantity;
    penBus = GameObject::Create("PenRecorder")->AddComponent<PenRecorder>();
    MakeFarmer();
}

AnimalController* PenTest::MakePen(nlohmann::json values) {
    nlohmann::json placement = {{"name", "HenHouse"}, {"position", {10, 0, 10}}, {"idFood", 0},
                                {"foodNeed", 3},      {"idProduct", 2},          {"count", 3}};
    // Replaces defaults key by key: {"count", 5} changes the count and leaves idFood at 0.
    placement.update(values);
    GameObject* go = Template(AnimalPenPrefab::kName, &AnimalPenPrefab::Build, placement).Instantiate();
    pen = go->GetComponent<AnimalController>();
    // A fixed seed before the first frame makes the pen's random choices the same on every run.
    pen->SeedRandom(7);
    Step();
    return pen;
}

void PenTest::BuildNavMesh() {
    GameObject* ground = GameObject::Create("Ground");
    auto* surface = ground->AddComponent<NavMeshSurface>();
    surface->groundSize = {60.f, 60.f};
    // A failed ASSERT returns from this function only; the calling test carries on without a mesh.
    ASSERT_TRUE(surface->BuildNavMesh());
}

void PenTest::RestartPen(int64_t secondsAway, nlohmann::json values) {
    Restart(secondsAway);
    Prepare();
    MakePen(std::move(values));
}

void PenTest::SetMission(int id) {
    PlayerPrefSave::SetIdMissionCurrent(id);
}

int PenTest::ActiveProduce() const {
    // Empty references are skipped, and produce under an inactive parent does not count even if it
    // is active itself.
    int n = 0;
    for (const Ref<GameObject>& p : pen->listProductHarvest)
        if (p.Get() && p->activeInHierarchy()) ++n;
    return n;
}

}  // namespace hm::test
