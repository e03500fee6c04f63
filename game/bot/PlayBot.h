#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "game/bot/BotHands.h"
#include "game/bot/PlayChoice.h"

namespace hm {

class AnimalController;
class Button;
class Component;
class CustomerController;
class FieldController;
class FortuneWheelManager;
class MachineController;
class OderHouse;
class TreeController;
class TutorialBot;
class UIMachine;
class UIOder;
class UIStorageHouse;
class UnlockItem;

// Plays the farm as a steady player would, through the screen only, once the tutorial is done
// (it plays the tutorial first when the save is not past it): harvests and sows the fields, picks
// the ripe trees, feeds the pens from storage and collects their yield, collects the machines'
// output and starts the recipe that pays most, hands in the orders the stock covers, serves the
// waiting customers it has the goods for (and refuses those asking what the farm does not make), buys the
// plots its gold pays off, takes the wheel's free spin and sells from storage what piles up past
// the farm's needs. It never pays gems or watches an advertisement of its own choosing; with
// nothing to do it waits, and the time it waits is counted.
//
// While the tutorial runs, the tutorial bot plays it; where that bot cannot go on (a mission the
// farm cannot offer yet), this bot plays the farm as it is and hands back to the tutorial bot once
// the mission has moved on. The run ends (onFinish) after playSeconds of game time: with 0 when
// the farmer gained experience meanwhile, else with kStuckExitCode. While it plays, the wall clock follows
// the game's time, so the hours a long headless run plays also pass for the farm's clocks (the wheel's free
// spin, the countdowns saved as moments).
class PlayBot : public WorldSystem {
public:
    static constexpr int kStuckExitCode = 3;
    static constexpr float kDefaultSeconds = 2.f * 3600.f;
    // Walking this long without getting 0.5 closer, or working a job this long, gives it up for
    // kRestSeconds.
    static constexpr float kStuckSeconds = 8.f;
    static constexpr float kJobSeconds = 60.f;
    static constexpr float kRestSeconds = 30.f;
    // How often the wheel is looked at for its free spin.
    static constexpr float kWheelSeconds = 15.f * 60.f;

    PlayBot(std::ostream& out, std::function<void()> onFinish, float playSeconds = kDefaultSeconds);
    ~PlayBot() override;

    bool finished() const { return exitCode_.has_value(); }
    int exitCode() const { return exitCode_.value_or(kStuckExitCode); }
    // Game seconds spent with nothing useful to do, since the start of the run.
    float idleSeconds() const { return idle_; }
    int ordersFilled() const { return ordersFilled_; }
    int customersServed() const { return customersServed_; }

    void EndFrame() override;

private:
    enum class Kind { Field, Pen, Tree, Machine, Plot, Order, Customer, Storage, Wheel };
    struct Task {
        Kind kind = Kind::Field;
        Ref<Component> target;
        glm::vec3 at{0.f};
        int state = 0;  // the target's state when the job began
        float startedAt = 0.f;
        bool opened = false;   // the panel the job works in has been shown
        bool leaving = false;  // out of the zone, to walk in again
        float arrivedAt = -1.f;
        int tried = -1;         // the recipe whose start was just tapped
        float priceLeft = 0.f;  // a plot's, when last seen falling
    };

    void Play(float now, float dt);
    void Finish(int code, const std::string& why);
    void Scan();
    void InTheRooms();
    bool PickTask(float now);
    bool Walk(float now);
    // To where the target is worked (arrived), and out of its zone and back in when it offers
    // nothing there (a zone offers its buttons as the farmer enters it); false once the farmer
    // has arrived with its offer shown.
    bool Approach(bool inZone, bool arrived, bool offered, float now);
    glm::vec3 LeaveDirection() const;
    // One step of the job; false once it is done.
    bool Work(float now);
    bool WorkField(FieldController& field);
    bool WorkPen(AnimalController& pen);
    bool WorkTree(TreeController& tree, float now);
    bool WorkMachine(MachineController& machine);
    bool WorkPlot(UnlockItem& plot);
    bool WorkOrders();
    bool WorkCustomer(CustomerController& customer, float now);
    bool WorkStorage();
    bool WorkWheel(float now);
    void Drop(float now);

    PlayChoice::Stock Stock() const;
    // What the recipes must leave in storage: the pens' food and the open orders' lines.
    PlayChoice::Stock Kept() const;
    std::vector<std::vector<ItemMaterial>> OrderLines() const;
    PlayChoice::Stock Plans() const;
    std::optional<int> RecipeFor(const MachineController& machine) const;
    std::optional<int> SaleFor() const;
    // The products something on the farm makes: its fields, pens, trees and unlocked recipes.
    std::vector<int> Made() const;
    PlayChoice::CustomerAnswer Answer(const CustomerController& customer) const;
    bool OrderToClaim() const;
    // The panels a job works in, left open while it runs.
    std::vector<const Component*> Panels(Kind kind) const;
    Button* ActionButton(int index);
    Button* HudButton(const char* path) const;
    static Button* CloseButton(const Component* panel);

    std::ostream& out_;
    std::function<void()> onFinish_;
    float playSeconds_;
    std::optional<int> exitCode_;
    void StartTutorial();

    std::unique_ptr<TutorialBot> tutorial_;
    std::optional<int> tutorialCode_;
    int tutorialStuckAt_ = -1;  // the mission the tutorial bot could not do
    BotHands hands_;

    bool started_ = false;
    float startedAt_ = 0.f;
    int64_t clockStart_ = 0;
    float idle_ = 0.f;
    int ordersFilled_ = 0;
    int customersServed_ = 0;
    float nextScan_ = 0.f;
    float nextLook_ = 0.f;
    bool claimedInRooms_ = false;
    float wheelDue_ = 0.f;
    float lastPick_ = 0.f;
    int levelAtStart_ = 0;
    float expAtStart_ = 0.f;

    std::optional<Task> task_;
    float closest_ = 0.f;
    float closestAt_ = 0.f;
    std::map<const void*, float> resting_;  // targets given up on, until a moment

    std::vector<Ref<FieldController>> fields_;
    std::vector<Ref<AnimalController>> pens_;
    std::vector<Ref<TreeController>> trees_;
    std::vector<Ref<MachineController>> machines_;
    std::vector<Ref<UnlockItem>> plots_;
    Ref<OderHouse> oderHouse_;
    Ref<UIOder> board_;
    Ref<UIMachine> machinePanel_;
    Ref<UIStorageHouse> storage_;
    Ref<FortuneWheelManager> wheel_;
    Ref<Component> actionPanel_;
};

}  // namespace hm
