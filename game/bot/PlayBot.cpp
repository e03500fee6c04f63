#include "game/bot/PlayBot.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/platform/WallClock.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/bot/TutorialBot.h"
#include "game/commerce/PlayerController.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/deco/UIDecoController.h"
#include "game/farm/AnimalController.h"
#include "game/farm/CustomerController.h"
#include "game/farm/CustomerManager.h"
#include "game/farm/FieldController.h"
#include "game/farm/ItemOnField.h"
#include "game/farm/MachineController.h"
#include "game/farm/TreeController.h"
#include "game/farm/UnlockItem.h"
#include "game/progression/UIMission.h"
#include "game/rewards/FortuneWheelManager.h"
#include "game/ui/BaseUI.h"
#include "game/ui/ItemOder.h"
#include "game/ui/ItemUIMachine.h"
#include "game/ui/OderHouse.h"
#include "game/ui/UIAction.h"
#include "game/ui/UICustomer.h"
#include "game/ui/UIMachine.h"
#include "game/ui/UIMain.h"
#include "game/ui/UIOder.h"
#include "game/ui/UIStorageHouse.h"

namespace hm {

namespace {

// The action panel's buttons, by their place in its list.
constexpr int kSeed = 0;
constexpr int kHarvest = 2;
constexpr int kFeed = 3;
constexpr int kCollect = 4;
constexpr int kPick = 6;

// Priorities of the jobs: what is ready first, then what keeps the farm producing (a plot its
// gold pays off adds to it), then the selling.
constexpr int kCollectPriority = 5;
constexpr int kRestockPriority = 4;
constexpr int kStartPriority = 3;
constexpr int kSpendPriority = 2;
constexpr int kWheelPriority = 1;

// With nothing to do, the farm is looked over again this often.
constexpr float kLookSeconds = 0.5f;
// The farm's objects are looked for again this often (plots reveal new ones).
constexpr float kScanSeconds = 2.f;
// A tap at least this long after the last drop shakes the next fruit down.
constexpr float kPickSeconds = 0.6f;
// The wheel's free spin is known a moment after it shows.
constexpr float kWheelSettleSeconds = 1.2f;
// Closer than this the farmer stands on a plot or at a zone's centre.
constexpr float kStandDistance = 0.6f;
// A corner of the walkable path closer than this is passed; the target this close is walked to
// straight.
constexpr float kCornerDistance = 0.5f;
// Out of a zone this far before walking back in, so that it opens its panel again.
constexpr float kLeaveDistance = 4.5f;
// Zones closer than this to the target are its neighbours.
constexpr float kNeighbourDistance = 9.f;
// Within this of a waiting customer the farmer stands well inside their zone (whose body keeps
// him from their middle), and beyond the second he is out of it.
constexpr float kCustomerReach = 1.f;
constexpr float kCustomerZoneDistance = 1.8f;
// Within this of a field's middle the farmer has entered it.
constexpr float kMiddleDistance = 1.f;
// In a zone this long without its buttons, the farmer walks out and in again.
constexpr float kOfferSeconds = 1.f;
// The longest walk out of a machine's zone.
constexpr float kLeaveSeconds = 2.5f;
// Without progress this long the farmer steps sideways round what blocks him.
constexpr float kSidestepSeconds = 2.f;

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

std::string Seconds(float s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(s));
    return text;
}

template <class T>
std::vector<Ref<T>> Refs(const std::vector<T*>& found) {
    return {found.begin(), found.end()};
}

bool LevelReached(const DataManager* data, int idProduct) {
    if (!data || idProduct < 0 || size_t(idProduct) >= data->dataProduct.listProduct.size()) return false;
    return data->dataProduct.listProduct[size_t(idProduct)].levelUnlock <= PlayerPrefSave::LevelCurrent();
}

}  // namespace

PlayBot::PlayBot(std::ostream& out, std::function<void()> onFinish, float playSeconds)
    : out_(out), onFinish_(std::move(onFinish)), playSeconds_(playSeconds) {
    StartTutorial();
}

void PlayBot::StartTutorial() {
    tutorialCode_.reset();
    tutorial_ = std::make_unique<TutorialBot>(out_, [this] { tutorialCode_ = tutorial_->exitCode(); });
}

PlayBot::~PlayBot() {
    if (started_) WallClock::Hold(std::nullopt);
}

