/*
 * Plays the tutorial's missions by reading the screen and the farm each time the hands are free,
 * and acting on the first thing that applies. EndFrame waits for Ready, lets Decide choose one tap
 * or walk, and flushes the hands. Decide starts from the mission's target, swaps it for a supplier
 * when goods are short or for the object a bought plot revealed, then walks there and works it.
 * Progress is watched through two clocks, idleSince_ for standing and closestAt_ for walking, and
 * Finish ends the run when one of them, the total time or the tries to open a machine's panel run
 * out.
 */
#include "game/bot/TutorialBot.h"

#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/commerce/PlayerController.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/farm/AnimalController.h"
#include "game/farm/CustomerController.h"
#include "game/farm/CustomerManager.h"
#include "game/farm/FieldController.h"
#include "game/farm/ItemOnField.h"
#include "game/farm/MachineController.h"
#include "game/farm/MainHouse.h"
#include "game/farm/UnlockItem.h"
#include "game/progression/UIMission.h"
#include "game/ui/BaseUI.h"
#include "game/ui/ItemOder.h"
#include "game/ui/ItemUIMachine.h"
#include "game/ui/OderHouse.h"
#include "game/ui/UIAction.h"
#include "game/ui/UIMachine.h"
#include "game/ui/UIOder.h"

namespace hm {

namespace {

// The action panel's buttons that cost nothing, by their place in its list: Harvest, Seed,
// HarvestTree, AnimalHarvest, AnimalEat. Gems and advertisements are the player's to spend.
constexpr int kFreeActions[] = {2, 0, 6, 4, 3};

// Distances here are measured on the ground, so a difference in height does not keep the farmer
// from arriving.
glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

std::string Seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(s));
    return text;
}

}  // namespace

// Ties the bot's number for the whole tutorial to the mission panel's: if the last mission changes
// in one place only, the build stops here.
static_assert(TutorialBot::kWholeTutorial == UIMission::kLastMission);

TutorialBot::TutorialBot(std::ostream& out, std::function<void()> onFinish, int goalMission)
    : out_(out), onFinish_(std::move(onFinish)), goalMission_(goalMission) {}

void TutorialBot::EndFrame() {
    if (finished()) return;
    if (!hands_.busy() && Ready()) Decide();
    hands_.Flush();
}

// Once it has returned true it stays true, so the start times are set a single time and loading is
// not counted in them.
bool TutorialBot::Ready() {
    if (playing_) return true;
    // A player starts once the farm is up and the loading screen has made way for the mission.
    const UIMission* mission = UIMission::instance.Get();
    if (!BotHands::Farmer() || !EventSystem::current()) return false;
    // A save past the last mission has no mission to show, so the panel is waited for only up to
    // that mission.
    if (PlayerPrefSave::IdMissionCurrent() <= UIMission::kLastMission && !(mission && mission->IsShown()))
        return false;
    playing_ = true;
    startedAt_ = missionStartedAt_ = Time::time();
    // Starting from the saved mission keeps ReportMissions from listing those finished before this
    // run.
    mission_ = PlayerPrefSave::IdMissionCurrent();
    return true;
}

