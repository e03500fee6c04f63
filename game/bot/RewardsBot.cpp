/*
 * Goes through a fixed list of steps, one at a time, from the tutorial to the running boost.
 * EndFrame gives the frame to the tutorial bot until that bot reports a code; after that Decide
 * reads the screen whenever the hands are free, and the hands are flushed at the end of the frame.
 * Decide moves on by what it sees, such as a popup opening or the wheel coming to rest. Next
 * restarts the step's clock and records gold and gems, which is what Won later measures against,
 * and Finish stores the code that ends the run.
 */
#include "game/bot/RewardsBot.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/bot/TutorialBot.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/farm/ChestOnMap.h"
#include "game/farm/SpecialCountdown.h"
#include "game/rewards/FortuneWheelManager.h"
#include "game/rewards/UIBoost.h"
#include "game/rewards/UIRewardGold.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIMain.h"

namespace hm {

// The callback stores the tutorial bot's code for EndFrame to pick up on the next frame, so the
// tutorial bot is not replaced or destroyed inside its own call.
RewardsBot::RewardsBot(std::ostream& out, std::function<void()> onFinish)
    : out_(out),
      onFinish_(std::move(onFinish)),
      tutorial_(std::make_unique<TutorialBot>(out, [this] { tutorialCode_ = tutorial_->exitCode(); })) {}

// Defined here because the header only forward-declares TutorialBot, and unique_ptr needs the full
// type to delete it.
RewardsBot::~RewardsBot() = default;

std::string RewardsBot::step() const {
    // Indexed by the Step enumerators, so the names must stay in the same order as the enum.
    static const char* const kNames[] = {"the tutorial",         "opening the wheel", "the free spin",
                                         "the spin for a video", "closing the wheel", "walking to the chest",
                                         "the chest's video",    "opening the boost", "the boost's video"};
    return kNames[int(step_)];
}

void RewardsBot::EndFrame() {
    if (finished()) return;
    if (step_ == Step::Tutorial) {
        if (!tutorialCode_) return tutorial_->EndFrame();
        // A failed tutorial ends this run with the tutorial bot's own code.
        if (*tutorialCode_ != 0) return Finish(*tutorialCode_, "the tutorial could not be played through");
        Next(Step::OpenWheel);
    }
    if (!hands_.busy()) Decide();
    hands_.Flush();
}

// The snapshot belongs to the step's start: a prize paid before Next is called would be missing
// from what Won reports for the new step.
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

// Compares the saved balances with the snapshot. Gold going from 100 to 350 and gems from 5 to 7
// gives "+250 gold, +2 gems"; a balance that did not change is left out.
std::string RewardsBot::Won() const {
    std::string won;
    // Whole amounts, so the lines add up to the saved balances.
    if (const double gold = PlayerPrefSave::Gold() - gold_; gold != 0.)
        won += "+" + std::to_string(std::llround(gold)) + " gold";
    if (const double gems = PlayerPrefSave::Gem() - gems_; gems != 0.)
        won += (won.empty() ? "+" : ", +") + std::to_string(std::llround(gems)) + " gems";
    return won.empty() ? "nothing" : won;
}

// The code is set before the callback runs, so finished() and exitCode() already hold when the
// owner is told.
void RewardsBot::Finish(int code, const std::string& why) {
    hands_.Drain();
    out_ << "bot: " << why << std::endl;
    exitCode_ = code;
    if (onFinish_) onFinish_();
}

void RewardsBot::Decide() {
    const float now = Time::time();
    // Checked before the waits below, so a screen that does not settle still ends the run.
    if (now - stepStartedAt_ > kStepSeconds) return Finish(kStuckExitCode, "stuck at " + step());
    if (hands_.WatchAdvertisement()) {
        // Watching a video is progress of the step that asked for it.
        stepStartedAt_ = now;
        return;
    }
    if (!hands_.Calm(now)) return;
    // From a new farm, the tutorial ends in the house's rooms; the rewards are out on the farm.
    if (hands_.LeaveRooms()) return;

    FortuneWheelManager* wheel = Wheel();
    switch (step_) {
        case Step::Tutorial:
            return;
        case Step::OpenWheel:
            if (BotHands::Shown(wheel)) return Next(Step::FreeSpin);
            if (Button* open = HudButton("FarmLeft/BtnSpin"); BotHands::Usable(open)) hands_.Tap(open);
            return;
        case Step::FreeSpin:
        case Step::VideoSpin: {
            if (!wheel) return;
            // The balance is not read while the wheel turns; spinSeen_ remembers the turn so that
            // the next standstill counts as its end.
            if (wheel->isStarted()) {
                spinSeen_ = true;
                return;
            }
            // At rest after a turn: report the prize, then go from the free spin to the video
            // spin, or from that one to closing the wheel.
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
                hands_.Tap(wheel->FreeTurnButton.Get());
            } else {
                hands_.Tap(wheel->PaidTurnButton.Get());
            }
            return;
        }
        case Step::CloseWheel:
            if (!BotHands::Shown(wheel)) return Next(Step::Chest);
            hands_.Tap(wheel->btnClose.Get());
            return;
        case Step::Chest: {
            // The popup opening is what marks the chest as reached, so the farmer is stopped here.
            if (BotHands::Shown(ChestPopup())) {
                hands_.Release();
                return Next(Step::ChestVideo);
            }
            ChestOnMap* chest = RewardedChest();
            const Transform* farmer = BotHands::Farmer();
            if (!chest || !farmer) return Finish(kStuckExitCode, "no rewarded chest on the farm");
            // A chest scaled to zero is not standing on the farm yet, so the run ends instead of
            // walking to it.
            if (chest->transform()->localScale().x <= 0.f)
                return Finish(kStuckExitCode,
                              "the chests stand on the farm from level 3; this save is at level " +
                                  std::to_string(PlayerPrefSave::LevelCurrent()));
            hands_.WalkTo(chest->transform()->position(), kReachDistance);
            return;
        }
        case Step::ChestVideo: {
            UIRewardGold* popup = ChestPopup();
            // The step began with the popup shown, so its absence now means it has closed, and the
            // gain since the step's start is the chest's.
            if (!BotHands::Shown(popup)) {
                out_ << "prize: the chest paid " << Won() << " for a video" << std::endl;
                return Next(Step::Boost);
            }
            hands_.Tap(BotHands::Find(popup, "Panel/BtnAds"));
            return;
        }
        case Step::Boost:
            // A boost that is already running ends the run with 0 without asking for another
            // video.
            if (SpecialCountdown::boostActive) return Finish(0, "the boost already runs; every reward taken");
            if (BotHands::Shown(BoostOffer())) return Next(Step::BoostVideo);
            if (Button* boost = HudButton("FarmLeft/Boost/BtnBoost"); BotHands::Usable(boost))
                hands_.Tap(boost);
            return;
        case Step::BoostVideo:
            if (SpecialCountdown::boostActive) {
                out_ << "prize: double experience for 30 minutes, started for a video" << std::endl;
                return Finish(0, "every reward taken");
            }
            hands_.Tap(BotHands::Find(BoostOffer(), "Panel/BtnAds"));
            return;
    }
}