void PlayBot::EndFrame() {
    if (finished()) return;
    const float now = Time::time();
    if (!started_) {
        started_ = true;
        startedAt_ = now;
        clockStart_ = WallClock::Now().epochSeconds - WallClock::OffsetSeconds();
        levelAtStart_ = PlayerPrefSave::LevelCurrent();
        expAtStart_ = PlayerPrefSave::ExpCurrent();
    }
    // Headless steps run faster than the wall; the farm's clocks follow the game's.
    WallClock::Hold(clockStart_ + int64_t(Time::unscaledTime()));
    if (now - startedAt_ >= playSeconds_) {
        const int level = PlayerPrefSave::LevelCurrent();
        const bool gained = level > levelAtStart_ || PlayerPrefSave::ExpCurrent() > expAtStart_;
        const int mission = PlayerPrefSave::IdMissionCurrent();
        const std::string tutorial = mission > UIMission::kLastMission
                                         ? std::string("the tutorial done")
                                         : "the tutorial at mission " + std::to_string(mission);
        return Finish(gained ? 0 : kStuckExitCode,
                      "played " + Seconds(playSeconds_) + " s: level " + std::to_string(level) + ", " +
                          std::to_string(std::llround(PlayerPrefSave::Gold())) + " gold, " + tutorial + ", " +
                          Seconds(idle_) + " s with nothing to do" +
                          (gained ? "" : ", no experience gained"));
    }
    if (!tutorialCode_) {
        tutorial_->EndFrame();
        if (!tutorialCode_ || *tutorialCode_ == 0) return;
        // Stuck at a mission the farm cannot offer yet: play on, and try again once it moves on.
        tutorialStuckAt_ = PlayerPrefSave::IdMissionCurrent();
    }
    if (*tutorialCode_ != 0 && PlayerPrefSave::IdMissionCurrent() != tutorialStuckAt_ && !task_ &&
        !hands_.busy()) {
        hands_.Drain();
        return StartTutorial();
    }
    if (!hands_.busy()) Play(now, Time::deltaTime());
    hands_.Flush();
}

void PlayBot::Finish(int code, const std::string& why) {
    hands_.Drain();
    out_ << "bot: " << why << std::endl;
    exitCode_ = code;
    if (onFinish_) onFinish_();
}

void PlayBot::Play(float now, float dt) {
    if (hands_.WatchAdvertisement()) return;
    if (!hands_.Calm(now)) return;
    if (GameStateManager::CurrentState() == GameState::SceneDecorRoom) return InTheRooms();
    claimedInRooms_ = false;
    if (now >= nextScan_) Scan();

    if (task_) {
        // What the game opens on the way (a chest, a level-up, a panel walked into) is closed
        // first; only the job's own panels stay.
        const std::vector<const Component*> keep = Panels(task_->kind);
        if (Button* close = hands_.PopupCloseButton(keep); close && hands_.Tap(close)) return;
        if (!task_->target) {
            task_.reset();
        } else if (now - task_->startedAt > kJobSeconds) {
            Drop(now);
        } else if (!Work(now)) {
            task_.reset();
            hands_.Release();
        }
        return;
    }
    // Between jobs: close what the game has opened (a level-up, a notice).
    if (Button* close = hands_.PopupCloseButton(); close && hands_.Tap(close)) return;
    const GameManager* manager = GameManager::instance.Get();
    if (manager && manager->pauseControl) return hands_.Release();
    // With nothing to do, the farm is looked over again a moment later, as a player glances.
    if (now < nextLook_ || !PickTask(now)) {
        if (now >= nextLook_) nextLook_ = now + kLookSeconds;
        hands_.Release();
        idle_ += dt;
    }
}

void PlayBot::InTheRooms() {
    // The house's rooms (where the tutorial's last mission leads): the idle gems are claimed, then
    // the farmer goes back out to the farm.
    task_.reset();
    hands_.Release();
    DecoHouse::UIDecoController* rooms = DecoHouse::UIDecoController::instance.Get();
    if (!rooms) return;
    if (!claimedInRooms_ && hands_.Tap(BotHands::Find(rooms, "Income/Claim"))) {
        claimedInRooms_ = true;
        return;
    }
    hands_.LeaveRooms();
}

