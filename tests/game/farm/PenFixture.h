#pragma once

#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "game/core/MessageBuyMoreProduct.h"
#include "game/farm/AnimalController.h"
#include "tests/game/farm/FieldFixture.h"

namespace hm::test {

// Buy-more requests and mission updates with the game time they came at.
class PenRecorder : public Component {
public:
    std::vector<MessageBuyMoreProduct> buyMore;
    std::vector<float> missionTimes;  // of mission 3 updates

    void OnEnable() override;
    void OnDisable() override;
    void OnBuyMoreProduct(const MessageBuyMoreProduct& m) { buyMore.push_back(m); }
    void OnUpdateMission(const MessageMission& m);
};

// A pen at (10, 0, 10), 7 × 7 inside its fence: its zone begins at z = 4.7 and the fence stands
// at z = 6.5. It eats product 0 (3 units) and yields product 2 (30 s, Quantity 4), or what
// the test places. The farmer of FieldTest starts at (9.3, 0, 0).
class PenTest : public FieldTest {
protected:
    static constexpr int kYieldQuantity = 4;

    PenTest();
    AnimalController* MakePen(nlohmann::json values = nlohmann::json::object());
    glm::vec3 PenEntrance() const { return {10.f, 0.f, 5.6f}; }
    void EnterPen() { WalkTo(PenEntrance()); }
    void LeavePen() { WalkTo({10.f, 0.f, 0.f}); }
    // Builds the navigation mesh over a 60 × 60 ground around what stands in the scene.
    void BuildNavMesh();
    void RestartPen(int64_t secondsAway, nlohmann::json values = nlohmann::json::object());
    void SetMission(int id);
    int ActiveProduce() const;

    AnimalController* pen = nullptr;
    PenRecorder* penBus = nullptr;

private:
    void Prepare();
};

}  // namespace hm::test