// The wheel is searched for until one is found, then kept in the Ref; an empty Ref starts a new
// search. The two popup lookups below work the same way.
FortuneWheelManager* RewardsBot::Wheel() {
    if (!wheel_) wheel_ = BotHands::FirstInLoadedScenes<FortuneWheelManager>();
    return wheel_.Get();
}

UIRewardGold* RewardsBot::ChestPopup() {
    if (!chestPopup_) chestPopup_ = BotHands::FirstInLoadedScenes<UIRewardGold>();
    return chestPopup_.Get();
}

UIBoost* RewardsBot::BoostOffer() {
    if (!boostOffer_) boostOffer_ = BotHands::FirstInLoadedScenes<UIBoost>();
    return boostOffer_.Get();
}

// The search does not stop at the first match, so with several rewarded chests the last one
// visited is kept.
ChestOnMap* RewardsBot::RewardedChest() {
    if (chest_) return chest_.Get();
    for (Scene* scene : World::Current().LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            for (ChestOnMap* chest : root->GetComponentsInChildren<ChestOnMap>())
                if (chest->isRewardedChest) chest_ = chest;
    return chest_.Get();
}

// Gives null while there is no UIController; the callers pass the result through Usable before
// they tap.
Button* RewardsBot::HudButton(const char* path) const {
    const UIController* ui = UIController::instance.Get();
    return ui ? BotHands::Find(ui->UIMain.Get(), path) : nullptr;
}

}  // namespace hm