void PlayBot::Scan() {
    nextScan_ = Time::time() + kScanSeconds;
    fields_ = Refs(BotHands::InLoadedScenes<FieldController>());
    pens_ = Refs(BotHands::InLoadedScenes<AnimalController>());
    trees_ = Refs(BotHands::InLoadedScenes<TreeController>());
    machines_ = Refs(BotHands::InLoadedScenes<MachineController>());
    plots_ = Refs(BotHands::InLoadedScenes<UnlockItem>());
    oderHouse_ = BotHands::FirstInLoadedScenes<OderHouse>();
    board_ = BotHands::FirstInLoadedScenes<UIOder>();
    machinePanel_ = BotHands::FirstInLoadedScenes<UIMachine>();
    storage_ = BotHands::FirstInLoadedScenes<UIStorageHouse>();
    wheel_ = BotHands::FirstInLoadedScenes<FortuneWheelManager>();
    actionPanel_ = BotHands::FirstInLoadedScenes<UIAction>();
}

bool PlayBot::PickTask(float now) {
    const Transform* farmer = BotHands::Farmer();
    if (!farmer) return false;
    std::vector<PlayChoice::Job> jobs;
    std::vector<Task> tasks;
    auto offer = [&](Kind kind, Component* target, glm::vec3 at, int priority, int state) {
        if (const auto rest = resting_.find(target); rest != resting_.end() && rest->second > now) return;
        jobs.push_back({priority, at});
        tasks.push_back({kind, target, at, state, now, false});
    };
    const PlayChoice::Stock stock = Stock();

    for (const Ref<FieldController>& ref : fields_) {
        FieldController* field = ref.Get();
        if (!field || field->currentStatus == StatusField::growing) continue;
        offer(Kind::Field, field, field->transform()->position(),
              field->currentStatus == StatusField::havest ? kCollectPriority : kRestockPriority,
              int(field->currentStatus));
    }
    for (const Ref<AnimalController>& ref : pens_) {
        AnimalController* pen = ref.Get();
        if (!pen) continue;
        if (pen->status == StatusAnimal::harvest)
            offer(Kind::Pen, pen, pen->transform()->position(), kCollectPriority, int(pen->status));
        else if (PlayChoice::FeedPen({pen->status, pen->idFood, pen->foodNeed}, stock))
            offer(Kind::Pen, pen, pen->transform()->position(), kRestockPriority, int(pen->status));
    }
    for (const Ref<TreeController>& ref : trees_)
        if (TreeController* tree = ref.Get(); tree && tree->statusTree == StatusTree::havest)
            offer(Kind::Tree, tree, tree->transform()->position(), kCollectPriority, 0);
    for (const Ref<MachineController>& ref : machines_) {
        MachineController* machine = ref.Get();
        if (!machine) continue;
        bool ready = false;
        for (const ListProduce& recipe : machine->listProduce)
            ready = ready || recipe.status == StatusMachine::harvest;
        if (ready || RecipeFor(*machine))
            offer(Kind::Machine, machine, machine->ZoneCentre(), ready ? kCollectPriority : kStartPriority,
                  0);
    }
    if (OderHouse* house = oderHouse_.Get(); house && OrderToClaim())
        offer(Kind::Order, house, house->transform()->position(), kRestockPriority, 0);
    if (const CustomerManager* customers = CustomerManager::instance.Get())
        for (const Ref<CustomerController>& ref : customers->customerControllers) {
            CustomerController* customer = ref.Get();
            if (!customer || !customer->gameObject()->activeInHierarchy() ||
                customer->currentStatusCustomer != StatusCustomer::WaitOder)
                continue;
            // Customers keep coming: a sale waits for the farm's own work and its plots, or those
            // would never get their turn; a refusal only frees the spot.
            const PlayChoice::CustomerAnswer answer = Answer(*customer);
            if (answer != PlayChoice::CustomerAnswer::Wait)
                offer(Kind::Customer, customer, customer->transform()->position(),
                      answer == PlayChoice::CustomerAnswer::Sell ? kSpendPriority : kWheelPriority,
                      int(answer));
        }
    const double gold = PlayerPrefSave::Gold();
    const int level = PlayerPrefSave::LevelCurrent();
    for (const Ref<UnlockItem>& ref : plots_) {
        UnlockItem* plot = ref.Get();
        if (plot && !plot->IsUnlocked() && PlayChoice::BuyPlot({plot->price, plot->levelUnlock}, gold, level))
            offer(Kind::Plot, plot, plot->transform()->position(), kStartPriority, 0);
    }
    if (storage_ && SaleFor()) offer(Kind::Storage, storage_.Get(), farmer->position(), kSpendPriority, 0);
    if (wheel_ && now >= wheelDue_) offer(Kind::Wheel, wheel_.Get(), farmer->position(), kWheelPriority, 0);

    const std::optional<size_t> pick = PlayChoice::Choose(jobs, farmer->position());
    if (!pick) return false;
    task_ = tasks[*pick];
    closest_ = std::numeric_limits<float>::max();
    closestAt_ = now;
    return true;
}

