/*
 * Builds the shared world for the progression tests and gives them short calls to drive it. Tests
 * post events on the bus; the interface and the managers react and change the saved state, while a
 * recording backend, an event log and a log sink keep what came out. SetUp fills the tables and
 * wires every object inside one build scope, then runs a first frame. TearDown undoes the static
 * state, which would otherwise leak into the next test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcher.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/SCR_Pool.h"
#include "game/core/UIController.h"
#include "game/farm/SpecialCountdown.h"
#include "game/prefabs/ui/HudPrefab.h"
#include "game/prefabs/ui/MissionPrefab.h"
#include "game/presentation/LanguageManager.h"
#include "game/progression/UILevelUp.h"
#include "game/progression/UIMission.h"
#include "game/services/PlayfabManager.h"
#include "game/ui/UIMain.h"
#include "tests/support/TempStore.h"
#include "tests/support/WorldTest.h"

namespace hm::test {

// Logged in, and writing down what it is asked instead of sending it.
class RecordingBackend : public PlayfabManager {
public:
    // Calls in the order they came, as text: a level paying 50 gold and 3 gems leaves "+level",
    // "+coins 50", "+gems 3", so a test can check order and amounts in one comparison.
    std::vector<std::string> sent;
    bool IsLoggedIn() const override { return true; }
    void AddCoins(int amount) override { sent.push_back("+coins " + std::to_string(amount)); }
    void AddGems(int amount) override { sent.push_back("+gems " + std::to_string(amount)); }
    void AddLevel() override { sent.push_back("+level"); }
};

// The data manager with the tables only: the boot routine stays out of the tests' way.
class TablesOnly : public DataManager {
public:
    // With nothing loaded here, the tables hold just what FillTables and Configure put into them.
    void Start() override {}
};

// Writes down the bus events the progression posts, with the saved state each one saw.
class EventLog : public Component {
public:
    std::vector<int> levelUps;  // the saved level at each OnLevelUp
    std::vector<std::string> cameraTargets;
    int tutorialEnds = 0;

    void OnEnable() override {
        // Needs the dispatcher to exist already, which is why SetUp adds it before everything
        // else.
        auto* bus = Observer::EventDispatcher::Instance();
        bus->RegisterListener<EventID::OnLevelUp, &EventLog::LevelUp>(this);
        bus->RegisterListener<EventID::ViewCameraFollowName, &EventLog::Camera>(this);
        bus->RegisterListener<EventID::OnChangeTutorial, &EventLog::Tutorial>(this);
    }
    // Reads the save while the event is being handled, so a level posted before it was stored
    // would show up as the old number.
    void LevelUp() { levelUps.push_back(PlayerPrefSave::LevelCurrent()); }
    void Camera(const std::string& name) { cameraTargets.push_back(name); }
    void Tutorial() { ++tutorialEnds; }
};

// A world with the boot scene's managers, the progression's interface on a canvas, a farm with
// its game manager (the farmer, mission targets and the world marker), small tables and a
// scratch saved state. Every test gets a fresh one.
class ProgressionTest : public WorldTest {
protected:
    // Mission ids run from 0 to 8. The caption rows, the targets and the marker spots are made
    // with the same count and are looked up by that id.
    static constexpr int kMissions = 9;

    void SetUp() override {
        Screen::Set(540, 960);
        SpecialCountdown::boostActive = false;
        GameStateManager::ResetState();
        SCR_Pool::Flush();
        // Installed before the world is built, so that lines logged during the building are kept
        // too. The sink it replaces is remembered for TearDown.
        previousSink = Log::SetSink([this](LogLevel, const std::string& line) { logLines.push_back(line); });

        World::BuildScope build(*world);
        Add<Observer::EventDispatcher>(Observer::EventDispatcher::kObjectName);
        backend = Add<RecordingBackend>("PlayfabManager");
        controller = Add<UIController>("UIController");
        data = Add<TablesOnly>("DataManager");
        // The small tables go in first, so an override of Configure may edit single rows or
        // replace everything.
        FillTables(*data);
        Configure(*data);
        language = Add<LanguageManager>("LanguageManager");
        language->Language.data = {{0, "New field", "Ruộng mới"}, {1, "Cow barn", "Chuồng bò"},
                                   {2, "Bakery", "Lò bánh"},      {3, "Corn", "Ngô"},
                                   {4, "Carrot", "Cà rốt"},       {5, "Milk", "Sữa"}};
        // Mission captions follow the six rows above: mission i reads row 6 + i, the same id
        // FillTables gives it, so the two must change together.
        for (int i = 0; i < kMissions; ++i)
            language->Language.data.push_back({6 + i, "Mission " + std::to_string(i), "Nhiệm vụ"});
        events = Add<EventLog>("EventLog");

        GameObject* eye = GameObject::Create("Main Camera");
        eye->tag = "MainCamera";
        eye->transform()->SetPosition({0.f, 20.f, -20.f});
        eye->transform()->SetEulerAngles({45.f, 0.f, 0.f});
        camera = eye->AddComponent<Camera>();

        Canvas* canvas = UiFactory::CreateCanvas("Canvas");
        ui = AddProgressionInterface(canvas->transform(), controller);
        levelUp = AddLevelUpPopup(canvas->transform());

        manager = Add<GameManager>("GameManager");
        manager->player = GameObject::Create("Player")->transform();
        // Targets stand 3 apart: mission 4 aims at (12, 0, 30) with its marker spot at (12, 2,
        // 31). The position in each list is the mission id.
        for (int i = 0; i < kMissions; ++i) {
            Transform* aim = GameObject::Create("Target" + std::to_string(i))->transform();
            aim->SetPosition({float(i) * 3.f, 0.f, 30.f});
            manager->targetMissionLookat.emplace_back(aim);
            Transform* spot = GameObject::Create("Spot" + std::to_string(i))->transform();
            spot->SetPosition({float(i) * 3.f, 2.f, 31.f});
            manager->targetArrowLookat.emplace_back(spot);
        }
        marker = MissionPrefab::BuildMarker(Template(), nullptr);
        manager->objArrow = marker;
        // Closed only when the managers, the interface, the targets and the marker are all linked,
        // so nothing starts against a half-built scene.
        build.Close();
        PlayerPrefSave::SetIdLanguage(LanguageManager::kEnglish);
        Step();
    }

    // The world goes before the old sink comes back: the sink writes into this fixture, so lines
    // logged during destruction still have a place to land, and none can reach the fixture after
    // it is gone.
    void TearDown() override {
        SpecialCountdown::boostActive = false;
        GameStateManager::ResetState();
        SCR_Pool::Flush();
        world.reset();
        Log::SetSink(previousSink);
    }

    // A fixture's own changes to the tables, before anything starts.
    virtual void Configure(DataManager& /*tables*/) {}

    // Level k needs 100 experience up to level 3, 200 from then on; rewards from level 2.
    static void FillTables(DataManager& tables) {
        // The row index is the level reached: row 2 pays 50 gold and 3 gems, and row 3 pays 1500
        // gold and no gems. Icons and caption ids pair up by position, so 1F404 goes with language
        // row 1.
        tables.dataLevelUp = {
            {100.f, 0, 0, {}, {}, ""},
            {100.f, 0, 0, {}, {}, ""},
            {100.f, 50, 3, {"1F331"}, {0}, "OderHouse"},
            {200.f, 1500, 0, {"1F404", "1F3ED"}, {1, 2}, ""},
        };
        auto product = [](const char* icon, int idLanguage, int level) {
            ItemProduct p;
            p.icon = icon;
            p.idLanguage = idLanguage;
            p.levelUnlock = level;
            return p;
        };
        // The last number is the unlocking level: one product arrives at level 1, one at level 2
        // and two at level 3.
        tables.dataProduct.listProduct = {product("1F33E", 3, 1), product("1F33D", 3, 2),
                                          product("1F955", 4, 3), product("1F95B", 5, 3)};
        tables.dataMission.listMission.clear();
        for (int i = 0; i < kMissions; ++i) {
            Mission m;
            m.name = "Mission " + std::to_string(i);
            m.idLanguage = 6 + i;
            // Only mission 0 takes several steps, which leaves room to look at partial progress;
            // the others complete on their first message.
            m.CountNeed = i == 0 ? 3 : 1;
            m.icon = "1F331";
            m.reward = float(10 * (i + 1));
            tables.dataMission.listMission.push_back(m);
        }
    }

    template <class T>
    T* Add(const std::string& name) {
        return GameObject::Create(name)->AddComponent<T>();
    }

    // Listeners run inside the post, so tests can read the outcome without taking a step first.
    void PostExp(float gain) { Observer::EventDispatcher::Instance()->PostEvent<EventID::OnChangeExp>(gain); }
    void PostMission(int id) {
        Observer::EventDispatcher::Instance()->PostEvent<EventID::OnUpdateMission>(MessageMission{id, 1});
    }
    void EndLoading() { Observer::EventDispatcher::Instance()->PostEvent<EventID::OnAnimationEndLoading>(); }

    // Compares whole lines; a fragment of a message does not match.
    bool Logged(const std::string& line) const {
        for (const std::string& l : logLines)
            if (l == line) return true;
        return false;
    }

    TempStore store;
    Log::Sink previousSink;
    std::vector<std::string> logLines;
    // These pointers refer to objects living in the world and dangle once TearDown has reset it.
    RecordingBackend* backend = nullptr;
    UIController* controller = nullptr;
    TablesOnly* data = nullptr;
    LanguageManager* language = nullptr;
    EventLog* events = nullptr;
    Camera* camera = nullptr;
    ProgressionInterface ui;
    UILevelUp* levelUp = nullptr;
    GameManager* manager = nullptr;
    GameObject* marker = nullptr;
};

}  // namespace hm::test
