#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/time/Timer.h"
#include "game/core/AllActionPlayer.h"

namespace hm {

class DataManager;
struct ItemProduct;

// Kinds of value a farm object can keep under its position-derived keys. Anything else (a bool,
// an enumeration, a double) does not compile: callers turn flags and states into text first.
template <class T>
concept FollowPositionValue =
    std::same_as<T, int32_t> || std::same_as<T, float> || std::convertible_to<const T&, std::string_view>;

// The common base of the farm objects that keep their own progress (fields and their cells,
// trees, pens, machines): saved values keyed by where the object stands, and the one-second
// countdown behind every growth and production timer, with its gem price, its early finish and
// its catch-up after the game was closed.
class BaseFarm : public Component {
public:
    // Seconds left on the running countdown (0 once it has ended). Writing 1 ends it at the next tick.
    float time = 0.f;
    // The start value of the latest countdown.
    float timeMax = 0.f;
    // The running one-second ticker; disposing it stops the countdown.
    TimerHandle CountDownTime;

    // The key of prefix at this object's current place.
    std::string KeyFollowPosition(std::string_view key) const;

    // A key this object keeps its progress under. Two farm objects whose keys have the same text
    // would share their progress, which the scene check reports; shown, when not empty, is how
    // the report names a key whose text is not a saved key itself.
    struct SavedKey {
        std::string text;
        std::string shown;
    };
    // Every key this object saves under. The default is a countdown under the shared
    // "TimeCooldown" and a status of the object's own kind; a kind that saves otherwise says so.
    virtual std::vector<SavedKey> SavedKeys() const;

    template <FollowPositionValue T>
    void SaveFollowPosition(std::string_view key, const T& _value) {
        if constexpr (std::same_as<T, int32_t>)
            SaveInt(key, _value);
        else if constexpr (std::same_as<T, float>)
            SaveFloat(key, _value);
        else
            SaveString(key, std::string_view(_value));
    }
    int GetValueIntFollowPosition(std::string_view key, int defaultValue) const;
    float GetValueFloatFollowPosition(std::string_view key, float defaultValue) const;
    std::string GetValueStringFollowPosition(std::string_view key, std::string_view defaultValue) const;

    // Calls _startCountdown at once, then ticks every second of game time (no ticks while the
    // time scale is 0): each tick takes 1 from time, calls _actionReduce, and once time is 0 or
    // less sets it to 0, stops and calls _complete. A start value T ends on tick ceil(T), and
    // one of 0 or less on the first. A countdown still running is stopped first, so one object
    // never runs two.
    void StartCountDownTime(float _timeMax, std::function<void()> _complete,
                            std::function<void()> _startCountdown = nullptr,
                            std::function<void()> _actionReduce = nullptr);
    bool CountingDown() const { return CountDownTime.IsActive(); }
    // StartCountDownTime whose seconds left are kept under key: saved at once, so a game left
    // before the first tick (even one just resumed after time away) keeps them, then after every
    // tick, before _actionReduce runs.
    void StartSavedCountDown(std::string_view key, float _timeMax, std::function<void()> _complete,
                             std::function<void()> _actionReduce = nullptr);

    // Gems asked to finish a countdown with secondsLeft to go: a gem per whole minute, at least 1
    // and at most 1000.
    static int GemPrice(float secondsLeft);

    // Ends the running countdown at its next tick.
    void FinishEarly() { time = 1.f; }
    // Charges price gems (mirrored to the backend) when the balance covers it.
    static bool PayGem(int price);
    // PayGem, then FinishEarly; false (and nothing charged) when the gems are short.
    bool FinishEarlyWithGem(int price);
    // Asks for a rewarded advertisement whose reward finishes the countdown early. With none
    // ready nothing happens and the countdown goes on.
    void FinishEarlyWithAd();

    // Whole seconds since the game was last paused or quit, never negative: a clock set back
    // counts as no time away instead of taking progress back.
    static int OfflineSeconds();
    // For a countdown of at most fullTime seconds that was running when the game was left, with
    // its seconds left saved under key: the seconds still to go, or none when it ran out while the
    // game was away. A saved time outside 0..fullTime is logged naming the key and taken as the
    // nearest end.
    std::optional<float> RemainingAfterOffline(std::string_view key, float fullTime) const;

protected:
    // Row id of data's product table, or an empty row when there is none; the first miss per flag
    // is logged naming this object as "kind 'name'", so a bad scene value is reported, not read out
    // of range.
    const ItemProduct& ProductRow(const DataManager* data, int id, std::string_view kind,
                                  bool& reported) const;

    // Shows one button of the action panel for this object: kind, what pressing it does (bind it
    // with WhileAlive, so a press after the object is gone does nothing), whether the other
    // buttons go first (alone), and the icon and count for the kinds that show them.
    void OfferAction(AllActionPlayer kind, std::function<void()> action, bool alone, std::string icon = {},
                     int count = 0);
    // Clears and hides the action panel.
    void CloseActionPanel();

private:
    void SaveInt(std::string_view key, int32_t value);
    void SaveFloat(std::string_view key, float value);
    void SaveString(std::string_view key, std::string_view value);
};

}  // namespace hm