bool PlayBot::Walk(float now) {
    const Transform* farmer = BotHands::Farmer();
    if (!farmer) return false;
    const float distance = BotHands::WayLength(task_->at);
    if (distance < closest_ - 0.5f || !hands_.steering()) {
        closest_ = std::min(closest_, distance);
        closestAt_ = now;
    }
    if (now - closestAt_ > kStuckSeconds) {
        Drop(now);
        return true;
    }
    if (now - closestAt_ > kSidestepSeconds) {
        // Blocked by what the walkable path does not know of: a step to the left of the way.
        const glm::vec3 way = task_->at - farmer->position();
        hands_.WalkTo(farmer->position() + glm::vec3(-way.z, 0.f, way.x), 0.f);
    } else {
        // Along the walkable path, round the buildings in the way.
        hands_.WalkRound(task_->at, kCornerDistance);
    }
    return true;
}

bool PlayBot::Approach(bool inZone, bool arrived, bool offered, float now) {
    const Transform* farmer = BotHands::Farmer();
    if (!farmer) return true;
    if (task_->leaving) {
        if (inZone) {
            hands_.WalkTo(farmer->position() + LeaveDirection() * kLeaveDistance, 0.f);
            return true;
        }
        task_->leaving = false;
        closest_ = std::numeric_limits<float>::max();
        closestAt_ = now;
    }
    if (!arrived) {
        task_->arrivedAt = -1.f;
        Walk(now);
        return true;
    }
    if (offered) return false;
    hands_.Release();
    if (task_->arrivedAt < 0.f) task_->arrivedAt = now;
    if (now - task_->arrivedAt > kOfferSeconds) {
        task_->leaving = true;
        task_->arrivedAt = -1.f;
    }
    return true;
}

glm::vec3 PlayBot::LeaveDirection() const {
    // Away from the neighbouring zones, whose edges would close the offer again on the way back.
    glm::vec2 away(0.f);
    auto push = [&](const Component* other) {
        if (!other || other == task_->target.Get()) return;
        const glm::vec2 d = Flat(task_->at) - Flat(other->transform()->position());
        const float length = glm::length(d);
        if (length > 1e-3f && length < kNeighbourDistance) away += d / (length * length);
    };
    for (const Ref<FieldController>& f : fields_) push(f.Get());
    for (const Ref<AnimalController>& p : pens_) push(p.Get());
    for (const Ref<TreeController>& t : trees_) push(t.Get());
    if (glm::length(away) < 1e-6f) {
        const Transform* farmer = BotHands::Farmer();
        away = farmer ? Flat(farmer->position()) - Flat(task_->at) : glm::vec2(0.f);
    }
    if (glm::length(away) < 1e-6f) away = {0.f, -1.f};
    away = glm::normalize(away);
    return {away.x, 0.f, away.y};
}

void PlayBot::Drop(float now) {
    if (task_) {
        if (const Component* target = task_->target.Get()) {
            resting_[target] = now + kRestSeconds;
            out_ << "bot: gave up on " << target->gameObject()->name << " at " << Seconds(now) << " s"
                 << std::endl;
        }
    }
    task_.reset();
    hands_.Release();
}

bool PlayBot::Work(float now) {
    Component* target = task_->target.Get();
    switch (task_->kind) {
        case Kind::Field:
            return WorkField(*static_cast<FieldController*>(target));
        case Kind::Pen:
            return WorkPen(*static_cast<AnimalController*>(target));
        case Kind::Tree:
            return WorkTree(*static_cast<TreeController*>(target), now);
        case Kind::Machine:
            return WorkMachine(*static_cast<MachineController*>(target));
        case Kind::Plot:
            return WorkPlot(*static_cast<UnlockItem*>(target));
        case Kind::Order:
            return WorkOrders();
        case Kind::Customer:
            return WorkCustomer(*static_cast<CustomerController*>(target), now);
        case Kind::Storage:
            return WorkStorage();
        case Kind::Wheel:
            return WorkWheel(now);
    }
    return false;
}

