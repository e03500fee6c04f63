#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/core/WorldSystem.h"
#include "game/bot/BotHands.h"

namespace hm {

class Button;
class TutorialBot;

// Furnishes a room the way a player would, through the screen only: plays the tutorial first
// when the save is not past it, walks the farmer into the main house, buys the cheapest item it
// can afford with gems (and can have at its level), sees it chosen for its room, claims the idle
// gems and goes back to the farm. It prints what it bought and claimed. The run ends (onFinish)
// with 0 back on the farm, and kStuckExitCode, naming the step, when a step cannot be done (no
// item it can afford, the house out of reach, out of time).
class DecoBot : public WorldSystem {
public:
    static constexpr int kStuckExitCode = 3;
    // A step that shows no progress for this long is stuck.
    static constexpr float kStepSeconds = 40.f;

    DecoBot(std::ostream& out, std::function<void()> onFinish);
    ~DecoBot() override;

    bool finished() const { return exitCode_.has_value(); }
    int exitCode() const { return exitCode_.value_or(kStuckExitCode); }
    std::string step() const;

    void EndFrame() override;

private:
    enum class Step { Tutorial, WalkIn, OpenList, ChooseRoom, Buy, Claim, Back };

    void Decide();
    void Next(Step step);
    void Finish(int code, const std::string& why);
    // The cheapest item not owned that the balance and the level allow; false when there is none.
    bool PickItem();

    std::ostream& out_;
    std::function<void()> onFinish_;
    std::optional<int> exitCode_;
    BotHands hands_;
    std::unique_ptr<TutorialBot> tutorial_;
    std::optional<int> tutorialCode_;

    Step step_ = Step::Tutorial;
    float stepStartedAt_ = 0.f;
    int room_ = -1;
    int item_ = -1;
    double gemsBefore_ = 0.;
    std::string idleBefore_;
    bool claimTapped_ = false;
};

}  // namespace hm
