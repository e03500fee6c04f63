#include "game/bot/RewardsBot.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/bot/TutorialBot.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/farm/ChestOnMap.h"
#include "game/farm/SpecialCountdown.h"
#include "game/presentation/HouseAdNetwork.h"
#include "game/rewards/FortuneWheelManager.h"
#include "game/rewards/UIBoost.h"
#include "game/rewards/UIRewardGold.h"
#include "game/services/AdManager.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIMain.h"

namespace hm {

namespace {

// Time for the game to answer a tap before the bot looks again.
constexpr float kTapSeconds = 0.3f;

glm::vec2 Flat(const glm::vec3& v) {
    return {v.x, v.z};
}

template <class T>
T* FirstInLoadedScenes() {
    for (Scene* scene : World::Current().LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            if (T* t = root->GetComponentInChildren<T>()) return t;
    return nullptr;
}

bool Usable(const Button* button) {
    return button && button->gameObject()->activeInHierarchy() && button->IsInteractable();
}

bool Shown(const Component* panel) {
    const BaseUI* ui = panel ? panel->GetComponent<BaseUI>() : nullptr;
    return ui && ui->IsShown();
}

Button* Find(const Component* panel, const char* path) {
    Transform* t = panel ? panel->transform()->Find(path) : nullptr;
    return t ? t->GetComponent<Button>() : nullptr;
}

}  // namespace

RewardsBot::RewardsBot(std::ostream& out, std::function<void()> onFinish)
    : out_(out),
      onFinish_(std::move(onFinish)),
      tutorial_(std::make_unique<TutorialBot>(out, [this] { tutorialCode_ = tutorial_->exitCode(); })) {}

RewardsBot::~RewardsBot() = default;

std::string RewardsBot::step() const {
    static const char* const kNames[] = {"the tutorial",         "opening the wheel", "the free spin",
                                         "the spin for a video", "closing the wheel", "walking to the chest",
                                         "the chest's video",    "opening the boost", "the boost's video"};
    return kNames[int(step_)];
}

void RewardsBot::EndFrame() {
    if (finished()) return;
    if (step_ == Step::Tutorial) {
        if (!tutorialCode_) return tutorial_->EndFrame();
        if (*tutorialCode_ != 0) return Finish(*tutorialCode_, "the tutorial could not be played through");
        Next(Step::OpenWheel);
    }
    if (!finger_.busy()) Decide();
    finger_.Flush();
}

void RewardsBot::Next(Step step) {
    step_ = step;
    stepStartedAt_ = Time::time();
    spinSeen_ = false;
    Snapshot();
}

void RewardsBot::Snapshot() {
    gold_ = PlayerPrefSave::Gold();
    gems_ = PlayerPrefSave::Gem();
}

std::string RewardsBot::Won() const {
    std::string won;
    // Whole amounts, so the lines add up to the saved balances.
    if (const double gold = PlayerPrefSave::Gold() - gold_; gold != 0.)
        won += "+" + std::to_string(std::llround(gold)) + " gold";
    if (const double gems = PlayerPrefSave::Gem() - gems_; gems != 0.)
        won += (won.empty() ? "+" : ", +") + std::to_string(std::llround(gems)) + " gems";
    return won.empty() ? "nothing" : won;
}

void RewardsBot::Finish(int code, const std::string& why) {
    finger_.Release();
    while (finger_.Flush()) {
    }
    out_ << "bot: " << why << std::endl;
    exitCode_ = code;
    if (onFinish_) onFinish_();
}

void RewardsBot::Decide() {
    const float now = Time::time();
    if (now - stepStartedAt_ > kStepSeconds) return Finish(kStuckExitCode, "stuck at " + step());
    if (WatchAdvertisement()) return;
    if (now < calmUntil_) return;

    FortuneWheelManager* wheel = Wheel();
    switch (step_) {
        case Step::Tutorial:
            return;
        case Step::OpenWheel:
            if (Shown(wheel)) return Next(Step::FreeSpin);
            if (Button* open = HudButton("FarmLeft/BtnSpin"); Usable(open)) TapButton(open);
            return;
        case Step::FreeSpin:
        case Step::VideoSpin: {
            if (!wheel) return;
            if (wheel->isStarted()) {
                spinSeen_ = true;
                return;
            }
            if (spinSeen_) {
                out_ << "prize: the wheel's " << (step_ == Step::FreeSpin ? "free spin" : "spin for a video")
                     << " paid " << Won() << std::endl;
                return Next(step_ == Step::FreeSpin ? Step::VideoSpin : Step::CloseWheel);
            }
            if (step_ == Step::FreeSpin) {
                // The free spin is known a second after the wheel first shows.
                if (now - stepStartedAt_ < 1.2f) return;
                if (!wheel->isFreeTurnAvailable())
                    return Finish(kStuckExitCode,
                                  "no free spin left: the next one is in " +
                                      (wheel->txtTime ? wheel->txtTime->text : std::string("?")));
                TapButton(wheel->FreeTurnButton.Get());
            } else {
                TapButton(wheel->PaidTurnButton.Get());
            }
            return;
        }
        case Step::CloseWheel:
            if (!Shown(wheel)) return Next(Step::Chest);
            TapButton(wheel->btnClose.Get());
            return;
        case Step::Chest: {
            if (Shown(ChestPopup())) {
                finger_.Release();
                return Next(Step::ChestVideo);
            }
            ChestOnMap* chest = RewardedChest();
            const Transform* farmer = Farmer();
            if (!chest || !farmer) return Finish(kStuckExitCode, "no rewarded chest on the farm");
            if (chest->transform()->localScale().x <= 0.f)
                return Finish(kStuckExitCode,
                              "the chests stand on the farm from level 3; this save is at level " +
                                  std::to_string(PlayerPrefSave::LevelCurrent()));
            WalkTo(chest->transform()->position());
            return;
        }
        case Step::ChestVideo: {
            UIRewardGold* popup = ChestPopup();
            if (!Shown(popup)) {
                out_ << "prize: the chest paid " << Won() << " for a video" << std::endl;
                return Next(Step::Boost);
            }
            TapButton(Find(popup, "Panel/BtnAds"));
            return;
        }
        case Step::Boost:
            if (SpecialCountdown::boostActive) return Finish(0, "the boost already runs; every reward taken");
            if (Shown(BoostOffer())) return Next(Step::BoostVideo);
            if (Button* boost = HudButton("FarmLeft/Boost/BtnBoost"); Usable(boost)) TapButton(boost);
            return;
        case Step::BoostVideo:
            if (SpecialCountdown::boostActive) {
                out_ << "prize: double experience for 30 minutes, started for a video" << std::endl;
                return Finish(0, "every reward taken");
            }
            TapButton(Find(BoostOffer(), "Panel/BtnAds"));
            return;
    }
}

FortuneWheelManager* RewardsBot::Wheel() {
    if (!wheel_) wheel_ = FirstInLoadedScenes<FortuneWheelManager>();
    return wheel_.Get();
}

UIRewardGold* RewardsBot::ChestPopup() {
    if (!chestPopup_) chestPopup_ = FirstInLoadedScenes<UIRewardGold>();
    return chestPopup_.Get();
}

UIBoost* RewardsBot::BoostOffer() {
    if (!boostOffer_) boostOffer_ = FirstInLoadedScenes<UIBoost>();
    return boostOffer_.Get();
}

ChestOnMap* RewardsBot::RewardedChest() {
    if (chest_) return chest_.Get();
    for (Scene* scene : World::Current().LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            for (ChestOnMap* chest : root->GetComponentsInChildren<ChestOnMap>())
                if (chest->isRewardedChest) chest_ = chest;
    return chest_.Get();
}

Transform* RewardsBot::Farmer() const {
    const GameManager* manager = GameManager::instance.Get();
    return manager ? manager->player.Get() : nullptr;
}

Button* RewardsBot::HudButton(const char* path) const {
    const UIController* ui = UIController::instance.Get();
    return ui ? Find(ui->UIMain.Get(), path) : nullptr;
}

bool RewardsBot::WatchAdvertisement() {
    const AdManager* ads = AdManager::Instance.Get();
    auto* house = ads ? dynamic_cast<HouseAdNetwork*>(ads->network.Get()) : nullptr;
    if (!house || house->showing() == HouseAdNetwork::Format::Nothing) return false;
    finger_.Release();
    // Watched to its reward, as a player who wants it would, then closed.
    const bool done = house->showing() == HouseAdNetwork::Format::Interstitial || house->rewardEarned();
    if (Button* close = house->btnClose.Get(); done && house->CanClose() && Usable(close)) TapButton(close);
    stepStartedAt_ = Time::time();
    return true;
}

bool RewardsBot::TapButton(Button* button) {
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

void RewardsBot::WalkTo(const glm::vec3& point) {
    const Transform* farmer = Farmer();
    const EventSystem* events = EventSystem::current();
    if (!farmer) return finger_.Release();
    const glm::vec2 way = Flat(point) - Flat(farmer->position());
    if (glm::length(way) < kReachDistance) return finger_.Release();
    const glm::vec2 screen(float(Screen::width()), float(Screen::height()));
    // Open ground low in the middle of the screen, where a thumb rests.
    for (const glm::vec2 at : {glm::vec2(0.5f, 0.3f), glm::vec2(0.5f, 0.45f), glm::vec2(0.3f, 0.4f)}) {
        const glm::vec2 origin = at * screen;
        if (events && events->IsPointerOverUI(origin)) continue;
        // Screen right is world +x and screen up world +z, as the joystick reads them.
        return finger_.Steer(origin, glm::normalize(way));
    }
    finger_.Release();
}

}  // namespace hm