// The order of the checks matters: time limits and the goal come first, then serving, then popups,
// and only with the screen clear does the farmer work or walk. A step that acts returns at once,
// so one decision gives one action and the next one reads the screen afresh.
void TutorialBot::Decide() {
    const float now = Time::time();
    ReportMissions();
    // ReportMissions has just moved mission_ to the saved mission, so a goal of 4 is met once
    // mission_ is 5.
    if (mission_ > goalMission_)
        return Finish(0, mission_ > UIMission::kLastMission
                             ? std::string("the tutorial is over")
                             : "mission " + std::to_string(goalMission_) + " is done, as asked");
    // Tested before waiting for calm, so a screen that does not settle cannot hold the run past
    // its limit.
    if (now - startedAt_ > kMaxSeconds)
        return Finish(kStuckExitCode, "ran out of time at mission " + std::to_string(mission_));
    if (!hands_.Calm(now)) return;

    if (hands_.WatchAdvertisement()) return;
    // An order or a customer that can be served now goes before the mission's target.
    if (Button* serve = ServeButton(); serve && hands_.Tap(serve)) return;
    Transform* target = Target();
    // When the order or customer still lacks goods, the place that yields them becomes the target
    // until the stock covers the need.
    if (Transform* supply = target ? Supply() : nullptr) target = supply;
    // A plot still to be bought stays the target itself; once it is unlocked, Working moves the
    // target on to what it revealed.
    UnlockItem* plot = LockedPlot(target);
    if (!plot) target = Working(target);
    MachineController* machine = plot ? nullptr : MachineOf(target);
    const BaseUI* machinePopup = MachinePopupFor(machine);
    if (Button* close = hands_.PopupCloseButton({machinePopup}); close && hands_.Tap(close)) return;
    if (machinePopup) {
        // The panel is open, so the farmer stands still and the count of reopening tries starts
        // again from zero.
        hands_.Release();
        steppingOut_ = false;
        reopenTries_ = 0;
        if (WorkMachine(*MachinePanel())) {
            idleSince_ = -1.f;
            return;
        }
        // The target is not null here: a machine popup is found only through a machine, and the
        // machine only through the target.
        return Idle(*target);
    }
    const GameManager* manager = GameManager::instance.Get();
    if (manager && manager->pauseControl) {
        // Something the bot cannot close holds the farmer (the camera showing what a level
        // brought, for one): wait for it, and count none of the wait as standing idle.
        hands_.Release();
        idleSince_ = -1.f;
        return;
    }
    if (!target) {
        // A mission has just been completed and the next one is not shown yet.
        hands_.Release();
        return;
    }
    // Comes before the arrival test, since the farmer still stands in the zone when the walk out
    // begins and would count as arrived.
    if (machine && steppingOut_) return StepOutOf(*machine);

    if (AtTarget(target)) {
        if (plot) return StandOnPlot(*plot);
        // The free buttons are tried before walking over the cells, because WorkCells needs the
        // farmer to be in the sowing or harvesting status already.
        if (Button* action = FreeActionButton(); action && hands_.Tap(action)) {
            idleSince_ = -1.f;
            return;
        }
        FieldController* field = FieldOf(target);
        if (field && WorkCells(*field)) {
            idleSince_ = -1.f;
            return;
        }
        hands_.Release();
        if (field && field->currentStatus == StatusField::growing) {
            idleSince_ = -1.f;  // the crop is on its way
            return;
        }
        if (const AnimalController* pen = target->gameObject()->GetComponent<AnimalController>();
            pen && pen->status == StatusAnimal::grow) {
            idleSince_ = -1.f;  // the yield is on its way
            return;
        }
        if (machine) {
            // Its panel did not open as the farmer came in (a machine just revealed is deaf for
            // a moment, or the panel was closed): walk out and back in.
            if (idleSince_ < 0.f) idleSince_ = now;
            if (now - idleSince_ < kReopenSeconds) return;
            // The tries add up over the walks out and in, and go back to zero once the panel has
            // opened.
            if (++reopenTries_ > kReopenTries)
                return Finish(kStuckExitCode, "stuck at mission " + std::to_string(mission_) +
                                                  ": the machine panel of " + target->name() +
                                                  " does not open");
            idleSince_ = -1.f;
            steppingOut_ = true;
            return StepOutOf(*machine);
        }
        return Idle(*target);
    }

    // Walking is not idling; the walk is watched by closestAt_ instead.
    idleSince_ = -1.f;
    if (walkingTo_.Get() != target) {
        walkingTo_ = target;
        // With the largest float as the closest distance, the first measurement counts as
        // progress, which also restarts closestAt_ for the new target.
        closest_ = std::numeric_limits<float>::max();
    }
    const glm::vec3 goal = Goal(target);
    const float distance = glm::distance(Flat(BotHands::Farmer()->position()), Flat(goal));
    // Only a gain of more than 0.5 counts as getting closer: from a closest of 10, a distance of
    // 9.6 leaves the clock running and 9.4 restarts it. While the hands are not steering the
    // farmer the clock is held back as well, so a pause is not taken for being stuck.
    if (distance < closest_ - 0.5f || !hands_.steering()) {
        closest_ = std::min(closest_, distance);
        closestAt_ = now;
    }
    if (now - closestAt_ > kStuckSeconds)
        return Finish(kStuckExitCode, "stuck at mission " + std::to_string(mission_) + " on the way to " +
                                          target->name() + ", " + Seconds(distance) + " units short");
    hands_.WalkTo(goal, 0.f);
}

// A negative idleSince_ means the farmer was not idle. The first idle call sets the moment, and
// the run fails once kIdleSeconds have passed without another branch setting it back to -1.
void TutorialBot::Idle(const Transform& target) {
    hands_.Release();
    const float now = Time::time();
    if (idleSince_ < 0.f) idleSince_ = now;
    if (now - idleSince_ >= kIdleSeconds)
        Finish(kStuckExitCode,
               "stuck at mission " + std::to_string(mission_) + ": nothing to do at " + target.name());
}

