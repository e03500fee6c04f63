/*
 * Gives each farm test its own saved-state store, a held wall clock, a log capture and a small
 * World, and records what travels over the event bus. The constructor opens a scratch folder and
 * MakeManagers fills the World; Restart ends that World, reopens the same folder at a shifted time
 * and fills a new one. The recorder listens between OnEnable and OnDisable, and bus points into
 * the current World, so pointers taken before a restart must not be used after it. The clock and
 * log sink are process-wide, so the destructor puts them back.
 */
#include "tests/game/farm/FarmFixture.h"

#include <unistd.h>

#include <cctype>
#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/WallClock.h"
#include "game/core/CurrencyManager.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/SceneController.h"
#include "game/core/UIController.h"

namespace hm::test {

namespace fs = std::filesystem;
using Observer::EventDispatcherExtension;

// Removal names the same event and handler pair, so a line added here needs its twin in OnDisable;
// otherwise the dispatcher would keep a listener for a component that is gone.
void BusRecorder::OnEnable() {
    EventDispatcherExtension::RegisterListener<EventID::OnShowUIAction, &BusRecorder::OnShowUIAction>(this);
    EventDispatcherExtension::RegisterListener<EventID::OnChangeAnimPlayer, &BusRecorder::OnChangeAnimPlayer>(
        this);
    EventDispatcherExtension::RegisterListener<EventID::OnUpdateMission, &BusRecorder::OnUpdateMission>(this);
    EventDispatcherExtension::RegisterListener<EventID::OnChangeExp, &BusRecorder::OnChangeExp>(this);
    EventDispatcherExtension::RegisterListener<EventID::OnChangeProduct, &BusRecorder::OnChangeProduct>(this);
    EventDispatcherExtension::RegisterListener<EventID::OnChangeGem, &BusRecorder::OnChangeGem>(this);
}

void BusRecorder::OnDisable() {
    EventDispatcherExtension::RemoveListener<EventID::OnShowUIAction, &BusRecorder::OnShowUIAction>(this);
    EventDispatcherExtension::RemoveListener<EventID::OnChangeAnimPlayer, &BusRecorder::OnChangeAnimPlayer>(
        this);
    EventDispatcherExtension::RemoveListener<EventID::OnUpdateMission, &BusRecorder::OnUpdateMission>(this);
    EventDispatcherExtension::RemoveListener<EventID::OnChangeExp, &BusRecorder::OnChangeExp>(this);
    EventDispatcherExtension::RemoveListener<EventID::OnChangeProduct, &BusRecorder::OnChangeProduct>(this);
    EventDispatcherExtension::RemoveListener<EventID::OnChangeGem, &BusRecorder::OnChangeGem>(this);
}

void BusRecorder::Clear() {
    actions.clear();
    anims.clear();
    missions.clear();
    exps.clear();
    productChanges = 0;
    gemChanges = 0;
}

// Searches from the newest message back and skips hide messages, so a button still counts after
// the panel closed. The pointer leads into actions: the next recorded action or Clear can
// invalidate it.
const MessageUIAction* BusRecorder::Last(AllActionPlayer kind) const {
    for (auto it = actions.rbegin(); it != actions.rend(); ++it)
        if (it->isShow && it->actionPlayer == kind) return &*it;
    return nullptr;
}

// Adds up the counts, not the messages: two messages for one id with counts 1 and 2 give 3.
int BusRecorder::MissionCount(int id) const {
    int n = 0;
    for (const MessageMission& m : missions)
        if (m.id == id) n += m.count;
    return n;
}

FarmTest::FarmTest() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // The name becomes a single folder name, so a slash, as in parameterized test names, must not
    // split it.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    dir_ = fs::temp_directory_path() / ("hm_farm_" + std::to_string(::getpid()) + "_" + name);
    // Process ids are reused, so a folder left by an aborted run could otherwise supply old saves.
    fs::remove_all(dir_);
    store_ = KeyValueStore::Open(dir_);
    WallClock::SetOffsetSeconds(0);
    // A farm test's time away is what it says, however slowly the machine runs it.
    WallClock::Hold(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    previousSink_ = Log::SetSink([this](LogLevel level, const std::string& m) {
        if (level != LogLevel::Info) logged.push_back(m);
    });
    MakeManagers();
}

FarmTest::~FarmTest() {
    // The World goes first, while the store and log sink its objects may use still exist.
    world.reset();
    Log::SetSink(previousSink_);
    WallClock::SetOffsetSeconds(0);
    WallClock::Hold(std::nullopt);
    store_.reset();
    fs::remove_all(dir_);
}

void FarmTest::MakeManagers() {
    // The farm's objects stand for a loaded farm scene: quitting records the moment of leaving.
    world->RegisterScene(SceneController::kFarmScene, "Farm", [](Scene&) {});
    world->LoadSceneAsync(SceneController::kFarmScene);
    GameObject::Create("UIController")->AddComponent<UIController>();
    DataManager* data = GameObject::Create("DataManager")->AddComponent<DataManager>();
    // The tables only: the boot sequence would take the game to the farm scene.
    data->SetEnabled(false);
    auto product = [](const char* name, const char* icon, float exp, float seconds, const char* mesh,
                      uint32_t color) {
        ItemProduct p;
        p.name = name;
        p.icon = icon;
        p.exp = exp;
        p.timeProduce = seconds;
        p.mesh = mesh;
        p.mat_product = color;
        return p;
    };
    // The position in this list is the product id that tests pass as idProduct.
    data->dataProduct.listProduct = {product("Wheat", "1F33E", 2.f, kWheatSeconds, "cylinder", 0xE8C15A),
                                     product("Carrot", "1F955", 4.f, kShortSeconds, "cone", 0xED7D31),
                                     product("Tomato", "1F345", 5.f, 30.f, "sphere", 0xE74C3C)};
    bus = GameObject::Create("BusRecorder")->AddComponent<BusRecorder>();
}

void FarmTest::Restart(int64_t secondsAway) {
    // The moment of leaving has to be saved while the World and the store are still open.
    world->ApplicationQuit();
    world.reset();
    store_.reset();
    store_ = KeyValueStore::Open(dir_);
    // Exactly secondsAway since the saved moment, even when the real clock ticked meanwhile.
    WallClock::SetOffsetSeconds(WallClock::OffsetSeconds() + secondsAway -
                                CurrencyManager::Offline(PlayerPrefSave::TimeExit()));
    world = std::make_unique<World>();
    MakeManagers();
}

}  // namespace hm::test
