/*
 * Runs a sequence of steps from EndFrame. The tutorial's bot has the frames to itself until it
 * reports an exit code; after that Decide handles the current step whenever the finger's queue is
 * empty, and one queued event is sent per frame. The later steps read the game's own state to
 * learn whether they are done, and otherwise act and look again on a later frame. Next moves on
 * and restarts the step's clock, while Finish ends the run. room_ and item_ carry the choice from
 * ChooseRoom into Buy, and gemsBefore_ holds the balance the printed amounts are measured from.
 */
#include "game/bot/DecoBot.h"

#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/bot/TutorialBot.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/SceneController.h"
#include "game/deco/ItemUIDeco.h"
#include "game/deco/UIDecoController.h"
#include "game/farm/MainHouse.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UILoading.h"

namespace hm {

using DecoHouse::ItemUIDeco;
using DecoHouse::UIDecoController;

namespace {

// Closer than this the farmer stands on the house's door circle.
constexpr float kDoorReach = 0.5f;

Button* ButtonOf(const Ref<GameObject>& object) {
    return object ? object->GetComponent<Button>() : nullptr;
}

bool Loaded(int index) {
    const Scene* s = World::Current().GetSceneByBuildIndex(index);
    return s && s->isLoaded();
}

bool LoadingShown() {
    const UILoading* loading = BotHands::FirstInLoadedScenes<UILoading>();
    return loading && loading->popup && loading->popup->IsShown();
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
    // Indexed by the value of Step, so the order must match the enum: Step::Buy is 4 and gives
    // "buying the item". A step added there needs its name at the same place here.
    static const char* const kNames[] = {
        "the tutorial",    "walking into the main house", "opening the item list", "choosing the room",
        "buying the item", "claiming the idle gems",      "going back to the farm"};
    return kNames[int(step_)];
}

void DecoBot::EndFrame() {
    if (finished()) return;
    if (step_ == Step::Tutorial) {
        // The callback only stores the code, so the result is acted on in the next frame, not in
        // the middle of the tutorial bot's own call.
        if (!tutorialCode_) return tutorial_->EndFrame();
        if (*tutorialCode_ != 0) return Finish(*tutorialCode_, "the tutorial could not be played through");
        // There is no return here: the first decision about the walk is made in this same frame.
        Next(Step::WalkIn);
    }
    if (!hands_.busy()) Decide();
    hands_.Flush();
}

void DecoBot::Next(Step step) {
    step_ = step;
    stepStartedAt_ = Time::time();
}

void DecoBot::Finish(int code, const std::string& why) {
    // Once exitCode_ is set, EndFrame returns at once and would not send what is still queued, so
    // the finger is lifted and emptied first.
    hands_.Drain();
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
            // The strict comparison keeps the earlier item on equal prices. With 25 gems and
            // prices 30, 20 and 20, the 30 is skipped above and the first 20 is chosen.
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
    // Checked before anything else, so a step that only waits, for a scene or a button, also ends
    // here: one begun at 100 s is stuck once the clock passes 140 s.
    if (now - stepStartedAt_ > kStepSeconds) return Finish(kStuckExitCode, "stuck at " + step());
    // An interstitial may come up on the way: it is closed as soon as it lets itself be.
    if (hands_.WatchAdvertisement()) {
        // Time spent on an advertisement is not held against the step, which gets its full
        // allowance again afterwards.
        stepStartedAt_ = now;
        return;
    }
    if (!hands_.Calm(now)) return;

    UIDecoController* screen = UIDecoController::instance.Get();
    switch (step_) {
        case Step::Tutorial:
            return;
        case Step::WalkIn: {
            // Entering is recognised by the game's state, not by distance. On reaching the door
            // circle WalkRound lifts the finger, and this step waits there for the state to
            // change.
            if (GameStateManager::CurrentState() == GameState::SceneDecorRoom) {
                hands_.Release();
                return Next(Step::OpenList);
            }
            const MainHouse* house = BotHands::FirstInLoadedScenes<MainHouse>();
            if (!house || !BotHands::Farmer()) return;  // the farm is still loading
            hands_.WalkRound(house->DoorPoint(), kDoorReach);
            return;
        }
        case Step::OpenList: {
            if (!screen || !Loaded(SceneController::kDecorRoomScene)) return;
            if (screen->isOpening) return Next(Step::ChooseRoom);
            // Taps reach the toggle only once the loading screen has gone.
            hands_.Tap(BotHands::Find(screen, "Tabs/Toggle"));
            return;
        }
        case Step::ChooseRoom: {
            // Chosen only while room_ is unset, so the item stays the same while the bot taps its
            // way to the right tab.
            if (room_ < 0 && !PickItem()) {
                return Finish(kStuckExitCode, "no item it can afford: " + Amount(PlayerPrefSave::Gem()) +
                                                  " gems at level " +
                                                  std::to_string(PlayerPrefSave::LevelCurrent()));
            }
            if (screen && screen->roomShown() == room_) return Next(Step::Buy);
            // Tabs are named by room index, so room 2 is looked for at "Tabs/Tab2".
            hands_.Tap(BotHands::Find(screen, ("Tabs/Tab" + std::to_string(room_)).c_str()));
            return;
        }
        case Step::Buy: {
            // Ownership is tested before the button is looked for, so a purchase that has gone
            // through is reported and not tapped again.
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
            // Without a screen an empty list takes its place, and the step simply tries again
            // later.
            for (const Ref<ItemUIDeco>& entry : screen ? screen->entries() : std::vector<Ref<ItemUIDeco>>{})
                if (entry && entry->gameObject()->activeInHierarchy() && entry->idDeco == room_ &&
                    entry->number == item_) {
                    // Read again before each attempt, so the price printed is the drop since the
                    // latest one.
                    gemsBefore_ = PlayerPrefSave::Gem();
                    hands_.Tap(ButtonOf(entry->btnBuy));
                }
            return;
        }
        case Step::Claim: {
            if (!screen) return;
            // Once the tap is queued it is not repeated; if the claim never shows in the saved
            // start time, the step's time limit ends the run.
            if (claimTapped_) {
                // The claim restarts the income window from the moment it was pressed: its start
                // moves, or stays when the window had begun within that same second.
                const std::string start = PlayerPrefSave::TimeTotalIdleDeco();
                if (start == idleBefore_ && start != PlayerPrefSave::CurrentDateTimeText()) return;
                out_ << "claimed: " << Amount(PlayerPrefSave::Gem() - gemsBefore_) << " idle gems"
                     << std::endl;
                return Next(Step::Back);
            }
            // Both values must be read before the tap, since the claim changes them. They are
            // refreshed on each try until the button can be reached.
            gemsBefore_ = PlayerPrefSave::Gem();
            idleBefore_ = PlayerPrefSave::TimeTotalIdleDeco();
            claimTapped_ = hands_.Tap(BotHands::Find(screen, "Income/Claim"));
            return;
        }
        case Step::Back: {
            // The state alone is not enough: the farm scene must be loaded, its manager present
            // and the loading screen gone before the run counts as finished.
            if (GameStateManager::CurrentState() == GameState::SceneFarm &&
                Loaded(SceneController::kFarmScene) && GameManager::instance && !LoadingShown())
                return Finish(0, "back on the farm");
            // Taps only while the rooms are showing; during the change of scene it does nothing
            // and the step waits.
            hands_.LeaveRooms();
            return;
        }
    }
}

}  // namespace hm
