#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/platform/WallClock.h"

namespace hm {

class Text;

// The 30-minute double-experience boost. While it runs boostActive is set and the experience
// handler doubles every gain. Its end moment is stored under "TargetDate" (present only while a
// boost runs, written to disk at once), so a boost survives a restart and counts the time the
// game was closed. The boost button shows while no boost runs, the indicator while one does.
class SpecialCountdown : public Component {
public:
    static constexpr const char* kKeyTargetDate = "TargetDate";
    static constexpr int kBoostSeconds = 30 * 60;

    static inline bool boostActive = false;
    // The first one created; the gem shop reads it.
    static inline Ref<SpecialCountdown> instance;

    Ref<Text> countdownText;
    Ref<Text> countdownText2;
    // The moment the boost ends; empty before any was read or started (always in the past).
    std::optional<LocalDateTime> targetDate;
    bool countdownActive = true;
    Ref<GameObject> boostButton;
    Ref<GameObject> boost;

    // Starts a 30-minute boost from now, whatever runs.
    void CreateTimer();
    // Once a second while the refresh runs: ends the boost when its moment has come.
    void CalculateTimeRemaining();
    // "mm:ss" of the minutes and seconds components (hours are never shown).
    void UpdateTimerDisplay(int64_t timeRemainingSeconds);
    void ResetCountdown();

    // The stored form of a moment: 100-nanosecond ticks since 1 January of year 1, local time.
    static int64_t Ticks(const LocalDateTime& moment);
    // Null when the ticks name no real local moment.
    static std::optional<LocalDateTime> FromTicks(int64_t ticks);
    // "29:05" for 29 min 5 s; a negative span shows as 00:00.
    static std::string Format(int64_t seconds);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The stored end moment, read and checked; null when none is stored or it cannot be read.
    std::optional<LocalDateTime> ReadStored() const;
    void Run();
    void ShowRunning(bool running);
};

}  // namespace hm
