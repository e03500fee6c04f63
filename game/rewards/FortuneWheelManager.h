#pragma once

#include <random>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Timer.h"
#include "game/core/GameRandom.h"
#include "game/rewards/FortuneWheelSector.h"

namespace hm {

class Button;
class Text;
class Transform;

// The fortune wheel panel. The prize is drawn by weight before the wheel moves; the wheel then
// turns five full turns plus the prize's sector angle with a smooth 4-second ease and pays when
// it stops. One spin is free per timeSpinFree seconds, counted from the saved TimeSpinWheel, so
// the wait goes on while the game is closed; any other spin is paid with a rewarded
// advertisement. Built by WheelPrefab.
class FortuneWheelManager : public Component {
public:
    static constexpr float kSpinSeconds = 4.f;
    // Five full turns, less 20 degrees, so the pointer rests inside the sector and not on its edge.
    static constexpr float kTurns = 1800.f - 20.f;

    Ref<Button> PaidTurnButton;
    Ref<Button> FreeTurnButton;
    Ref<Button> btnClose;
    Ref<Transform> Circle;  // the wheel; turns about its Z axis
    std::vector<FortuneWheelSector> Sectors;
    Ref<Text> txtTime;
    int timeSpinFree = 10800;

    // The sector a draw r (0 to the sum of the weights) picks: the first whose running sum of
    // weights reaches r; sector 0 when none does (all weights 0, or rounding at the top).
    static int DrawSector(std::span<const FortuneWheelSector> sectors, float r);
    // The angle table: (360 div n) × (i + 1) degrees, whole-number division.
    static float SectorAngle(int sectorCount, int i);

    void OpenSpin();
    void ClosePopup();
    // The spin button: free while a free spin is available, otherwise after a rewarded video.
    void TurnWheelButtonClick();
    // Pays the prize of the sector the wheel stopped on.
    void RewardCoins(float awardCoins);
    void EnableButton(Button* button);
    void DisableButton(Button* button);

    bool isStarted() const { return _isStarted; }
    bool isFreeTurnAvailable() const { return _isFreeTurnAvailable; }
    float finalAngle() const { return _finalAngle; }
    float startAngle() const { return _startAngle; }
    int finalSector() const { return _finalSector; }
    void SeedRandom(unsigned seed) { random_.seed(seed); }

    void Start() override;
    void Update() override;

private:
    void FreeTurnTick();
    void TurnWheel(bool isFree);
    void SetFreeAvailable(bool available);

    bool _isStarted = false;
    float _finalAngle = 0.f;
    float _startAngle = 0.f;
    float _currentLerpRotationTime = 0.f;
    bool _isFreeTurnAvailable = false;
    int _finalSector = 0;
    TimerHandle freeTurnTimer_;
    std::mt19937 random_{GameRandom::NextSeed()};
};

}  // namespace hm