void TutorialBot::StandOnPlot(UnlockItem& plot) {
    hands_.Release();
    const float now = Time::time();
    // A price that differs from the last one seen means gold is being paid in, so the idle clock
    // is cleared. It starts when the price stands still.
    if (plot.price != paidPrice_) {
        paidPrice_ = plot.price;
        idleSince_ = -1.f;  // the gold is going in
        return;
    }
    if (idleSince_ < 0.f) idleSince_ = now;
    if (now - idleSince_ < kIdleSeconds) return;
    // The level is named first, because below it the price left to pay is not what holds the plot
    // back.
    const std::string why = PlayerPrefSave::LevelCurrent() < plot.levelUnlock
                                ? "it opens at level " + std::to_string(plot.levelUnlock)
                                : Seconds(plot.price) + " gold is left to pay, and the farmer has " +
                                      Seconds(float(PlayerPrefSave::Gold()));
    Finish(kStuckExitCode, "stuck at mission " + std::to_string(mission_) + " on the plot " +
                               plot.gameObject()->name + ": " + why);
}

// Collects finished goods in a first pass and starts a recipe in a second, so output is taken
// before new work begins. Returns true when it tapped something or a recipe is under way, and
// false when nothing could be done, which Decide counts as idling.
bool TutorialBot::WorkMachine(UIMachine& panel) {
    const MachineController* machine = panel.machine.Get();
    if (!machine) return false;
    bool busy = false;
    for (const Ref<ItemUIMachine>& ref : panel.ListProduce) {
        const ItemUIMachine* row = ref.Get();
        if (!row || !row->gameObject()->activeInHierarchy()) continue;
        if (Button* collect = row->btnHarvest.Get(); BotHands::Usable(collect) && hands_.Tap(collect))
            return true;
        // A running or queued recipe shows its ring or its wait sign, which take no taps.
        for (const Ref<Button>& sign : {row->btnInProduce, row->btnWait})
            busy = busy || (sign && sign->gameObject()->activeInHierarchy());
    }
    // While a row is producing or waiting, no further recipe is started; the wait counts as work.
    if (busy) return true;
    for (const Ref<ItemUIMachine>& ref : panel.ListProduce) {
        const ItemUIMachine* row = ref.Get();
        if (!row || !row->gameObject()->activeInHierarchy() || row->Locked()) continue;
        const int recipe = row->idNumber;
        // In the machine's own mission whichever recipe can be paid for will do; otherwise only
        // the one that makes the product Supply is after.
        const bool wanted = mission_ == MachineController::kMissionStart ||
                            (recipe >= 0 && size_t(recipe) < machine->listProduce.size() &&
                             machine->listProduce[size_t(recipe)].idProduct == supplying_);
        Button* produce = row->btnProduce.Get();
        if (wanted && BotHands::Usable(produce) && Affordable(*machine, recipe) && hands_.Tap(produce))
            return true;
    }
    return false;
}

// Looks up what the order or customer mission asks for and returns the place to work for the first
// short product that has a supplier. In other missions the list stays empty and the result is
// null, so the mission's target stands.
Transform* TutorialBot::Supply() {
    std::vector<ItemOderNeed> wanted;
    const int mission = PlayerPrefSave::IdMissionCurrent();
    if (mission == kMissionOrder) {
        // The board's first card: the order the tutorial has written for this mission.
        const UIController* ui = UIController::instance.Get();
        const UIOder* board = ui ? ui->UIOder.Get() : nullptr;
        if (board && !board->oders.empty()) wanted = board->oders.front().ProductNeed;
    } else if (mission == kMissionCustomer) {
        const CustomerManager* customers = CustomerManager::instance.Get();
        const size_t spot = size_t(CustomerManager::kTutorialSpot);
        // The spot may not exist or may have nobody waiting; the list then stays empty.
        if (customers && spot < customers->ListPosWait.size())
            if (const CustomerController* customer = customers->ListPosWait[spot].customerWait.Get())
                wanted = customer->oder.ProductNeed;
    }
    // Cleared first, so that WorkMachine does not go on making a product from an earlier need.
    supplying_ = -1;
    for (const ItemOderNeed& need : wanted) {
        int making = -1;
        if (Transform* at = Supplier(need.idProduct, need.countNeed, 0, making)) {
            supplying_ = making;
            return at;
        }
    }
    return nullptr;
}

