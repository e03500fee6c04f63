/*
 * Runs a timed boost against the wall clock: the end moment is stored, and the time left is worked
 * out anew from it at each refresh. Start resumes a stored boost and CreateTimer begins a new one;
 * both go through Run, which sets the display and schedules CalculateTimeRemaining once a second.
 * That method also ends the boost, clearing the flags, the stored key and the refresh together.
 * The date helpers at the top convert between calendar dates and day counts for the stored tick
 * form.
 */
#include "game/farm/SpecialCountdown.h"

#include <charconv>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/Text.h"

namespace hm {

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;
constexpr int64_t kSecondsPerDay = 86'400;
constexpr const char* kRefresh = "CalculateTimeRemaining";

// Days from 1970-01-01 to a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day falls at the very end, where it shifts no other month.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are moved down first to land in the right
    // 400-year block.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 = 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year block has 146097 days, and 719468 days lie between 1 March of year 0 and 1
    // January 1970.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int64_t year;
    int month;
    int day;
};

// The inverse of DaysFromCivil. It must keep the same March-based year and the same offset, or
// stored moments would come back as other dates.
Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out the leap days before dividing by 365, so the last day of a leap
    // year does not spill into the next one.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

// Equals -719162; subtracting it moves the day count's origin from 1970 to 1 January of year 1.
const int64_t kDayOfYearOne = DaysFromCivil(1, 1, 1);

KeyValueStore* Store() {
    return KeyValueStore::Main();
}

}  // namespace

// Built from the local calendar fields, not from epochSeconds. Midnight on 1 January 1970 gives
// 719162 days, or 621355968000000000 ticks. Fractions of a second are not kept.
int64_t SpecialCountdown::Ticks(const LocalDateTime& moment) {
    const int64_t days = DaysFromCivil(moment.year, moment.month, moment.day) - kDayOfYearOne;
    const int64_t seconds = days * kSecondsPerDay + moment.hour * 3600 + moment.minute * 60 + moment.second;
    return seconds * kTicksPerSecond;
}

std::optional<LocalDateTime> SpecialCountdown::FromTicks(int64_t ticks) {
    // Negative ticks are refused here, so the divisions and remainders below never meet a negative
    // number.
    if (ticks < 0) return std::nullopt;
    const int64_t seconds = ticks / kTicksPerSecond;
    const int64_t days = seconds / kSecondsPerDay;
    const int64_t inDay = seconds % kSecondsPerDay;
    const Civil date = CivilFromDays(days + kDayOfYearOne);
    // Checked on the 64-bit year, before it is narrowed to int.
    if (date.year > 9999) return std::nullopt;
    return WallClock::FromLocal(int(date.year), date.month, date.day, int(inDay / 3600),
                                int(inDay % 3600 / 60), int(inDay % 60));
}

std::string SpecialCountdown::Format(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[16];
    // Whole hours drop out: 3725 s shows as "02:05", while a full boost of 1800 s shows as
    // "30:00".
    std::snprintf(text, sizeof text, "%02d:%02d", int(seconds / 60 % 60), int(seconds % 60));
    return text;
}

std::optional<LocalDateTime> SpecialCountdown::ReadStored() const {
    KeyValueStore* store = Store();
    if (!store || !store->HasKey(kKeyTargetDate)) return std::nullopt;
    const std::string text = store->GetString(kKeyTargetDate);
    int64_t ticks = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    std::optional<LocalDateTime> moment;
    // The number must fill the whole text: "123abc" and an empty string both count as unreadable.
    if (error == std::errc() && end == text.data() + text.size()) moment = FromTicks(ticks);
    if (!moment) {
        // Kept aside for a look, so the bad value is not lost; the boost counts as ended.
        Log::Warn("saved state: \"", kKeyTargetDate, "\" holds \"", text,
                  "\", which is not a moment; kept as \"", kKeyTargetDate, ".unreadable\", no boost runs");
        store->SetString(std::string(kKeyTargetDate) + ".unreadable", text);
        store->DeleteKey(kKeyTargetDate);
        return std::nullopt;
    }
    // A clock set back never lengthens a boost: it ends at most 30 minutes from now.
    const LocalDateTime latest = WallClock::FromEpochSeconds(WallClock::Now().epochSeconds + kBoostSeconds);
    if (moment->epochSeconds > latest.epochSeconds) {
        Log::Warn(
            "saved state: the boost's end lies more than 30 minutes ahead (clock set back?); it ends in ",
            "30 minutes");
        moment = latest;
        // The shortened end is stored as well, or the next start would read the far moment again
        // and grant another full 30 minutes.
        store->SetString(kKeyTargetDate, std::to_string(Ticks(latest)));
        store->Save();
    }
    return moment;
}

