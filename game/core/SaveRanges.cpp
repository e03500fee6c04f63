/*
 * Brings saved numbers back into the ranges that the loaded tables allow. Apply walks the known
 * keys and passes each to a Checker, which reads the number, and logs, counts and rewrites it only
 * when it lies outside. The tables must be loaded first, since the upper ends for level, mission
 * and mission counters come from their sizes and values.
 */
#include "game/core/SaveRanges.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "game/core/InvariantText.h"
#include "game/core/PlayerPrefSave.h"

namespace hm {

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr float kFloatMax = std::numeric_limits<float>::max();

class Checker {
public:
    explicit Checker(KeyValueStore& store) : store_(store) {}

    void Int(const std::string& key, int lo, int hi) {
        const auto value = store_.GetNumber(key);
        // A key with no number is left as it is, so a new save gains no keys here.
        if (!value || (*value >= lo && *value <= hi)) return;
        // The value is known to be outside, so not below lo means above hi: with the range 1 to
        // 30, -3 becomes 1 and 99 becomes 30.
        const int fixed = *value < lo ? lo : hi;
        Report(key, *value, lo, hi, fixed);
        store_.SetInt(key, fixed);
    }
    void Float(const std::string& key, float lo, float hi) {
        const auto value = store_.GetNumber(key);
        if (!value || (*value >= lo && *value <= hi)) return;
        const float fixed = *value < lo ? lo : hi;
        Report(key, *value, lo, hi, fixed);
        store_.SetFloat(key, fixed);
    }
    int fixedCount() const { return fixed_; }

private:
    void Report(const std::string& key, double value, double lo, double hi, double fixed) {
        ++fixed_;
        // An end at the float maximum means no upper limit and prints as nothing, leaving the
        // logged range open.
        const auto end = [](double v) {
            return v >= kFloatMax ? std::string("") : InvariantText::FormatDouble(v);
        };
        Log::Warn(store_.path().empty() ? std::string("saved state") : store_.path().string(), ": key '", key,
                  "' holds ", InvariantText::FormatDouble(value), ", outside its range ", end(lo), "..",
                  end(hi), "; set to ", InvariantText::FormatDouble(fixed));
    }

    KeyValueStore& store_;
    int fixed_ = 0;
};

}  // namespace

int SaveRanges::Apply(const GameData& tables) {
    KeyValueStore* store = KeyValueStore::Main();
    if (!store) return 0;
    Checker check(*store);
    // Row k of the level table describes level k; row 0 is no level anyone plays.
    const int lastLevel = std::max(1, int(tables.dataLevelUp.size()) - 1);
    // A table of 31 rows gives 30 as the last level; an empty one still gives 1, which keeps the
    // low end from passing the high end.
    check.Int("LevelCurrent", 1, lastLevel);
    check.Float("ExpCurrent", 0.f, kFloatMax);
    // Just past the chain's end means the chain is done.
    const int missions = int(tables.dataMission.listMission.size());
    check.Int("IdMissionCurrent", 0, missions);
    for (int id = 0; id < missions; ++id)
        check.Int("CountMission" + std::to_string(id), 0,
                  std::max(0, tables.dataMission.listMission[size_t(id)].CountNeed));
    for (size_t id = 0; id < tables.dataProduct.listProduct.size(); ++id)
        check.Int("TotalProduct" + std::to_string(id), 0, kIntMax);
    for (const char* counter : {"CountPlayGame", "TotalTimePlayGame", "TutorialStep", "TotalOderCurrent"})
        check.Int(counter, 0, kIntMax);
    for (const char* flag : {"FirstOder", "FirstOderCustomer"}) check.Int(flag, 0, 1);
    for (const char* volume : {"Music", "Sound", "Vibration"}) check.Float(volume, 0.f, 1.f);
    // Reading the balances brings them into range (and sets an unreadable one aside).
    PlayerPrefSave::Gold();
    PlayerPrefSave::Gem();
    // Only corrections made by the checker are counted, not what the two balance reads may have
    // changed.
    return check.fixedCount();
}

}  // namespace hm