bool PlayBot::WorkField(FieldController& field) {
    if (int(field.currentStatus) != task_->state) return false;
    const bool harvesting = field.currentStatus == StatusField::havest;
    Button* action = ActionButton(harvesting ? kHarvest : kSeed);
    const Transform* farmer = BotHands::Farmer();
    const PlayerController* control =
        farmer ? farmer->gameObject()->GetComponent<PlayerController>() : nullptr;
    const StatusPlayer tool = harvesting ? StatusPlayer::thuhoach : StatusPlayer::gieohat;
    const bool working = control && control->currentStatusPlayer == tool;
    // A field is entered at its middle: stepping out of a neighbour's zone on the way in would
    // set the farmer's tool down again.
    const bool inMiddle =
        field.playerOnField && farmer &&
        (working || glm::distance(Flat(farmer->position()), Flat(task_->at)) <= kMiddleDistance);
    if (Approach(field.playerOnField, inMiddle, action || working, Time::time())) return true;
    if (action && hands_.Tap(action)) return true;
    if (!working) {
        hands_.Release();
        return true;
    }
    // Sowing wants the bare cells, harvesting the ones with a plant: the nearest next.
    const ItemOnField* next = BotHands::NextCell(field, harvesting);
    if (next)
        hands_.WalkTo(next->transform()->position(), 0.f);
    else
        hands_.Release();
    return true;
}

bool PlayBot::WorkPen(AnimalController& pen) {
    if (int(pen.status) != task_->state) return false;
    // The food may have gone meanwhile (to a machine, an order): then the pen waits.
    if (pen.status == StatusAnimal::hungry &&
        !PlayChoice::FeedPen({pen.status, pen.idFood, pen.foodNeed}, Stock()))
        return false;
    Button* button = ActionButton(pen.status == StatusAnimal::harvest ? kCollect : kFeed);
    if (Approach(pen.playerOnField, pen.playerOnField, button != nullptr, Time::time())) return true;
    hands_.Release();
    hands_.Tap(button);
    return true;
}

bool PlayBot::WorkTree(TreeController& tree, float now) {
    if (tree.isActionHarvest) {
        hands_.Release();
        if (now - lastPick_ >= kPickSeconds) {
            lastPick_ = now;
            hands_.TapAt(glm::vec2(0.5f, 0.55f) * glm::vec2(float(Screen::width()), float(Screen::height())));
        }
        task_->opened = true;
        return true;
    }
    if (task_->opened || tree.statusTree != StatusTree::havest) return false;
    Button* pick = ActionButton(kPick);
    if (Approach(tree.playerOnField, tree.playerOnField, pick != nullptr, now)) return true;
    hands_.Release();
    hands_.Tap(pick);
    return true;
}

bool PlayBot::WorkMachine(MachineController& machine) {
    UIMachine* panel = machinePanel_.Get();
    const Transform* farmer = BotHands::Farmer();
    if (!panel || !farmer) return false;
    const bool shown = BotHands::Shown(panel) && panel->machine.Get() == &machine;
    const glm::vec3 zone = machine.ZoneCentre();
    const float distance = glm::distance(Flat(farmer->position()), Flat(zone));
    if (!shown) {
        // Out of the zone again once done, or when standing in it with the panel closed, so that
        // it opens (and does not open by itself) as the farmer comes back.
        const float now = Time::time();
        if (task_->opened || task_->leaving || (task_->state == 0 && distance <= kStandDistance)) {
            if (!task_->leaving) {
                task_->leaving = true;
                task_->arrivedAt = now;
            }
            glm::vec3 away = zone - machine.transform()->position();
            away.y = 0.f;
            away = glm::length(away) > 1e-3f ? glm::normalize(away) : glm::vec3(0.f, 0.f, -1.f);
            // A few steps out are enough; something in the way ends them sooner.
            if (now - task_->arrivedAt < kLeaveSeconds && hands_.WalkTo(zone + away * kLeaveDistance, 0.5f))
                return true;
            task_->leaving = false;
            hands_.Release();
            if (task_->opened) return false;
        }
        task_->at = zone;
        return Walk(Time::time());
    }
    task_->opened = true;
    task_->leaving = false;
    hands_.Release();
    if (task_->tried >= 0) {
        // A start the machine did not take (it asked for materials after all): done here.
        const size_t tried = size_t(task_->tried);
        task_->tried = -1;
        if (tried < machine.listProduce.size() && machine.listProduce[tried].status == StatusMachine::none)
            task_->state = 2;
    }
    for (const Ref<ItemUIMachine>& ref : panel->ListProduce)
        if (ItemUIMachine* row = ref.Get(); row && hands_.Tap(row->btnHarvest.Get())) return true;
    if (const std::optional<int> recipe = RecipeFor(machine); recipe && task_->state != 2)
        for (const Ref<ItemUIMachine>& ref : panel->ListProduce)
            if (ItemUIMachine* row = ref.Get();
                row && row->idNumber == *recipe && hands_.Tap(row->btnProduce.Get())) {
                task_->tried = *recipe;
                return true;
            }
    if (Button* close = CloseButton(panel); close && hands_.Tap(close)) return true;
    return false;
}