// Searches pens, then machines, then fields for a place that yields the product, and calls itself
// for the food or materials that are short there. If product 7 comes from an idle machine needing
// two of product 3, none is held and a field grows 3, the field is returned and making is 3. Null
// means either that the stock already covers the count or that no source was found.
Transform* TutorialBot::Supplier(int product, int count, int depth, int& making) const {
    // The depth limit ends the search when products need one another in a circle.
    if (PlayerPrefSave::GetTotalProduct(product) >= count || depth > kSupplyDepth) return nullptr;
    making = product;
    const auto active = [](const Component* c) { return c->gameObject()->activeInHierarchy(); };
    for (AnimalController* pen : BotHands::InLoadedScenes<AnimalController>()) {
        if (!active(pen) || pen->idProduct != product) continue;
        // A pen that is not hungry, or whose food is in stock, can be worked itself; otherwise its
        // food is looked for.
        if (pen->status != StatusAnimal::hungry ||
            PlayerPrefSave::GetTotalProduct(pen->idFood) >= pen->foodNeed)
            return pen->transform();
        if (Transform* food = Supplier(pen->idFood, pen->foodNeed, depth + 1, making)) return food;
        // The failed search for food may have set making to -1, so it is put back before the next
        // source is tried.
        making = product;
    }
    for (MachineController* machine : BotHands::InLoadedScenes<MachineController>()) {
        if (!active(machine)) continue;
        for (size_t i = 0; i < machine->listProduce.size(); ++i) {
            const ListProduce& recipe = machine->listProduce[i];
            // Recipes above the player's level are passed over, as their rows could not be
            // started.
            if (recipe.idProduct != product ||
                machine->Row(product).levelUnlock > PlayerPrefSave::LevelCurrent())
                continue;
            // A recipe that is not idle already has goods running, queued or ready, so the machine
            // is the place to go even when its materials are short.
            if (recipe.status != StatusMachine::none || Affordable(*machine, int(i)))
                return machine->transform();
            // Materials already in stock give null straight away, so the search goes on to the
            // first one that is short and can be supplied.
            for (const ItemMaterial& m : recipe.itemMaterials)
                if (Transform* goods = Supplier(m.id, m.totalNeed, depth + 1, making)) return goods;
            making = product;
        }
    }
    for (FieldController* field : BotHands::InLoadedScenes<FieldController>())
        if (active(field) && field->idProduct == product) return field->transform();
    // Tells the caller that there is no product to make along with the null result.
    making = -1;
    return nullptr;
}

// An index outside the machine's list is not affordable; a recipe without materials is.
bool TutorialBot::Affordable(const MachineController& machine, int recipe) const {
    if (recipe < 0 || size_t(recipe) >= machine.listProduce.size()) return false;
    // The row shows each material's stock against its need; short goods would cost gems.
    for (const ItemMaterial& m : machine.listProduce[size_t(recipe)].itemMaterials)
        if (PlayerPrefSave::GetTotalProduct(m.id) < m.totalNeed) return false;
    return true;
}

// Walks from the zone's centre straight away from the machine, so that coming back enters the zone
// again and gives its panel another chance to open. Decide calls it on each decision while
// steppingOut_ is set.
void TutorialBot::StepOutOf(const MachineController& machine) {
    const glm::vec3 zone = machine.ZoneCentre();
    glm::vec3 away = zone - machine.transform()->position();
    away.y = 0.f;
    // If the zone lies right on the machine there is no direction to normalize, and dividing by a
    // zero length would give no usable point, so a fixed one is taken.
    away = glm::length(away) > 1e-3f ? glm::normalize(away) : glm::vec3(0.f, 0.f, -1.f);
    const Transform* farmer = BotHands::Farmer();
    if (!farmer || glm::distance(Flat(farmer->position()), Flat(zone)) > kStepOutDistance) {
        steppingOut_ = false;
        return hands_.Release();
    }
    // The goal lies one unit beyond the distance that ends the walk, so the farmer crosses that
    // limit before reaching the goal.
    hands_.WalkTo(zone + away * (kStepOutDistance + 1.f), 0.f);
}

