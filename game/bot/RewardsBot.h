#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "game/bot/BotHands.h"

namespace hm {

class Button;
class ChestOnMap;
class FortuneWheelManager;
class Transform;
class TutorialBot;
class UIBoost;
class UIRewardGold;

// Takes the farm's rewards the way a player would, through the screen only: plays the tutorial
// first when the save is not past it, then spins the wheel's free spin, spins once more for a
// video, walks to the rewarded chest and takes its gold for a video, and starts the boost for a
// video. Each prize is printed on its own line with what it paid. The run ends (onFinish) with 0
// once the boost runs, and kStuckExitCode, naming the step, when a step cannot be done (no free
// spin left, no video to watch, the chest out of reach, out of time).
class RewardsBot : public WorldSystem {
public:
    static constexpr int kStuckExitCode = 3;
    // A step that shows no progress for this long is stuck.
    static constexpr float kStepSeconds = 40.f;
    // Closer than this the farmer has reached the chest without its popup opening.
    static constexpr float kReachDistance = 1.f;

    RewardsBot(std::ostream& out, std::function<void()> onFinish);
    ~RewardsBot() override;

    bool finished() const { return exitCode_.has_value(); }
    int exitCode() const { return exitCode_.value_or(kStuckExitCode); }
    std::string step() const;

    void EndFrame() override;

private:
    enum class Step {
        Tutorial,
        OpenWheel,
        FreeSpin,
        VideoSpin,
        CloseWheel,
        Chest,
        ChestVideo,
        Boost,
        BoostVideo
    };

    void Decide();
    void Next(Step step);
    void Finish(int code, const std::string& why);
    // The gold and gems won since the last snapshot, as "+N gold, +M gems".
    std::string Won() const;
    void Snapshot();

    FortuneWheelManager* Wheel();
    UIRewardGold* ChestPopup();
    UIBoost* BoostOffer();
    ChestOnMap* RewardedChest();
    Button* HudButton(const char* path) const;

    std::ostream& out_;
    std::function<void()> onFinish_;
    std::optional<int> exitCode_;
    BotHands hands_;
    std::unique_ptr<TutorialBot> tutorial_;
    std::optional<int> tutorialCode_;

    Step step_ = Step::Tutorial;
    float stepStartedAt_ = 0.f;
    bool spinSeen_ = false;  // the wheel started turning in this step
    double gold_ = 0.;
    double gems_ = 0.;
    Ref<FortuneWheelManager> wheel_;
    Ref<UIRewardGold> chestPopup_;
    Ref<UIBoost> boostOffer_;
    Ref<ChestOnMap> chest_;
};

}  // namespace hm
