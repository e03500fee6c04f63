/*
 * Settles presses on shop offers: a money offer ends in a notice, while a gem offer checks the
 * balance, moves both currencies through UIController and returns whether it did.
 */
#include "game/rewards/ShopOffer.h"

#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/NotiManager.h"
#include "game/presentation/SoundId.h"
#include "game/rewards/RewardTexts.h"

namespace hm {

namespace {

void Notice(int row) {
    NotiManager* noti = NotiManager::instance.Get();
    LanguageManager* language = LanguageManager::instance.Get();
    if (noti && language) noti->ShowNoti(language->GetValueLanguage(row));
}

}  // namespace

void ShopOffer::MoneyOffer() {
    Notice(RewardTexts::kNoPurchases);
}

bool ShopOffer::BuyGoldWithGems(double gold, double gems) {
    UIController* ui = UIController::instance.Get();
    if (!ui) return false;
    // A balance equal to the price is enough: 50 gems pay a price of 50, while 49 end in the
    // notice with nothing changed.
    if (PlayerPrefSave::Gem() < gems) {
        Notice(RewardTexts::kGemsShort);
        return false;
    }
    ui->ChangeGem(-gems, true);
    ui->ChangeGold(gold, true);
    if (AudioManager* audio = AudioManager::instance.Get()) audio->PlaySound(SoundId::Payment);
    return true;
}

}  // namespace hm