void TutorialBot::ReportMissions() {
    const int current = PlayerPrefSave::IdMissionCurrent();
    const DataManager* data = DataManager::instance.Get();
    // Reports each mission passed since the last call. When several were passed at once, the first
    // gets the time spent and the clock restarts after it, so the later ones show next to none.
    for (; mission_ < current; ++mission_) {
        std::string name;
        // The name is left out when the data is not loaded or has no entry for the mission.
        if (data && mission_ >= 0 && size_t(mission_) < data->dataMission.listMission.size())
            name = " \"" + data->dataMission.listMission[size_t(mission_)].name + "\"";
        out_ << "mission " << mission_ << name << " done in " << Seconds(Time::time() - missionStartedAt_)
             << " s of game time" << std::endl;
        missionStartedAt_ = Time::time();
    }
}

// Missions completed by the last action are reported before the closing line, and the code is set
// before the callback so the owner can read it there.
void TutorialBot::Finish(int code, const std::string& why) {
    hands_.Drain();
    ReportMissions();
    out_ << "bot: " << why << " after " << Seconds(Time::time() - startedAt_) << " s of game time"
         << std::endl;
    exitCode_ = code;
    if (onFinish_) onFinish_();
}

PlayerController* TutorialBot::FarmerControl() const {
    Transform* farmer = BotHands::Farmer();
    return farmer ? farmer->gameObject()->GetComponent<PlayerController>() : nullptr;
}

Transform* TutorialBot::Target() const {
    // While the mission panel exists its target is taken even when it is null, which Decide reads
    // as a moment between missions.
    if (const UIMission* mission = UIMission::instance.Get()) return mission->target.Get();
    // Without the mission panel, the spots the scene names for each mission.
    const GameManager* manager = GameManager::instance.Get();
    const int id = PlayerPrefSave::IdMissionCurrent();
    if (!manager || id < 0 || size_t(id) >= manager->targetMissionLookat.size()) return nullptr;
    return manager->targetMissionLookat[size_t(id)].Get();
}

// Null for a plot already bought as well as for a target that is no plot, so Decide treats both as
// something to work.
UnlockItem* TutorialBot::LockedPlot(Transform* target) const {
    UnlockItem* plot = target ? target->gameObject()->GetComponent<UnlockItem>() : nullptr;
    return plot && !plot->IsUnlocked() ? plot : nullptr;
}

// The revealed object replaces the plot only once it is active in the scene; until then the plot
// stays the target.
Transform* TutorialBot::Working(Transform* target) const {
    const UnlockItem* plot = target ? target->gameObject()->GetComponent<UnlockItem>() : nullptr;
    GameObject* revealed = plot ? plot->objUnlock.Get() : nullptr;
    return revealed && revealed->activeInHierarchy() ? revealed->transform() : target;
}

MachineController* TutorialBot::MachineOf(Transform* target) const {
    return target ? target->gameObject()->GetComponent<MachineController>() : nullptr;
}

FieldController* TutorialBot::FieldOf(Transform* target) const {
    return target ? target->gameObject()->GetComponent<FieldController>() : nullptr;
}

// Fields and pens tell by themselves whether the farmer is on them, so their size does not matter;
// other targets go by the distance to Goal. The target must not be null.
bool TutorialBot::AtTarget(Transform* target) const {
    if (const FieldController* field = FieldOf(target)) return field->playerOnField;
    // A pen is worked from outside its fence.
    if (const AnimalController* pen = target->gameObject()->GetComponent<AnimalController>())
        return pen->playerOnField;
    const Transform* farmer = BotHands::Farmer();
    return farmer && glm::distance(Flat(farmer->position()), Flat(Goal(target))) <= ArriveDistance(target);
}

float TutorialBot::ArriveDistance(Transform* target) const {
    // A plot pays only while the farmer stands on its pad; a machine's zone is shallow; the house
    // is entered by stepping onto the circle before its door; the order house and a waiting
    // customer open their panels only from close by.
    const GameObject* object = target->gameObject();
    if (object->GetComponent<UnlockItem>()) return kOnPlotDistance;
    if (object->GetComponent<MachineController>() || object->GetComponent<OderHouse>())
        return kInZoneDistance;
    if (object->GetComponent<MainHouse>()) return kDoorDistance;
    // A customer is known by place: a target lying within kInZoneDistance of a waiting spot must
    // be approached as closely as a zone.
    if (const CustomerManager* customers = CustomerManager::instance.Get())
        for (const PosWait& spot : customers->ListPosWait)
            if (const Transform* at = spot.posWait.Get();
                at && glm::distance(Flat(at->position()), Flat(target->position())) < kInZoneDistance)
                return kInZoneDistance;
    return kArriveDistance;
}

