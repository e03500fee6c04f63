/*
 * Samples the game once a frame, keeping counts of advertisements and spent gems, and writes a row
 * when the game clock enters a new minute. Those counts and the bot's are running totals, while
 * the idle column is the difference since the previous row.
 */
#include "game/bot/EconomyTrace.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "game/bot/PlayBot.h"
#include "game/core/DataManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/farm/UnlockItem.h"
#include "game/presentation/HouseAdNetwork.h"
#include "game/services/AdManager.h"

namespace hm {

EconomyTrace::EconomyTrace(std::ostream& out, const PlayBot* bot) : out_(out), bot_(bot) {
    out_ << kHeader << '\n';
}

void EconomyTrace::EndFrame() {
    const AdManager* ads = AdManager::Instance.Get();
    const auto* house = ads ? dynamic_cast<const HouseAdNetwork*>(ads->network.Get()) : nullptr;
    const bool watching = house && house->showing() != HouseAdNetwork::Format::Nothing;
    // Counted on the change from hidden to showing, so an advertisement that stays up for 300
    // frames adds one.
    if (watching && !watching_) ++ads_;
    watching_ = watching;
    // Gems only fall when they are spent; rewards and level-ups raise them.
    const double gems = PlayerPrefSave::Gem();
    // Balances of 50, 42, 45 and 40 on successive frames add 8 and 5, giving 13. The starting
    // value of -1 keeps the first frame out.
    if (gems_ >= 0. && gems < gems_) gemsSpent_ += gems_ - gems;
    gems_ = gems;

    const int minute = int(Time::time() / 60.f);
    // The first frame writes a row at once. A jump from minute 2 to 5 writes only the row for 5,
    // and the next is due at 6.
    if (minute >= nextMinute_) {
        Row(minute);
        nextMinute_ = minute + 1;
    }
}

void EconomyTrace::OnApplicationQuit() {
    out_.flush();
}

int EconomyTrace::PlotsUnlocked() {
    // The farm shows its plots only while it is loaded; in between, the last count stands.
    bool seen = false;
    int unlocked = 0;
    for (Scene* scene : World::Current().LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            for (const UnlockItem* plot : root->GetComponentsInChildren<UnlockItem>(true)) {
                seen = true;
                unlocked += plot->IsUnlocked() ? 1 : 0;
            }
    if (seen) plots_ = unlocked;
    return plots_;
}

void EconomyTrace::Row(int minute) {
    const DataManager* data = DataManager::instance.Get();
    long stock = 0;
    const size_t products = data ? data->dataProduct.listProduct.size() : 0;
    for (size_t id = 0; id < products; ++id) stock += PlayerPrefSave::GetTotalProduct(int(id));
    const float idle = bot_ ? bot_->idleSeconds() : 0.f;
    char line[256];
    std::snprintf(line, sizeof line, "%d,%d,%.1f,%.0f,%.0f,%ld,%d,%d,%d,%d,%.0f,%.1f", minute,
                  PlayerPrefSave::LevelCurrent(), double(PlayerPrefSave::ExpCurrent()),
                  PlayerPrefSave::Gold(), PlayerPrefSave::Gem(), stock, PlotsUnlocked(),
                  bot_ ? bot_->ordersFilled() : 0, bot_ ? bot_->customersServed() : 0, ads_, gemsSpent_,
                  double(idle - idleAtLastRow_));
    // Moved up only after the row is formatted, because the subtraction above needs the old value.
    idleAtLastRow_ = idle;
    out_ << line << '\n';
}

}  // namespace hm
