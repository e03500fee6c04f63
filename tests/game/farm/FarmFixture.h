#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/MessageMission.h"
#include "game/core/MessageUIAction.h"
#include "game/core/StatusPlayer.h"
#include "tests/support/WorldTest.h"

namespace hm::test {

// Everything a farm object hears of or says to the rest of the game, in order.
class BusRecorder : public Component {
public:
    std::vector<MessageUIAction> actions;
    std::vector<StatusPlayer> anims;
    std::vector<MessageMission> missions;
    std::vector<float> exps;
    int productChanges = 0;
    int gemChanges = 0;

    void OnEnable() override;
    void OnDisable() override;

    void OnShowUIAction(const MessageUIAction& m) { actions.push_back(m); }
    void OnChangeAnimPlayer(StatusPlayer s) { anims.push_back(s); }
    void OnUpdateMission(const MessageMission& m) { missions.push_back(m); }
    void OnChangeExp(float e) { exps.push_back(e); }
    void OnChangeProduct() { ++productChanges; }
    void OnChangeGem() { ++gemChanges; }

    void Clear();
    // The last shown button of this kind, or null.
    const MessageUIAction* Last(AllActionPlayer kind) const;
    int MissionCount(int id) const;
};

// A farm of a fresh World per test: a saved-state store in a scratch data folder, the wall clock
// shifted by the test, the bus, the currency controller and the data manager with a product table
// of known times (0: 300 s, 1: 100 s, 2: 30 s).
class FarmTest : public WorldTest {
protected:
    static constexpr float kWheatSeconds = 300.f;
    static constexpr float kShortSeconds = 100.f;

    FarmTest();
    ~FarmTest() override;

    KeyValueStore& store() { return *store_; }
    // Builds the managers of the boot scene in the current World.
    void MakeManagers();
    // Leaves the game: saves the moment of leaving, ends the World, closes the store. Then
    // secondsAway later (by the wall clock) starts a fresh World on the reopened store.
    void Restart(int64_t secondsAway);

    // Warnings and errors logged since the test began.
    std::vector<std::string> logged;
    BusRecorder* bus = nullptr;

private:
    std::filesystem::path dir_;
    std::unique_ptr<KeyValueStore> store_;
    Log::Sink previousSink_;
};

}  // namespace hm::test