bool PlayBot::WorkPlot(UnlockItem& plot) {
    if (plot.IsUnlocked()) return false;
    const Transform* farmer = BotHands::Farmer();
    if (!farmer) return false;
    const float now = Time::time();
    if (task_->leaving) {
        // The plot takes gold only from a farmer who walks onto it: out a few steps, then back.
        if (now - task_->arrivedAt < kLeaveSeconds &&
            hands_.WalkTo(task_->at + glm::vec3(0.f, 0.f, -kLeaveDistance), 0.5f))
            return true;
        task_->leaving = false;
        task_->arrivedAt = -1.f;
    }
    if (glm::distance(Flat(farmer->position()), Flat(task_->at)) > kStandDistance) return Walk(now);
    // On the plot the gold goes in step by step; the farmer stands still until it is paid.
    hands_.Release();
    if (task_->arrivedAt < 0.f || plot.price < task_->priceLeft) {
        task_->arrivedAt = now;
        task_->priceLeft = plot.price;
    } else if (now - task_->arrivedAt > kOfferSeconds * 2.f) {
        task_->leaving = true;
        task_->arrivedAt = now;
    }
    return PlayerPrefSave::Gold() >= 1.;
}

bool PlayBot::WorkOrders() {
    UIOder* board = board_.Get();
    OderHouse* house = oderHouse_.Get();
    if (!board || !house) return false;
    if (!BotHands::Shown(board)) {
        if (task_->opened) return false;
        return Walk(Time::time());
    }
    task_->opened = true;
    hands_.Release();
    const PlayChoice::Stock stock = Stock();
    for (const Ref<ItemOder>& ref : board->listItemOder) {
        ItemOder* card = ref.Get();
        if (!card || card->CountingDown()) continue;
        std::vector<PlayChoice::OrderLine> lines;
        for (const ItemOderNeed& need : card->oder.ProductNeed)
            lines.push_back({need.idProduct, need.countNeed});
        if (PlayChoice::ClaimOrder(lines, stock) && hands_.Tap(card->btnClaim.Get())) {
            ++ordersFilled_;
            return true;
        }
    }
    if (Button* close = CloseButton(board); close && hands_.Tap(close)) return true;
    return false;
}

bool PlayBot::WorkCustomer(CustomerController& customer, float now) {
    if (customer.currentStatusCustomer != StatusCustomer::WaitOder) {
        // Paid and on the way home: served.
        if (task_->tried >= 0 && customer.lastStatusCustomer == StatusCustomer::Pay) ++customersServed_;
        return false;
    }
    UICustomer* panel = BotHands::CustomerPanel();
    if (panel && panel->customer.Get() == &customer) {
        task_->opened = true;
        hands_.Release();
        // The stock may have moved on the way: the panel is answered as it reads now.
        switch (Answer(customer)) {
            case PlayChoice::CustomerAnswer::Sell:
                if (hands_.Tap(BotHands::CustomerSellButton())) {
                    task_->tried = 1;
                    return true;
                }
                break;
            case PlayChoice::CustomerAnswer::Refuse:
                if (hands_.Tap(panel->btnRefuse.Get())) return true;
                break;
            case PlayChoice::CustomerAnswer::Wait:
                break;
        }
        // Left waiting: the cross closes the panel.
        if (Button* close = CloseButton(panel); close && hands_.Tap(close)) return true;
        return false;
    }
    if (task_->opened) return false;
    // The customer's panel opens as the farmer walks into them; standing there with it shut, the
    // farmer steps out and in again.
    const Transform* farmer = BotHands::Farmer();
    if (!farmer) return false;
    task_->at = customer.transform()->position();
    const float distance = glm::distance(Flat(farmer->position()), Flat(task_->at));
    Approach(distance < kCustomerZoneDistance, distance <= kCustomerReach, false, now);
    return true;
}

