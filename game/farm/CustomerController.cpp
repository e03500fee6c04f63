/*
 * Runs one customer as a state machine. InitCustomer draws an order and sends the customer
 * walking, Update notices arrivals by distance, and the waiting state starts a patience timer.
 * SellProduct, Refuse or that timer ends the wait, and all three lead to GoHome, where Update
 * releases the waiting spot and deactivates the object. ChangeStatusCustomer calls itself on the
 * way, since ordering passes straight on to Move and paying straight on to GoHome. Gold and
 * experience are fixed when the order is drawn, while the stock is read afresh from
 * PlayerPrefSave.
 */
#include "game/farm/CustomerController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/WorldText.h"
#include "game/commerce/CameraOverview.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/MessageMission.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/farm/CustomerManager.h"
#include "game/farm/FarmerZone.h"
#include "game/farm/TurnAcceleration.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/IconSprite.h"
#include "game/presentation/SoundId.h"

namespace hm {

using Observer::EventDispatcherExtension;

namespace {

constexpr glm::vec4 kColorEnough{0.45f, 0.9f, 0.35f, 1.f};
constexpr glm::vec4 kColorNotEnough{1.f, 0.35f, 0.3f, 1.f};

// Returns null when there is no DataManager or the id lies outside the product list, so a caller
// with an unchecked id has to test the result.
const ItemProduct* Product(int id) {
    const DataManager* data = DataManager::instance.Get();
    if (!data || id < 0 || size_t(id) >= data->dataProduct.listProduct.size()) return nullptr;
    return &data->dataProduct.listProduct[size_t(id)];
}

bool Covered(const ItemOderNeed& line) {
    return PlayerPrefSave::GetTotalProduct(line.idProduct) >= line.countNeed;
}

}  // namespace

void CustomerController::Awake() {
    agent = GetComponent<NavMeshAgent>();
}

void CustomerController::Start() {
    if (Animator* a = anim.Get()) a->speed = 1.3f;
}

// Subscribing here and clearing in OnDisable keeps an inactive, pooled customer from reacting to
// stock changes, and a reused one from being subscribed twice.
void CustomerController::OnEnable() {
    listeners_.Add<EventID::OnChangeProduct, &CustomerController::OnChangeProduct>(this);
    listeners_.Add<EventID::ViewCameraFollowName, &CustomerController::ViewCameraFollowName>(this);
}

void CustomerController::ViewCameraFollowName(const std::string& obj) {
    CameraOverview::ViewTargetTutorialIfNamed(obj, transform());
}

void CustomerController::OnDisable() {
    listeners_.Clear();
    StopPatience();
}

void CustomerController::OnDestroy() {
    StopPatience();
}

// The targets and tempX must be set before the status change, because that one call draws the
// order from tempX and goes on to Move, which reads targetWait. A temp of 0 asks for 30 s of
// production, 1 for 60 s and any other value for 120 s.
void CustomerController::InitCustomer(Transform* _targetSpawn, Transform* _targetWait, int temp) {
    tempX = temp == 0 ? 30.f : temp == 1 ? 60.f : 120.f;
    targetSpawn = _targetSpawn;
    targetWait = _targetWait;
    if (MeshRenderer* body = meshChar.Get(); body && !Mat_Random.empty()) {
        // The upper bound size() - 1 would wrap around for an empty list, hence the emptiness test
        // above.
        std::uniform_int_distribution<size_t> pick(0, Mat_Random.size() - 1);
        body->material = Mat_Random[pick(random_)];
    }
    ChangeStatusCustomer(StatusCustomer::DistributionOder);
    if (DataManager* data = DataManager::instance.Get()) nameChar = data->RandomName();
}

void CustomerController::Trigger(const char* name) {
    if (Animator* a = anim.Get()) a->SetTrigger(name);
}

void CustomerController::ChangeStatusCustomer(StatusCustomer s) {
    // Repeating the current state leaves lastStatusCustomer alone but still runs the switch below.
    // A new customer depends on this, as it already stands in DistributionOder when InitCustomer
    // asks for that state.
    if (s != currentStatusCustomer) {
        lastStatusCustomer = currentStatusCustomer;
        currentStatusCustomer = s;
    }
    switch (s) {
        case StatusCustomer::DistributionOder:
            HideBubble();
            DistributionOder();
            break;
        case StatusCustomer::Move:
            HideBubble();
            Trigger("move");
            if (NavMeshAgent* a = agent.Get(); a && targetWait.Get())
                a->SetDestination(targetWait->position());
            break;
        case StatusCustomer::WaitOder:
            Trigger("idle");
            // Entering the state again restarts the wait at full length instead of leaving an
            // earlier timer running.
            StopPatience();
            patience_ = Timer::Once(TimeWait, this, [this] {
                Trigger("movesad");
                ChangeStatusCustomer(StatusCustomer::GoHome);
                LeaveSad(kFxTimeOut);
            });
            ShowBubble();
            break;
        // Takes the goods without checking the stock again; SellProduct does that check before it
        // asks for this state.
        case StatusCustomer::Pay: {
            HideBubble();
            UIController* ui = UIController::instance.Get();
            for (const ItemOderNeed& line : oder.ProductNeed)
                if (ui) ui->ChangeProduct(line.idProduct, -line.countNeed);
            if (ui) ui->ChangeGold(oder.gold, true);
            EventDispatcherExtension::PostEvent<EventID::OnChangeExp>(this, oder.exp);
            EffectManager* fx = EffectManager::instance.Get();
            if (fx) fx->SpawnIncomeTextUI(0, oder.gold);
            EventDispatcherExtension::PostEvent<EventID::OnUpdateMission>(this,
                                                                          MessageMission{kMissionPaid, 1});
            Trigger("movehappy");
            // The nested call makes GoHome the current state and Pay the last one before the
            // effect below is spawned.
            ChangeStatusCustomer(StatusCustomer::GoHome);
            if (fx)
                fx->SpawnFx(kFxPaid, transform()->position() + glm::vec3(0.f, kFxHeight, 0.f), transform());
            break;
        }
        // Sets no walking animation of its own, so whoever asks for this state triggers
        // "movehappy" or "movesad" first.
        case StatusCustomer::GoHome:
            HideBubble();
            if (NavMeshAgent* a = agent.Get(); a && targetSpawn.Get())
                a->SetDestination(targetSpawn->position());
            break;
    }
}

void CustomerController::DistributionOder() {
    const int level = PlayerPrefSave::LevelCurrent();
    // A reused customer still carries the lines of its previous order.
    oder.ProductNeed.clear();
    double gold = 0.;
    double exp = 0.;
    auto addLine = [&](int id, int count) {
        oder.ProductNeed.push_back(ItemOderNeed{id, 0, count});
        // A line whose product is unknown stays in the order but adds no gold or experience. With
        // price 10, exp 4 and count 3, a line adds 10 * 3 * 1.5 = 45 gold and 4 * 3 * 0.5 = 6
        // experience.
        if (const ItemProduct* p = Product(id)) {
            gold += double(p->price) * count * kPriceFactor;
            exp += double(p->exp) * count * kExpFactor;
        }
    };
    if (PlayerPrefSave::IdMissionCurrent() < kLastTutorialMission) {
        PlayerPrefSave::SetFirstOderCustomer(1);
        addLine(kTutorialProduct, kTutorialCount);
    } else {
        // Weighted by each unlocked product's share; a farm whose weights are all zero asks for
        // the first product.
        std::vector<int> unlocked;
        double total = 0.;
        if (const DataManager* data = DataManager::instance.Get())
            for (size_t i = 0; i < data->dataProduct.listProduct.size(); ++i)
                if (data->dataProduct.listProduct[i].levelUnlock <= level) {
                    unlocked.push_back(int(i));
                    total += std::max(0.f, data->dataProduct.listProduct[i].percent);
                }
        int id = 0;
        if (total > 0.) {
            // Walks the weights until r falls inside one. With weights 2, 0 and 3 and r = 2.5, the
            // first is passed and leaves 0.5, the zero weight is skipped, and 0.5 < 3 picks the
            // third.
            double r = std::uniform_real_distribution<double>(0., total)(random_);
            // Stands in if rounding in the subtractions leaves r just past the last weight; a
            // total above zero means the list is not empty.
            id = unlocked.back();
            for (int candidate : unlocked) {
                // The candidates are indices collected from the same product list above, so
                // Product finds a row for each.
                const double w = std::max(0.f, Product(candidate)->percent);
                if (w > 0. && r < w) {
                    id = candidate;
                    break;
                }
                r -= w;
            }
        }
        const float d = std::uniform_real_distribution<float>(0.5f, 1.f)(random_);
        int count = 1;
        if (const ItemProduct* p = Product(id); p && p->timeProduce > 0.f) {
            // A random half to whole share of what is produced in tempX seconds, rounded up.
            // Quantity 4 per 8 s over 60 s gives 30; with d = 0.75 that is 22.5, so 23 are asked
            // for. The clamp comes before the cast, so a huge result is cut to kMaxCount while it
            // is still a double.
            const double wanted = std::ceil(double(d) * (double(p->Quantity) / p->timeProduce * tempX));
            count = int(std::clamp(wanted, 1., double(kMaxCount)));
        }
        addLine(id, count);
    }
    // Under the default rounding mode halves go to the even number, so 2.5 becomes 2; gold keeps
    // its fraction.
    oder.exp = float(std::nearbyint(exp));
    oder.gold = float(gold);
    // One line gives 180 s of patience. This has to be set before the customer reaches WaitOder,
    // where the timer reads it.
    TimeWait = float(oder.ProductNeed.size()) * kSecondsPerLine;
    RefreshBubble();
    ChangeStatusCustomer(StatusCustomer::Move);
}

// Recomputes completeOder and rewrites the list from the current stock, but does not decide what
// is visible; that is left to ShowBubble and HideBubble. completeOder is set before the early
// return, so it is right even without a list object.
void CustomerController::RefreshBubble() {
    completeOder = std::all_of(oder.ProductNeed.begin(), oder.ProductNeed.end(), Covered);
    GameObject* list = objListMaterial.Get();
    if (!list) return;
    Transform* slots = list->transform();
    for (int k = 0; k < slots->childCount(); ++k) {
        GameObject* slot = slots->GetChild(k)->gameObject();
        const bool used = size_t(k) < oder.ProductNeed.size();
        // Slots beyond the order's lines are switched off, so none left over from a longer order
        // stays on show.
        slot->SetActive(used);
        if (!used) continue;
        const ItemOderNeed& line = oder.ProductNeed[size_t(k)];
        Transform* row = slot->transform();
        if (row->childCount() > 0)
            if (WorldText* icon = row->GetChild(0)->GetComponent<WorldText>())
                if (const ItemProduct* p = Product(line.idProduct))
                    icon->icon = IconSprite(p->icon).value_or(Sprite());
        if (row->childCount() > 1)
            if (WorldText* text = row->GetChild(1)->GetComponent<WorldText>()) {
                text->text = std::to_string(PlayerPrefSave::GetTotalProduct(line.idProduct)) + "/" +
                             std::to_string(line.countNeed);
                text->color = Covered(line) ? kColorEnough : kColorNotEnough;
            }
    }
}

// Shows either the sign or the list, going by completeOder, so RefreshBubble has to run first.
void CustomerController::ShowBubble() {
    if (GameObject* sign = objNotiComplete.Get()) sign->SetActive(completeOder);
    if (GameObject* list = objListMaterial.Get()) list->SetActive(!completeOder);
}

void CustomerController::HideBubble() {
    if (GameObject* sign = objNotiComplete.Get()) sign->SetActive(false);
    if (GameObject* list = objListMaterial.Get()) list->SetActive(false);
}

// The order is refreshed in every state, so completeOder is current on arrival, but the bubble is
// brought up only during the wait.
void CustomerController::OnChangeProduct() {
    RefreshBubble();
    if (currentStatusCustomer == StatusCustomer::WaitOder) ShowBubble();
}

void CustomerController::StopPatience() {
    patience_.Dispose();
}

void CustomerController::LeaveSad(int fx) {
    if (EffectManager* effects = EffectManager::instance.Get())
        effects->SpawnFx(fx, transform()->position() + glm::vec3(0.f, kFxHeight, 0.f), transform());
}

// Tests the stock directly instead of trusting completeOder, which is only as recent as the last
// refresh. A sale moves the state on to GoHome, so a second press cannot sell the same order again
// and only plays the click.
void CustomerController::SellProduct() {
    AudioManager* audio = AudioManager::instance.Get();
    if (currentStatusCustomer == StatusCustomer::WaitOder &&
        std::all_of(oder.ProductNeed.begin(), oder.ProductNeed.end(), Covered)) {
        ChangeStatusCustomer(StatusCustomer::Pay);
        if (audio) audio->PlaySound(SoundId::Sale);
    } else if (audio) {
        audio->PlaySound(SoundId::Click);
    }
    StopPatience();
}

void CustomerController::Refuse() {
    if (currentStatusCustomer != StatusCustomer::WaitOder) return;
    Trigger("movesad");
    ChangeStatusCustomer(StatusCustomer::GoHome);
    LeaveSad(kFxRefused);
    // Without this the timer would fire on the way home and play the time-out reaction after the
    // refusal.
    StopPatience();
}

// Undoes the zero scale set by OnTriggerEnter; the active flags still decide whether the sign or
// the list is seen.
void CustomerController::ClosePopup() {
    if (GameObject* list = objListMaterial.Get()) list->transform()->SetLocalScale(glm::vec3(1.f));
    if (GameObject* sign = objNotiComplete.Get()) sign->transform()->SetLocalScale(glm::vec3(1.f));
}

void CustomerController::OnTriggerEnter(Collider& other) {
    if (currentStatusCustomer != StatusCustomer::WaitOder || !IsFarmerBody(other)) return;
    EventDispatcherExtension::PostEvent<EventID::OnShowUICustomer>(this, this);
    // Zero scale hides the bubble without touching the active flags, which ShowBubble goes on
    // switching when the stock changes while the popup is open.
    if (GameObject* list = objListMaterial.Get()) list->transform()->SetLocalScale(glm::vec3(0.f));
    if (GameObject* sign = objNotiComplete.Get()) sign->transform()->SetLocalScale(glm::vec3(0.f));
}

void CustomerController::Update() {
    const glm::vec3 here = transform()->position();
    // A missing target counts as not reached, so the customer stays in its state.
    auto near = [&](const Ref<Transform>& t) {
        return t.Get() && glm::distance(here, t->position()) < kArriveDistance;
    };
    switch (currentStatusCustomer) {
        case StatusCustomer::GoHome:
            if (near(targetSpawn)) {
                // The waiting spot is released only here, so it stays taken during the whole walk
                // home. The return skips steering for the object just deactivated.
                if (CustomerManager* manager = CustomerManager::instance.Get()) manager->RemoveCustomer(this);
                gameObject()->SetActive(false);
                return;
            }
            break;
        case StatusCustomer::WaitOder:
            // Plays a random idle action each time timeDelay seconds have passed; rd of 0, 1 or 2
            // reaches the animator as 0, 0.5 or 1.
            if (Time::time() - timeTemp_ > timeDelay) {
                timeTemp_ = Time::time();
                const int rd = std::uniform_int_distribution<int>(0, 2)(random_);
                if (Animator* a = anim.Get()) {
                    a->SetFloat("rd", float(rd) * 0.5f);
                    a->SetTrigger("actionrd");
                }
            }
            break;
        case StatusCustomer::Move:
            if (near(targetWait)) ChangeStatusCustomer(StatusCustomer::WaitOder);
            break;
        default:
            break;
    }
    Steer();
}

void CustomerController::Steer() {
    if (NavMeshAgent* a = agent.Get()) TurnAcceleration(*a, *transform());
}

}  // namespace hm
