/*
 * Keeps farm objects' values in the key-value store under keys made from their position, and runs
 * their one-second countdown. Callers start a countdown with callbacks for each tick and for the
 * end; time is the shared state that ticks lower, gem prices are worked out from and early
 * finishes overwrite. After a restart, RemainingAfterOffline turns the saved seconds and the time
 * away into what is left, which the caller passes to a new countdown. Without a store, saves are
 * dropped with a warning and reads give the caller's default.
 */
#include "game/farm/BaseFarm.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/WhileAlive.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/CurrencyManager.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/MessageUIAction.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/farm/PositionKey.h"
#include "game/services/AdManager.h"

namespace hm {

namespace {

KeyValueStore* StoreFor(const std::string& key) {
    KeyValueStore* store = KeyValueStore::Main();
    if (!store) Log::Warn("no saved-state store is open; '", key, "' is not kept");
    return store;
}

}  // namespace

std::vector<BaseFarm::SavedKey> BaseFarm::SavedKeys() const {
    const std::string at = KeyFollowPosition("");
    return {{KeyFollowPosition("TimeCooldown"), ""},
            {std::string(typeid(*this).name()) + "\n" + at,
             "the status key at position " + nlohmann::json(at).dump()}};
}

// Made from the position at the moment of the call, so an object that moves no longer finds what
// it saved before.
std::string BaseFarm::KeyFollowPosition(std::string_view key) const {
    return PositionKey::Make(key, transform()->position());
}

void BaseFarm::SaveInt(std::string_view key, int32_t value) {
    const std::string k = KeyFollowPosition(key);
    if (KeyValueStore* s = StoreFor(k)) s->SetInt(k, value);
}

void BaseFarm::SaveFloat(std::string_view key, float value) {
    const std::string k = KeyFollowPosition(key);
    if (KeyValueStore* s = StoreFor(k)) s->SetFloat(k, value);
}

void BaseFarm::SaveString(std::string_view key, std::string_view value) {
    const std::string k = KeyFollowPosition(key);
    if (KeyValueStore* s = StoreFor(k)) s->SetString(k, value);
}

int BaseFarm::GetValueIntFollowPosition(std::string_view key, int defaultValue) const {
    KeyValueStore* s = KeyValueStore::Main();
    return s ? s->GetInt(KeyFollowPosition(key), defaultValue) : defaultValue;
}

float BaseFarm::GetValueFloatFollowPosition(std::string_view key, float defaultValue) const {
    KeyValueStore* s = KeyValueStore::Main();
    return s ? s->GetFloat(KeyFollowPosition(key), defaultValue) : defaultValue;
}

std::string BaseFarm::GetValueStringFollowPosition(std::string_view key,
                                                   std::string_view defaultValue) const {
    KeyValueStore* s = KeyValueStore::Main();
    return s ? s->GetString(KeyFollowPosition(key), defaultValue) : std::string(defaultValue);
}

void BaseFarm::StartCountDownTime(float _timeMax, std::function<void()> _complete,
                                  std::function<void()> _startCountdown,
                                  std::function<void()> _actionReduce) {
    if (_startCountdown) _startCountdown();
    // Stopped before time is overwritten, so an old ticker cannot count the new value down.
    CountDownTime.Dispose();
    time = _timeMax;
    timeMax = _timeMax;
    CountDownTime = Timer::Interval(
        1.f, this, [this, complete = std::move(_complete), reduce = std::move(_actionReduce)] {
            time -= 1.f;
            if (reduce) reduce();
            // A start of 2.5 goes 1.5, 0.5, -0.5 and ends on the third tick. reduce has by then
            // seen the -0.5; complete sees 0. The ticker is disposed before complete runs, so
            // complete may start another countdown without having it stopped here.
            if (time <= 0.f) {
                time = 0.f;
                CountDownTime.Dispose();
                if (complete) complete();
            }
        });
}

void BaseFarm::StartSavedCountDown(std::string_view key, float _timeMax, std::function<void()> _complete,
                                   std::function<void()> _actionReduce) {
    // The key is copied into the callback because the text behind a string_view may be gone by the
    // first tick.
    StartCountDownTime(_timeMax, std::move(_complete), nullptr,
                       [this, key = std::string(key), reduce = std::move(_actionReduce)] {
                           SaveFollowPosition(key, time);
                           if (reduce) reduce();
                       });
    // Must follow StartCountDownTime, which sets time.
    SaveFollowPosition(key, time);
}

// Part seconds and part minutes are dropped: 119.9 s cost 1 gem, 120 s cost 2, 185 s cost 3. The
// test for the upper limit is negated so that NaN also lands on 1000 and never reaches the cast to
// int, as an oversized value would not either.
int BaseFarm::GemPrice(float secondsLeft) {
    const double whole = std::trunc(double(secondsLeft));
    if (!(whole < 60000.0)) return 1000;
    if (whole < 120.0) return 1;
    return int(whole) / 60;
}

bool BaseFarm::PayGem(int price) {
    if (PlayerPrefSave::Gem() < price) return false;
    UIController* ui = UIController::instance.Get();
    if (!ui) {
        Log::Warn("no UIController: a speed-up of ", price, " gems cannot be charged");
        return false;
    }
    ui->ChangeGem(-price, true);
    return true;
}

// Pays first, so a refused payment leaves the countdown untouched.
bool BaseFarm::FinishEarlyWithGem(int price) {
    if (!PayGem(price)) return false;
    FinishEarly();
    return true;
}

void BaseFarm::FinishEarlyWithAd() {
    AdManager* ads = AdManager::Instance.Get();
    if (!ads) return;
    // The reward can come after this object is gone; WhileAlive then drops the call.
    ads->ShowRewardedAd(WhileAlive<&BaseFarm::FinishEarly>(this));
}

int BaseFarm::OfflineSeconds() {
    const int offline = CurrencyManager::Offline(PlayerPrefSave::TimeExit());
    if (offline >= 0) return offline;
    Log::Warn("TimeExit lies ", -offline, " s ahead of the clock (clock set back); counted as no time away");
    return 0;
}

// Without a saved value the default 0 counts as run out, so the caller gets none.
std::optional<float> BaseFarm::RemainingAfterOffline(std::string_view key, float fullTime) const {
    const double offline = OfflineSeconds();
    double saved = GetValueFloatFollowPosition(key, 0.f);
    const double full = std::max(0.f, fullTime);
    // Written as a negated range test so that NaN fails it too and becomes 0. With a full time of
    // 60, a saved 90 becomes 60 and a saved -5 becomes 0.
    if (!(saved >= 0 && saved <= full)) {
        const double fixed = saved > full ? full : 0;
        Log::Warn("saved ", KeyFollowPosition(key), " ", saved, " s is outside 0..", full, " s; taken as ",
                  fixed, " s");
        saved = fixed;
    }
    // Equality counts as finished, so a returned value is above 0: 50 s saved and 20 s away leave
    // 30.
    if (saved <= offline) return std::nullopt;
    return float(saved - offline);
}

void BaseFarm::OfferAction(AllActionPlayer kind, std::function<void()> action, bool alone, std::string icon,
                           int count) {
    MessageUIAction m;
    m.isShow = true;
    m.isShowOne = alone;
    m.actionPlayer = kind;
    m.action = std::move(action);
    m.icon = std::move(icon);
    m.count = count;
    Observer::EventDispatcherExtension::PostEvent<EventID::OnShowUIAction>(this, std::move(m));
}

// Sends a message with its fields left at their defaults, where OfferAction sets isShow.
void BaseFarm::CloseActionPanel() {
    Observer::EventDispatcherExtension::PostEvent<EventID::OnShowUIAction>(this, MessageUIAction{});
}

// The id is the index into the table: 10 rows accept 0 to 9. The caller owns reported, so each
// flag gives one warning however often the row is asked for.
const ItemProduct& BaseFarm::ProductRow(const DataManager* data, int id, std::string_view kind,
                                        bool& reported) const {
    // Static because a reference to it is returned and must outlive the call.
    static const ItemProduct none;
    if (data && id >= 0 && size_t(id) < data->dataProduct.listProduct.size())
        return data->dataProduct.listProduct[size_t(id)];
    if (!reported) {
        reported = true;
        Log::Warn(kind, " '", name(), "': product ", id,
                  data ? " is not a row of the product table" : " cannot be looked up without a DataManager");
    }
    return none;
}

}  // namespace hm