bool PlayBot::WorkStorage() {
    UIStorageHouse* storage = storage_.Get();
    if (!storage) return false;
    hands_.Release();
    if (!BotHands::Shown(storage)) {
        if (task_->opened) return false;
        task_->opened = hands_.Tap(HudButton("FarmLeft/BtnStorage"));
        // The button shows only once the tutorial is over.
        if (!task_->opened) resting_[storage] = Time::time() + kRestSeconds;
        return task_->opened;
    }
    task_->opened = true;
    if (BaseUI* dialog = storage->popupSell.Get(); dialog && dialog->IsShown()) {
        // The dialog offers half the stock; that is what is sold.
        for (Button* button : dialog->gameObject()->GetComponentsInChildren<Button>())
            if (button->gameObject()->name == "BtnSell" && hands_.Tap(button)) return true;
        if (Button* close = CloseButton(dialog); close && hands_.Tap(close)) return true;
        return false;
    }
    if (task_->state == 0) {
        task_->state = 1;
        if (const std::optional<int> id = SaleFor(); id && size_t(*id) < storage->ListProduct.size())
            if (GameObject* row = storage->ListProduct[size_t(*id)].Get();
                row && UIStorageHouse::kRowSell < row->transform()->childCount())
                if (hands_.Tap(row->transform()->GetChild(UIStorageHouse::kRowSell)->GetComponent<Button>()))
                    return true;
    }
    if (Button* close = CloseButton(storage); close && hands_.Tap(close)) return true;
    return false;
}

bool PlayBot::WorkWheel(float now) {
    FortuneWheelManager* wheel = wheel_.Get();
    if (!wheel) return false;
    hands_.Release();
    if (!BotHands::Shown(wheel)) {
        if (task_->opened) {
            wheelDue_ = now + kWheelSeconds;
            return false;
        }
        if (!hands_.Tap(HudButton("FarmLeft/BtnSpin"))) {
            wheelDue_ = now + kWheelSeconds;
            return false;
        }
        task_->opened = true;
        task_->startedAt = now;
        return true;
    }
    if (wheel->isStarted()) {
        task_->state = 1;
        return true;
    }
    if (task_->state == 0 && now - task_->startedAt >= kWheelSettleSeconds && wheel->isFreeTurnAvailable() &&
        hands_.Tap(wheel->FreeTurnButton.Get()))
        return true;
    if (task_->state == 0 && now - task_->startedAt < kWheelSettleSeconds) return true;
    if (Button* close = wheel->btnClose.Get(); close && hands_.Tap(close)) return true;
    return false;
}

PlayChoice::Stock PlayBot::Stock() const {
    const DataManager* data = DataManager::instance.Get();
    PlayChoice::Stock stock(data ? data->dataProduct.listProduct.size() : 0, 0);
    for (size_t id = 0; id < stock.size(); ++id) stock[id] = PlayerPrefSave::GetTotalProduct(int(id));
    return stock;
}

PlayChoice::Stock PlayBot::Kept() const {
    std::vector<PlayChoice::PenFood> pens;
    for (const Ref<AnimalController>& ref : pens_)
        if (const AnimalController* pen = ref.Get()) pens.push_back({pen->idFood, pen->foodNeed});
    return PlayChoice::Plans(pens, OrderLines());
}

std::vector<std::vector<ItemMaterial>> PlayBot::OrderLines() const {
    std::vector<std::vector<ItemMaterial>> orders;
    if (const UIOder* board = board_.Get(); board && oderHouse_) {
        for (const Oder& oder : board->oders) {
            std::vector<ItemMaterial> lines;
            for (const ItemOderNeed& need : oder.ProductNeed)
                lines.push_back({need.idProduct, need.countNeed});
            orders.push_back(lines);
        }
    }
    return orders;
}

PlayChoice::Stock PlayBot::Plans() const {
    std::vector<PlayChoice::PenFood> pens;
    for (const Ref<AnimalController>& ref : pens_)
        if (const AnimalController* pen = ref.Get()) pens.push_back({pen->idFood, pen->foodNeed});
    std::vector<std::vector<ItemMaterial>> recipes = OrderLines();
    const DataManager* data = DataManager::instance.Get();
    for (const Ref<MachineController>& ref : machines_)
        if (const MachineController* machine = ref.Get())
            for (const ListProduce& recipe : machine->listProduce)
                if (LevelReached(data, recipe.idProduct)) recipes.push_back(recipe.itemMaterials);
    return PlayChoice::Plans(pens, recipes);
}