// Both the walk and the arrival test use this point. If they used different ones, the farmer could
// stop at the goal without counting as arrived.
glm::vec3 TutorialBot::Goal(Transform* target) const {
    // A machine is worked from its zone in front of the counter, not from inside the building.
    if (const MachineController* machine = target->gameObject()->GetComponent<MachineController>())
        return machine->ZoneCentre();
    if (const MainHouse* house = target->gameObject()->GetComponent<MainHouse>()) return house->DoorPoint();
    // The order house opens its board from the circle before it.
    if (const OderHouse* house = target->gameObject()->GetComponent<OderHouse>())
        if (const Transform* circle = house->objCircle.Get()) return circle->position();
    return target->position();
}

// Keeps the first panel found and searches again only while the Ref is empty, as MachinePanel
// does.
UIAction* TutorialBot::ActionPanel() {
    if (!actionPanel_) {
        const std::vector<UIAction*> panels = BotHands::InLoadedScenes<UIAction>();
        if (!panels.empty()) actionPanel_ = panels.front();
    }
    return actionPanel_.Get();
}

UIMachine* TutorialBot::MachinePanel() {
    if (!machinePanel_) {
        const std::vector<UIMachine*> panels = BotHands::InLoadedScenes<UIMachine>();
        if (!panels.empty()) machinePanel_ = panels.front();
    }
    return machinePanel_.Get();
}

// The popup counts only while it is shown for this very machine; one open for another machine
// gives null, so its rows are not tapped by mistake.
BaseUI* TutorialBot::MachinePopupFor(const MachineController* machine) {
    UIMachine* panel = machine ? MachinePanel() : nullptr;
    BaseUI* popup = panel ? panel->popup.Get() : nullptr;
    return popup && popup->IsShown() && panel->machine.Get() == machine ? popup : nullptr;
}

Button* TutorialBot::FreeActionButton() {
    const UIAction* panel = ActionPanel();
    const BaseUI* ui = panel ? panel->popup.Get() : nullptr;
    if (!ui || !ui->IsShown()) return nullptr;
    // The order of kFreeActions is the order of preference, and places past the end of the panel's
    // list are skipped.
    for (int index : kFreeActions) {
        if (size_t(index) >= panel->listBtnAction.size()) continue;
        if (Button* button = panel->listBtnAction[size_t(index)].Get(); BotHands::Usable(button))
            return button;
    }
    return nullptr;
}

// An order ready on the open board goes before a sale to a customer.
Button* TutorialBot::ServeButton() const {
    if (Button* deliver = OrderDeliverButton()) return deliver;
    return BotHands::CustomerSellButton();
}

Button* TutorialBot::OrderDeliverButton() const {
    const UIController* ui = UIController::instance.Get();
    const UIOder* board = ui ? ui->UIOder.Get() : nullptr;
    const BaseUI* popup = board ? board->popup.Get() : nullptr;
    if (!popup || !popup->IsShown()) return nullptr;
    for (const Ref<ItemOder>& ref : board->listItemOder) {
        const ItemOder* card = ref.Get();
        // Cards still counting down and orders the stock does not cover are passed over, so the
        // first card that can be handed in gives the button.
        if (!card || card->CountingDown() || !card->CheckCompleteOder()) continue;
        if (Button* deliver = card->btnClaim.Get(); BotHands::Usable(deliver)) return deliver;
    }
    return nullptr;
}

// Leads the farmer to the next cell while a sowing or harvest is in progress. False means there is
// nothing to walk over, and Decide goes on to wait for the crop or to count idle time.
bool TutorialBot::WorkCells(FieldController& field) {
    const PlayerController* control = FarmerControl();
    const Transform* farmer = BotHands::Farmer();
    if (!control || !farmer) return false;
    // The farmer's status and the field's must agree: sowing needs a free field and harvesting a
    // ripe one, otherwise walking the cells would achieve nothing.
    const bool sowing =
        control->currentStatusPlayer == StatusPlayer::gieohat && field.currentStatus == StatusField::free;
    const bool harvesting =
        control->currentStatusPlayer == StatusPlayer::thuhoach && field.currentStatus == StatusField::havest;
    if (!sowing && !harvesting) return false;

    // Sowing wants the bare cells, harvesting the ones with a plant.
    const ItemOnField* next = BotHands::NextCell(field, harvesting);
    // No cell is left that fits the work.
    if (!next) return false;
    hands_.WalkTo(next->transform()->position(), 0.f);
    return true;
}

}  // namespace hm
