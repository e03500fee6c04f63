#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "game/bot/BotHands.h"

namespace hm {

class BaseUI;
class Button;
class FieldController;
class GameObject;
class MachineController;
class PlayerController;
class Transform;
class UIAction;
class UIMachine;
class UnlockItem;

// Plays the mission chain the way a player would, through the screen only: it looks where the
// current mission points, walks the farmer there by dragging the joystick, taps the action
// panel's free buttons (never gems or advertisements), walks over the cells of the field it
// works, closes the popups that stop the farmer, and waits while a crop grows. A locked plot in
// its way it buys by standing on it while the gold runs; what the plot revealed it works next.
// At a machine it starts a recipe it has the goods for and collects what is done, through the
// machine panel, stepping out of the zone and back in when the panel is not open. When a mission
// sells goods the storage lacks (the first order, the tutorial customer's request), it first goes
// to make them, as a player would. It stops when it stands at the mission's target and nothing
// more happens there.
//
// Each completed mission is printed on its own line with the game time it took. The run ends
// (onFinish) with exit code 0 once the goal mission is done, and kStuckExitCode, naming the
// mission, when the bot can do nothing more before that (stuck, idle or out of time).
class TutorialBot : public WorldSystem {
public:
    // The bots that --bot knows.
    static bool Known(const std::string& name) { return name == "tutorial"; }

    static constexpr int kStuckExitCode = 3;

    // Closer than this (world units, along the ground) the farmer stands at a target that has no
    // zone of its own.
    static constexpr float kArriveDistance = 2.f;
    // Closer than this to a plot's middle the farmer stands well on its pad.
    static constexpr float kOnPlotDistance = 0.4f;
    // A machine's zone is shallow: the farmer walks to within this of its middle.
    static constexpr float kInZoneDistance = 0.6f;
    // Stepping out of a machine's zone goes this far from its middle.
    static constexpr float kStepOutDistance = 2.5f;
    // At a machine whose panel has stayed shut this long, the farmer steps out and back in.
    static constexpr float kReopenSeconds = 2.f;
    static constexpr int kReopenTries = 3;
    // The missions that sell goods, and how many steps down (eggs from wheat, …) the bot looks
    // for what makes them.
    static constexpr int kMissionOrder = 6;
    static constexpr int kMissionCustomer = 7;
    static constexpr int kSupplyDepth = 2;
    // The main house's door circle is this close.
    static constexpr float kDoorDistance = 0.5f;
    // Standing at the target this long with nothing to do ends the run.
    static constexpr float kIdleSeconds = 3.f;
    // Walking this long without getting 0.5 closer is being stuck.
    static constexpr float kStuckSeconds = 8.f;
    // The whole run, in game time.
    static constexpr float kMaxSeconds = 900.f;

    // goalMission: the last mission the bot must complete (the whole tutorial by default).
    static constexpr int kWholeTutorial = 8;  // the last mission of the chain
    TutorialBot(std::ostream& out, std::function<void()> onFinish, int goalMission = kWholeTutorial);

    bool finished() const { return exitCode_.has_value(); }
    // Until the bot has finished, the run has not reached its goal: kStuckExitCode.
    int exitCode() const { return exitCode_.value_or(kStuckExitCode); }
    // The mission the bot was at (the current one while it plays).
    int mission() const { return mission_; }

    void EndFrame() override;

private:
    bool Ready();
    void Decide();
    void Finish(int code, const std::string& why);
    // Standing at the target with nothing to do: stuck after kIdleSeconds.
    void Idle(const Transform& target);
    void ReportMissions();

    // What the screen shows.
    Transform* Target() const;
    PlayerController* FarmerControl() const;
    FieldController* FieldOf(Transform* target) const;
    // The plot the mission points at, while it is still locked.
    UnlockItem* LockedPlot(Transform* target) const;
    // What to work at the target: a bought plot's revealed object, else the target itself.
    Transform* Working(Transform* target) const;
    MachineController* MachineOf(Transform* target) const;
    // Where to make goods the current mission sells and the storage lacks; null when it has them.
    Transform* Supply();
    // The farm object that makes count units of product (or, when that needs goods the storage
    // lacks, the one that makes those), and which product it makes there; null when the storage
    // has them or nothing on the farm makes them.
    Transform* Supplier(int product, int count, int depth, int& making) const;
    bool AtTarget(Transform* target) const;
    // Where the farmer goes to work the target.
    glm::vec3 Goal(Transform* target) const;
    UIAction* ActionPanel();
    UIMachine* MachinePanel();
    // The machine panel's popup while it shows machine.
    BaseUI* MachinePopupFor(const MachineController* machine);
    Button* FreeActionButton();
    // Missions 6 and 7: the deliver button of a complete order on the open board, or the sell
    // button of the open customer panel when the stock covers the request (BotHands').
    Button* ServeButton() const;
    Button* OrderDeliverButton() const;
    // How close the farmer must come: into the zone of a building or of a waiting customer.
    float ArriveDistance(Transform* target) const;

    bool WorkCells(FieldController& field);
    // True while the plot takes gold; stuck when it takes none for kIdleSeconds.
    void StandOnPlot(UnlockItem& plot);
    // Taps the panel's Collect, or a Produce whose goods are in storage while the mission asks
    // for a start or for its output; true also while a recipe runs or waits.
    bool WorkMachine(UIMachine& panel);
    bool Affordable(const MachineController& machine, int recipe) const;
    void StepOutOf(const MachineController& machine);

    std::ostream& out_;
    std::function<void()> onFinish_;
    int goalMission_;
    std::optional<int> exitCode_;
    BotHands hands_;
    Ref<UIAction> actionPanel_;

    bool playing_ = false;
    float startedAt_ = 0.f;
    float missionStartedAt_ = 0.f;
    int mission_ = 0;
    float idleSince_ = -1.f;
    float closest_ = 0.f;
    float closestAt_ = 0.f;
    Ref<Transform> walkingTo_;
    Ref<UIMachine> machinePanel_;
    float paidPrice_ = -1.f;    // the plot's price left when the bot last looked
    bool steppingOut_ = false;  // leaving a machine's zone to walk back in
    int reopenTries_ = 0;
    int supplying_ = -1;  // the product the bot is making for the mission, or -1
};

}  // namespace hm