std::optional<int> PlayBot::RecipeFor(const MachineController& machine) const {
    const DataManager* data = DataManager::instance.Get();
    if (!data) return std::nullopt;
    std::vector<PlayChoice::RecipeSight> recipes;
    for (const ListProduce& recipe : machine.listProduce)
        recipes.push_back(
            {recipe.idProduct, recipe.status, recipe.itemMaterials, LevelReached(data, recipe.idProduct)});
    return PlayChoice::RecipeToStart(recipes, Stock(), Kept(), data->dataProduct.listProduct);
}

std::optional<int> PlayBot::SaleFor() const {
    const PlayChoice::Stock stock = Stock();
    const PlayChoice::Stock plans = Plans();
    std::optional<int> best;
    for (size_t id = 0; id < stock.size(); ++id)
        if (PlayChoice::SellProduct(stock[id], PlayChoice::Held(plans, int(id))) &&
            (!best || stock[id] > stock[size_t(*best)]))
            best = int(id);
    return best;
}

std::vector<int> PlayBot::Made() const {
    std::vector<int> made;
    const DataManager* data = DataManager::instance.Get();
    const auto active = [](const Component* c) { return c && c->gameObject()->activeInHierarchy(); };
    for (const Ref<FieldController>& ref : fields_)
        if (active(ref.Get())) made.push_back(ref->idProduct);
    for (const Ref<AnimalController>& ref : pens_)
        if (active(ref.Get())) made.push_back(ref->idProduct);
    for (const Ref<TreeController>& ref : trees_)
        if (active(ref.Get())) made.push_back(ref->idProduct);
    for (const Ref<MachineController>& ref : machines_)
        if (active(ref.Get()))
            for (const ListProduce& recipe : ref->listProduce)
                if (LevelReached(data, recipe.idProduct)) made.push_back(recipe.idProduct);
    return made;
}

PlayChoice::CustomerAnswer PlayBot::Answer(const CustomerController& customer) const {
    std::vector<PlayChoice::OrderLine> request;
    for (const ItemOderNeed& need : customer.oder.ProductNeed)
        request.push_back({need.idProduct, need.countNeed});
    return PlayChoice::AnswerCustomer(request, Stock(), Kept(), Made());
}

bool PlayBot::OrderToClaim() const {
    const UIOder* board = board_.Get();
    if (!board) return false;
    const PlayChoice::Stock stock = Stock();
    for (const Oder& oder : board->oders) {
        std::vector<PlayChoice::OrderLine> lines;
        for (const ItemOderNeed& need : oder.ProductNeed) lines.push_back({need.idProduct, need.countNeed});
        if (!lines.empty() && PlayChoice::ClaimOrder(lines, stock)) return true;
    }
    return false;
}

std::vector<const Component*> PlayBot::Panels(Kind kind) const {
    switch (kind) {
        case Kind::Machine:
            // The panel of another machine (walked past on the way) holds the farmer: it is closed.
            if (const UIMachine* panel = machinePanel_.Get();
                panel && panel->machine.Get() == task_->target.Get())
                return {panel};
            return {};
        case Kind::Order:
            return {board_.Get()};
        case Kind::Storage:
            return {storage_.Get(), storage_ ? storage_->popupSell.Get() : nullptr};
        case Kind::Wheel:
            return {wheel_.Get()};
        case Kind::Customer:
            if (const UICustomer* panel = BotHands::CustomerPanel();
                panel && panel->customer.Get() == task_->target.Get())
                return {panel};
            return {};
        default:
            return {};
    }
}

Button* PlayBot::ActionButton(int index) {
    const auto* panel = static_cast<const UIAction*>(actionPanel_.Get());
    const BaseUI* ui = panel ? panel->popup.Get() : nullptr;
    if (!ui || !ui->IsShown() || size_t(index) >= panel->listBtnAction.size()) return nullptr;
    Button* button = panel->listBtnAction[size_t(index)].Get();
    return BotHands::Usable(button) ? button : nullptr;
}

Button* PlayBot::HudButton(const char* path) const {
    const UIController* ui = UIController::instance.Get();
    return ui ? BotHands::Find(ui->UIMain.Get(), path) : nullptr;
}

Button* PlayBot::CloseButton(const Component* panel) {
    if (!panel) return nullptr;
    for (Button* button : panel->gameObject()->GetComponentsInChildren<Button>())
        if (button->gameObject()->name == "BtnClose" && BotHands::Usable(button)) return button;
    return nullptr;
}

}  // namespace hm
