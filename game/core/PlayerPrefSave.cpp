/*
 * Maps each saved value to a key in the main KeyValueStore through a small layer of typed helpers.
 * Reads ask the store directly and fall back to a default, while writes go through Store, which
 * logs when no store is open. Gold and gems take a longer path, GetMoney and SetMoney, because
 * they are kept as text and an unreadable balance is repaired while it is read. Several keys are
 * built from a name or id, so the key texts are part of the save format: changing one leaves the
 * values already stored under it unreachable.
 */
#include "game/core/PlayerPrefSave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/WallClock.h"
#include "game/core/InvariantText.h"

namespace hm {

// The sum is taken in 64 bits, where two ints cannot overflow, and then clamped: the largest int
// plus 1 stays the largest int.
int SaturatingAdd(int a, int b) {
    const int64_t sum = int64_t(a) + int64_t(b);
    return int(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

namespace {

constexpr const char* kGold = "Gold";
constexpr const char* kGem = "Gem";
// Serves both a new player without the key and a balance that had to be set aside as unreadable.
constexpr double kGoldDefault = 400;
constexpr double kGemDefault = 10;

// Used by the write helpers alone. The read helpers fetch the store themselves, so a read without
// a store gives its default silently.
KeyValueStore* Store(std::string_view keyForLog) {
    KeyValueStore* store = KeyValueStore::Main();
    if (!store) Log::Warn("no saved-state store is open; '", keyForLog, "' is not kept");
    return store;
}

int GetInt(std::string_view key, int defaultValue) {
    KeyValueStore* s = KeyValueStore::Main();
    return s ? s->GetInt(key, defaultValue) : defaultValue;
}
float GetFloat(std::string_view key, float defaultValue) {
    KeyValueStore* s = KeyValueStore::Main();
    return s ? s->GetFloat(key, defaultValue) : defaultValue;
}
std::string GetString(std::string_view key) {
    KeyValueStore* s = KeyValueStore::Main();
    return s ? s->GetString(key) : std::string();
}
bool HasKey(std::string_view key) {
    KeyValueStore* s = KeyValueStore::Main();
    return s && s->HasKey(key);
}
void SetInt(std::string_view key, int value) {
    if (KeyValueStore* s = Store(key)) s->SetInt(key, value);
}
void SetFloat(std::string_view key, float value) {
    if (KeyValueStore* s = Store(key)) s->SetFloat(key, value);
}
void SetString(std::string_view key, std::string_view value) {
    if (KeyValueStore* s = Store(key)) s->SetString(key, value);
}
// Counters and stocks stop at the ends of their 32-bit range instead of wrapping round.
void AddInt(const std::string& key, int count) {
    // An absent key counts as 0, so the first call stores count itself.
    SetInt(key, SaturatingAdd(GetInt(key, 0), count));
}

// The word between the numbers keeps pairs apart: 1 and 12 give "1number12", 11 and 2 give
// "11number2", where plain joining would give "112" for both.
std::string DecoKey(const char* prefix, int id, int number) {
    return prefix + std::to_string(id) + "number" + std::to_string(number);
}

// Moves an unreadable balance aside under a key of its own (never over an earlier, different
// one) and starts the balance again from its default.
void SetAsideMoney(KeyValueStore& store, const char* key, double defaultValue) {
    // The old text is read for the log before SetAside moves it and the default takes its place.
    const std::string what = store.HoldsString(key) ? "'" + store.GetString(key) + "'" : "(not text)";
    const std::string aside = store.SetAside(key);
    store.SetString(key, InvariantText::FormatDouble(defaultValue));
    Log::Warn("saved ", key, " ", what, " is not a number; kept as '", aside, "' and ", key,
              " starts again at ", InvariantText::FormatDouble(defaultValue));
}

// A missing key gives the default without writing it, so the balance is first stored by a setter
// or a repair.
double GetMoney(const char* key, double defaultValue) {
    KeyValueStore* s = KeyValueStore::Main();
    if (!s || !s->HasKey(key)) return defaultValue;
    std::optional<double> value = s->GetNumber(key);  // as an older or foreign writer stored it
    // A stored text takes precedence over GetNumber's result: "12,7" gives 12.7, while "abc" gives
    // no value and goes to SetAsideMoney below.
    if (s->HoldsString(key)) value = InvariantText::ParseDouble(s->GetString(key));
    if (!value || !std::isfinite(*value)) {
        SetAsideMoney(*s, key, defaultValue);
        return defaultValue;
    }
    if (*value < 0) {
        Log::Warn("saved ", key, " ", InvariantText::FormatDouble(*value), " is below 0; set to 0");
        // Written back so that the next read finds a valid 0 and does not log again.
        s->SetString(key, "0");
        return 0;
    }
    return *value;
}

// Just infinities and NaN are stopped here. A negative value is stored as given, and GetMoney
// turns it into 0 on the next read.
void SetMoney(const char* key, double value) {
    if (!std::isfinite(value)) {
        Log::Warn("refused to save ", key, " = ", value, ": not a finite number");
        return;
    }
    SetString(key, InvariantText::FormatDouble(value));
}

}  // namespace

// The text form for the saved moments; SetTimeIdleDeco uses it directly, while setters such as
// SetTimeExit store whatever text the caller passes.
std::string PlayerPrefSave::CurrentDateTimeText() {
    return WallClock::FormatIso(WallClock::Now());
}

int PlayerPrefSave::CountPlayGame() {
    return GetInt("CountPlayGame", 0);
}
void PlayerPrefSave::SetCountPlayGame(int value) {
    SetInt("CountPlayGame", value);
}
std::string PlayerPrefSave::TimeTotalIdleDeco() {
    return GetString("TimeTotalIdleDeco");
}
void PlayerPrefSave::SetTimeTotalIdleDeco(std::string_view value) {
    SetString("TimeTotalIdleDeco", value);
}
double PlayerPrefSave::Gold() {
    return GetMoney(kGold, kGoldDefault);
}
void PlayerPrefSave::SetGold(double value) {
    SetMoney(kGold, value);
}
double PlayerPrefSave::Gem() {
    return GetMoney(kGem, kGemDefault);
}
void PlayerPrefSave::SetGem(double value) {
    SetMoney(kGem, value);
}
std::string PlayerPrefSave::TimeExit() {
    return GetString("TimeExit");
}
void PlayerPrefSave::SetTimeExit(std::string_view value) {
    SetString("TimeExit", value);
}
// Levels start at 1, so a new save reads as level 1 and not 0.
int PlayerPrefSave::LevelCurrent() {
    return GetInt("LevelCurrent", 1);
}
void PlayerPrefSave::SetLevelCurrent(int value) {
    SetInt("LevelCurrent", value);
}
float PlayerPrefSave::ExpCurrent() {
    return GetFloat("ExpCurrent", 0.f);
}
void PlayerPrefSave::SetExpCurrent(float value) {
    SetFloat("ExpCurrent", value);
}
int PlayerPrefSave::TotalTimePlayGame() {
    return GetInt("TotalTimePlayGame", 0);
}
void PlayerPrefSave::SetTotalTimePlayGame(int value) {
    SetInt("TotalTimePlayGame", value);
}
int PlayerPrefSave::TutorialStep() {
    return GetInt("TutorialStep", 0);
}
void PlayerPrefSave::SetTutorialStep(int value) {
    SetInt("TutorialStep", value);
}
int PlayerPrefSave::IdLanguage() {
    return GetInt("IdLanguage", 0);
}
void PlayerPrefSave::SetIdLanguage(int value) {
    SetInt("IdLanguage", value);
}

// The key's presence is what marks the item as unlocked; CheckUnlockItem does not look at the
// value, so writing 0 would not lock it again.
void PlayerPrefSave::UnlockItem(std::string_view nameItem) {
    SetInt("UnlockItem" + std::string(nameItem), 1);
}
bool PlayerPrefSave::CheckUnlockItem(std::string_view nameItem) {
    return HasKey("UnlockItem" + std::string(nameItem));
}
void PlayerPrefSave::SavePrice(std::string_view nameItem, float priceChange) {
    SetFloat("price" + std::string(nameItem), priceChange);
}
float PlayerPrefSave::GetPrice(std::string_view nameItem, float priceOrigin) {
    const std::string key = "price" + std::string(nameItem);
    // The first call fixes the price in the save. If it stored 5 and a later call passes 8 as
    // priceOrigin, the result is still 5 until SavePrice changes it.
    if (!HasKey(key)) SetFloat(key, priceOrigin);
    return GetFloat(key, 0.f);
}

int PlayerPrefSave::GetTotalProduct(int idProduct) {
    return GetInt("TotalProduct" + std::to_string(idProduct), 0);
}
// count is a difference, not a new total: with 3 in stock, -1 leaves 2. Nothing here stops the
// total at 0, so a caller that takes goods has to check the stock first.
void PlayerPrefSave::ChangeTotalProduct(int idProduct, int count) {
    AddInt("TotalProduct" + std::to_string(idProduct), count);
}

int PlayerPrefSave::TotalOderCurrent() {
    return GetInt("TotalOderCurrent", 0);
}
void PlayerPrefSave::SetTotalOderCurrent(int value) {
    SetInt("TotalOderCurrent", value);
}
int PlayerPrefSave::FirstOder() {
    return GetInt("FirstOder", 0);
}
void PlayerPrefSave::SetFirstOder(int value) {
    SetInt("FirstOder", value);
}
int PlayerPrefSave::FirstOderCustomer() {
    return GetInt("FirstOderCustomer", 0);
}
void PlayerPrefSave::SetFirstOderCustomer(int value) {
    SetInt("FirstOderCustomer", value);
}

// The default applies until a value is saved; a saved 0 is kept as 0 and does not fall back to it.
float PlayerPrefSave::Music() {
    return GetFloat("Music", 0.3f);
}
void PlayerPrefSave::SetMusic(float value) {
    SetFloat("Music", value);
}
float PlayerPrefSave::Sound() {
    return GetFloat("Sound", 1.f);
}
void PlayerPrefSave::SetSound(float value) {
    SetFloat("Sound", value);
}
float PlayerPrefSave::Vibration() {
    return GetFloat("Vibration", 1.f);
}
void PlayerPrefSave::SetVibration(float value) {
    SetFloat("Vibration", value);
}

// Ownership works like UnlockItem: CheckOwnDeco tests for the key and ignores its value.
void PlayerPrefSave::UnlockDeco(int id, int number) {
    SetInt(DecoKey("OwnDeco", id, number), 1);
}
bool PlayerPrefSave::CheckOwnDeco(int id, int number) {
    return HasKey(DecoKey("OwnDeco", id, number));
}
// Stamps the present moment itself, so the caller passes no time; each call replaces the earlier
// stamp for that pair.
void PlayerPrefSave::SetTimeIdleDeco(int id, int number) {
    SetString(DecoKey("TimeIdleDeco", id, number), CurrentDateTimeText());
}
std::string PlayerPrefSave::GetTimeSaveIdleDeco(int id, int number) {
    return GetString(DecoKey("TimeIdleDeco", id, number));
}
// Replaces the stored count, unlike SaveAdsDeco, which adds to its own.
void PlayerPrefSave::SetGemIdleDeco(int id, int number, int count) {
    SetInt(DecoKey("GemIdleDeco", id, number), count);
}
int PlayerPrefSave::GetGemIdleDeco(int id, int number) {
    return GetInt(DecoKey("GemIdleDeco", id, number), 0);
}
void PlayerPrefSave::SetDecoCurrent(int id, int number) {
    SetInt("DecoCurrent" + std::to_string(id), number);
}
int PlayerPrefSave::GetDecoCurrent(int id) {
    // -1 means that no choice has been saved for this id, which keeps it distinct from a saved
    // number 0.
    return GetInt("DecoCurrent" + std::to_string(id), -1);
}
// Each call counts one more for the pair; there is no reset here, and the count stops at the
// largest int.
void PlayerPrefSave::SaveAdsDeco(int id, int number) {
    AddInt(DecoKey("AdsDeco", id, number), 1);
}
int PlayerPrefSave::GetAdsDeco(int id, int number) {
    return GetInt(DecoKey("AdsDeco", id, number), 0);
}

std::string PlayerPrefSave::TimeSpinWheel() {
    return GetString("TimeSpinWheel");
}
void PlayerPrefSave::SetTimeSpinWheel(std::string_view value) {
    SetString("TimeSpinWheel", value);
}
int PlayerPrefSave::IdMissionCurrent() {
    return GetInt("IdMissionCurrent", 0);
}
void PlayerPrefSave::SetIdMissionCurrent(int value) {
    SetInt("IdMissionCurrent", value);
}
int PlayerPrefSave::GetCountMission(int idMission) {
    return GetInt("CountMission" + std::to_string(idMission), 0);
}
// Adds to the stored progress despite its name: with 3 saved, a count of 2 makes 5. Passing a full
// total would therefore count the earlier progress twice.
void PlayerPrefSave::SetCountMission(int idMission, int count) {
    AddInt("CountMission" + std::to_string(idMission), count);
}

}  // namespace hm
