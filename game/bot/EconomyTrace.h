#pragma once

#include <ostream>

#include "engine/core/WorldSystem.h"

namespace hm {

class PlayBot;

// Writes the run's economy as CSV: a header row, then one row per minute of game time with the
// level, experience, gold, gems, the units held in storage, the plots bought, the orders filled
// and customers served, the advertisements watched, the gems spent and the seconds of that
// minute in which the bot (when one plays) had nothing to do.
class EconomyTrace : public WorldSystem {
public:
    static constexpr const char* kHeader =
        "minute,level,exp,gold,gems,stock,plots_unlocked,orders_filled,customers_served,ads_watched,gems_"
        "spent,"
        "idle_seconds";

    // bot may be null: its columns then stay at zero.
    EconomyTrace(std::ostream& out, const PlayBot* bot);

    void EndFrame() override;
    void OnApplicationQuit() override;

private:
    void Row(int minute);
    int PlotsUnlocked();

    std::ostream& out_;
    const PlayBot* bot_;
    int nextMinute_ = 0;
    bool watching_ = false;  // an advertisement is on screen
    int ads_ = 0;
    double gems_ = -1.;  // the balance at the last frame, -1 before the first
    double gemsSpent_ = 0.;
    float idleAtLastRow_ = 0.f;
    int plots_ = 0;
};

}  // namespace hm