void SpecialCountdown::Awake() {
    // A later instance leaves the first in place, and OnDestroy clears the reference only for the
    // instance that holds it.
    if (!instance) instance = this;
}

void SpecialCountdown::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void SpecialCountdown::Start() {
    // A stored key decides first. Without one, countdownActive is still true by default, so Run is
    // entered with an empty targetDate, finds no time left and puts the display into its ended
    // state at once.
    if (KeyValueStore* store = Store(); store && store->HasKey(kKeyTargetDate)) {
        targetDate = ReadStored();
        // Covers an unreadable value as well as a boost that ran out while the game was closed.
        if (!targetDate || targetDate->epochSeconds <= WallClock::Now().epochSeconds) {
            countdownActive = false;
            boostActive = false;
            if (GameObject* o = boost.Get()) o->SetActive(false);
            ResetCountdown();
            return;
        }
    } else if (!countdownActive) {
        return;
    }
    countdownActive = true;
    boostActive = true;
    Run();
}

// Replaces the end moment rather than adding to it: with 10 minutes left, the new boost ends in 30
// minutes, not 40.
void SpecialCountdown::CreateTimer() {
    targetDate = WallClock::FromEpochSeconds(WallClock::Now().epochSeconds + kBoostSeconds);
    if (KeyValueStore* store = Store()) {
        store->SetString(kKeyTargetDate, std::to_string(Ticks(*targetDate)));
        store->Save();
    }
    countdownActive = true;
    boostActive = true;
    Run();
}

void SpecialCountdown::Run() {
    ShowRunning(true);
    // Called at once so the text is right before the first second passes. It may find the boost
    // over and clear countdownActive, which is why the flag is tested after it.
    CalculateTimeRemaining();
    // One refresh serves every boost started while it runs.
    if (countdownActive && !IsInvoking(kRefresh))
        InvokeRepeating(kRefresh, 1.f, 1.f, [this] { CalculateTimeRemaining(); });
}

void SpecialCountdown::CalculateTimeRemaining() {
    // Taken from the clock rather than counted down, so late or skipped refreshes add no error.
    int64_t left = targetDate ? targetDate->epochSeconds - WallClock::Now().epochSeconds : 0;
    if (left <= 0) {
        left = 0;
        countdownActive = false;
        boostActive = false;
        ShowRunning(false);
        ResetCountdown();
        Log::Debug("Countdown finished!");
        // Nothing is left to count until the next boost starts one again.
        CancelInvoke(kRefresh);
    }
    UpdateTimerDisplay(left);
}

void SpecialCountdown::UpdateTimerDisplay(int64_t timeRemainingSeconds) {
    const std::string text = Format(timeRemainingSeconds);
    if (Text* t = countdownText.Get()) t->text = text;
    if (Text* t = countdownText2.Get()) t->text = text;
}

void SpecialCountdown::ResetCountdown() {
    if (KeyValueStore* store = Store()) store->DeleteKey(kKeyTargetDate);
}

void SpecialCountdown::ShowRunning(bool running) {
    if (GameObject* o = boostButton.Get()) o->SetActive(!running);
    if (GameObject* o = boost.Get()) o->SetActive(running);
}

}  // namespace hm
