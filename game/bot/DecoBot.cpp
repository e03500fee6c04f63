#include "game/bot/DecoBot.h"

#include <cstdio>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/bot/TutorialBot.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/SceneController.h"
#include "game/deco/ItemUIDeco.h"
#include "game/deco/UIDecoController.h"
#include "game/farm/MainHouse.h"
#include "game/presentation/HouseAdNetwork.h"
#include "game/services/AdManager.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UILoading.h"

namespace hm {

using DecoHouse::ItemUIDeco;
using DecoHouse::UIDecoController;

namespace {

constexpr float kTapSeconds = 0.3f;
// Closer than this the farmer stands on the house's door circle.
constexpr float kDoorReach = 0.5f;

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

bool Usable(const Button* button) {
    return button && button->gameObject()->activeInHierarchy() && button->IsInteractable();
}

Button* Find(const Component* panel, const std::string& path) {
    Transform* t = panel ? panel->transform()->Find(path) : nullptr;
    return t ? t->GetComponent<Button>() : nullptr;
}

Button* ButtonOf(const Ref<GameObject>& object) {
    return object ? object->GetComponent<Button>() : nullptr;
}

bool Loaded(int index) {
    const Scene* s = World::Current().GetSceneByBuildIndex(index);
    return s && s->isLoaded();
}

MainHouse* House() {
    for (Scene* scene : World::Current().LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            if (MainHouse* house = root->GetComponentInChildren<MainHouse>()) return house;
    return nullptr;
}

bool LoadingShown() {
    for (Scene* scene : World::Current().LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            if (const UILoading* loading = root->GetComponentInChildren<UILoading>())
                return loading->popup && loading->popup->IsShown();
    return false;
}

std::string Amount(double gems) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", gems);
    return text;
}

}  // namespace

DecoBot::DecoBot(std::ostream& out, std::function<void()> onFinish)
    : out_(out),
      onFinish_(std::move(onFinish)),
      tutorial_(std::make_unique<TutorialBot>(out, [this] { tutorialCode_ = tutorial_->exitCode(); })) {}

DecoBot::~DecoBot() = default;

std::string DecoBot::step() const {
    static const char* const kNames[] = {
        "the tutorial",    "walking into the main house", "opening the item list", "choosing the room",
        "buying the item", "claiming the idle gems",      "going back to the farm"};
    return kNames[int(step_)];
}

void DecoBot::EndFrame() {
    if (finished()) return;
    if (step_ == Step::Tutorial) {
        if (!tutorialCode_) return tutorial_->EndFrame();
        if (*tutorialCode_ != 0) return Finish(*tutorialCode_, "the tutorial could not be played through");
        Next(Step::WalkIn);
    }
    if (!finger_.busy()) Decide();
    finger_.Flush();
}

void DecoBot::Next(Step step) {
    step_ = step;
    stepStartedAt_ = Time::time();
}

void DecoBot::Finish(int code, const std::string& why) {
    finger_.Release();
    while (finger_.Flush()) {
    }
    out_ << "bot: " << why << std::endl;
    exitCode_ = code;
    if (onFinish_) onFinish_();
}

bool DecoBot::PickItem() {
    const DataManager* data = DataManager::instance.Get();
    if (!data) return false;
    const double gems = PlayerPrefSave::Gem();
    const int level = PlayerPrefSave::LevelCurrent();
    room_ = item_ = -1;
    float best = 0.f;
    const auto& rooms = data->DataDeco.listItemDeco;
    for (size_t r = 0; r < rooms.size(); ++r)
        for (size_t n = 0; n < rooms[r].listDeco.size(); ++n) {
            const ItemDeco& item = rooms[r].listDeco[n];
            if (item.typeUnlock != TypeUnlockDecoRoom::Gem || PlayerPrefSave::CheckOwnDeco(int(r), int(n)) ||
                item.price > gems || item.levelUnlock > level)
                continue;
            if (room_ < 0 || item.price < best) {
                room_ = int(r);
                item_ = int(n);
                best = item.price;
            }
        }
    return room_ >= 0;
}

void DecoBot::Decide() {
    const float now = Time::time();
    if (now - stepStartedAt_ > kStepSeconds) return Finish(kStuckExitCode, "stuck at " + step());
    if (const AdManager* ads = AdManager::Instance.Get()) {
        // An interstitial may come up on the way: it is closed as soon as it lets itself be.
        auto* house = dynamic_cast<HouseAdNetwork*>(ads->network.Get());
        if (house && house->showing() != HouseAdNetwork::Format::Nothing) {
            finger_.Release();
            if (Button* close = house->btnClose.Get(); house->CanClose() && Usable(close)) TapButton(close);
            stepStartedAt_ = now;
            return;
        }
    }
    if (now < calmUntil_) return;

    UIDecoController* screen = UIDecoController::instance.Get();
    switch (step_) {
        case Step::Tutorial:
            return;
        case Step::WalkIn: {
            if (GameStateManager::CurrentState() == GameState::SceneDecorRoom) {
                finger_.Release();
                return Next(Step::OpenList);
            }
            const MainHouse* house = House();
            const GameManager* manager = GameManager::instance.Get();
            const Transform* farmer = manager ? manager->player.Get() : nullptr;
            if (!house || !farmer) return;  // the farm is still loading
            WalkTo(house->DoorPoint());
            return;
        }
        case Step::OpenList: {
            if (!screen || !Loaded(SceneController::kDecorRoomScene)) return;
            if (screen->isOpening) return Next(Step::ChooseRoom);
            // Taps reach the toggle only once the loading screen has gone.
            TapButton(Find(screen, "Tabs/Toggle"));
            return;
        }
        case Step::ChooseRoom: {
            if (room_ < 0 && !PickItem()) {
                return Finish(kStuckExitCode, "no item it can afford: " + Amount(PlayerPrefSave::Gem()) +
                                                  " gems at level " +
                                                  std::to_string(PlayerPrefSave::LevelCurrent()));
            }
            if (screen && screen->roomShown() == room_) return Next(Step::Buy);
            TapButton(Find(screen, "Tabs/Tab" + std::to_string(room_)));
            return;
        }
        case Step::Buy: {
            if (PlayerPrefSave::CheckOwnDeco(room_, item_)) {
                const ItemRoom& room = DataManager::instance->DataDeco.listItemDeco[size_t(room_)];
                const ItemDeco& item = room.listDeco[size_t(item_)];
                out_ << "bought: " << item.name << " for the " << room.name << ", "
                     << Amount(gemsBefore_ - PlayerPrefSave::Gem()) << " gems" << std::endl;
                if (PlayerPrefSave::GetDecoCurrent(room_) != item_)
                    return Finish(kStuckExitCode, "the item bought is not the one shown in its room");
                out_ << "selected: " << item.name << " stands in the " << room.name << std::endl;
                return Next(Step::Claim);
            }
            for (const Ref<ItemUIDeco>& entry : screen ? screen->entries() : std::vector<Ref<ItemUIDeco>>{})
                if (entry && entry->gameObject()->activeInHierarchy() && entry->idDeco == room_ &&
                    entry->number == item_) {
                    gemsBefore_ = PlayerPrefSave::Gem();
                    TapButton(ButtonOf(entry->btnBuy));
                }
            return;
        }
        case Step::Claim: {
            if (!screen) return;
            if (claimTapped_) {
                // The claim restarts the income window from the moment it was pressed.
                if (PlayerPrefSave::TimeTotalIdleDeco() == idleBefore_) return;
                out_ << "claimed: " << Amount(PlayerPrefSave::Gem() - gemsBefore_) << " idle gems"
                     << std::endl;
                return Next(Step::Back);
            }
            gemsBefore_ = PlayerPrefSave::Gem();
            idleBefore_ = PlayerPrefSave::TimeTotalIdleDeco();
            claimTapped_ = TapButton(Find(screen, "Income/Claim"));
            return;
        }
        case Step::Back: {
            if (GameStateManager::CurrentState() == GameState::SceneFarm &&
                Loaded(SceneController::kFarmScene) && GameManager::instance && !LoadingShown())
                return Finish(0, "back on the farm");
            if (GameStateManager::CurrentState() == GameState::SceneDecorRoom)
                TapButton(Find(screen, "Back"));
            return;
        }
    }
}

bool DecoBot::TapButton(Button* button) {
    if (!Usable(button)) return false;
    const auto* rect = dynamic_cast<const RectTransform*>(button->transform());
    const EventSystem* events = EventSystem::current();
    if (!rect || !events) return false;
    const auto corners = rect->GetWorldCorners();
    const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
    // Only what a finger can reach: the button must be the topmost thing at that point.
    bool onButton = false;
    for (const GameObject* o = events->Raycast(centre).object; o && !onButton; o = o->parentObject())
        onButton = o == button->gameObject();
    if (!onButton) return false;
    finger_.Tap(centre);
    calmUntil_ = Time::time() + kTapSeconds;
    return true;
}

void DecoBot::WalkTo(const glm::vec3& point) {
    const GameManager* manager = GameManager::instance.Get();
    const Transform* farmer = manager ? manager->player.Get() : nullptr;
    const EventSystem* events = EventSystem::current();
    if (!farmer) return finger_.Release();
    if (glm::length(Flat(point) - Flat(farmer->position())) < kDoorReach) return finger_.Release();
    // Round what stands between the farmer and the door: towards the walkable path's next corner.
    glm::vec3 aim = point;
    std::vector<glm::vec3> corners;
    if (NavMesh::IsBuilt() && NavMesh::CalculatePath(farmer->position(), point, corners))
        for (const glm::vec3& corner : corners)
            if (glm::length(Flat(corner) - Flat(farmer->position())) >= kDoorReach) {
                aim = corner;
                break;
            }
    const glm::vec2 way = Flat(aim) - Flat(farmer->position());
    const glm::vec2 screen(float(Screen::width()), float(Screen::height()));
    for (const glm::vec2 at : {glm::vec2(0.5f, 0.3f), glm::vec2(0.5f, 0.45f), glm::vec2(0.3f, 0.4f)}) {
        const glm::vec2 origin = at * screen;
        if (events && events->IsPointerOverUI(origin)) continue;
        // Screen right is world +x and screen up world +z, as the joystick reads them.
        return finger_.Steer(origin, glm::normalize(way));
    }
    finger_.Release();
}

}  // namespace hm
