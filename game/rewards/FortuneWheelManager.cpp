/*
 * Draws a prize, turns the wheel to it and pays when it stops. TurnWheel picks the sector before
 * anything moves, so the animation in Update merely shows a settled result, and the prize callback
 * runs after the last frame of the turn. A free turn saves its moment, from which a timer counts
 * the wait for the next one; other turns start from a rewarded ad's callback. _finalSector links
 * the draw, the stop angle and the payment.
 */
#include "game/rewards/FortuneWheelManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/WallClock.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/SoundId.h"
#include "game/rewards/RewardTexts.h"
#include "game/services/AdManager.h"
#include "game/services/SingularManager.h"
#include "game/services/TenjinController.h"
#include "game/ui/UIMain.h"

namespace hm {

namespace {

void PlaySound(int id) {
    if (AudioManager* audio = AudioManager::instance.Get()) audio->PlaySound(id);
}

void SendSpinEvent(std::string_view name) {
    TenjinController::SpinWheel(name);
    if (SingularManager* singular = SingularManager::Instance.Get()) singular->SpinWheel(name);
}

UIMain* Hud() {
    UIController* ui = UIController::instance.Get();
    return ui ? ui->UIMain.Get() : nullptr;
}

}  // namespace

// Probabilities are weights that need not add up to 1. With 20, 30 and 50, r = 20 gives sector 0
// and r = 45 gives sector 1. Sector 0 is also the answer when r lies above the sum or the list is
// empty.
int FortuneWheelManager::DrawSector(std::span<const FortuneWheelSector> sectors, float r) {
    float sum = 0.f;
    for (size_t i = 0; i < sectors.size(); ++i) {
        sum += sectors[i].Probability;
        if (r <= sum) return int(i);
    }
    return 0;
}

float FortuneWheelManager::SectorAngle(int sectorCount, int i) {
    // The division is in whole degrees, exact when the count divides 360, and the count must not
    // be 0. With 8 sectors, sector 2 stops at 135.
    return float(360 / sectorCount * (i + 1));
}

void FortuneWheelManager::Start() {
    const std::string saved = PlayerPrefSave::TimeSpinWheel();
    if (saved.empty()) {
        _isFreeTurnAvailable = true;
    } else if (std::string error; !WallClock::Parse(saved, &error)) {
        // Counting from an unreadable moment would hold the free spin back for ever.
        Log::Warn("saved state: TimeSpinWheel: ", error, "; the free spin is offered now");
        _isFreeTurnAvailable = true;
    }
    // Checked each second, so the countdown text moves and the free spin comes due without the
    // popup being reopened.
    freeTurnTimer_ = Timer::Interval(1.f, this, [this] { FreeTurnTick(); });
}

void FortuneWheelManager::FreeTurnTick() {
    if (_isFreeTurnAvailable) {
        SetFreeAvailable(true);
        return;
    }
    int elapsed = CurrencyManager::Offline(PlayerPrefSave::TimeSpinWheel());
    if (elapsed < 0) {
        // The last free spin lies ahead: the clock was set back. The wait starts again from now,
        // so it is never longer than one period.
        Log::Warn("the last free spin of the wheel lies ", -elapsed, " s ahead (clock set back?); ",
                  "the wait counts from now");
        PlayerPrefSave::SetTimeSpinWheel(PlayerPrefSave::CurrentDateTimeText());
        elapsed = 0;
    }
    // The wait includes its last second: with a period of 100, 40 s gone shows 60 left, 100 shows
    // 0, and the spin is offered from 101.
    if (elapsed <= timeSpinFree) {
        _isFreeTurnAvailable = false;
        DisableButton(FreeTurnButton.Get());
        if (Text* t = txtTime.Get()) t->text = CurrencyManager::ConvertTime(timeSpinFree - elapsed);
        if (UIMain* hud = Hud())
            if (GameObject* dot = hud->iconNotiSpin.Get()) dot->SetActive(false);
    } else {
        SetFreeAvailable(true);
    }
}

void FortuneWheelManager::SetFreeAvailable(bool available) {
    _isFreeTurnAvailable = available;
    EnableButton(FreeTurnButton.Get());
    if (Text* t = txtTime.Get())
        if (LanguageManager* language = LanguageManager::instance.Get())
            t->text = language->GetValueLanguage(RewardTexts::kFreeSpin);
    if (UIMain* hud = Hud())
        if (GameObject* dot = hud->iconNotiSpin.Get()) dot->SetActive(true);
}

// Labels are filled from the sector data at each opening. The HUD part switched off here is
// switched on again by ClosePopup, so the two calls belong together.
void FortuneWheelManager::OpenSpin() {
    for (const FortuneWheelSector& sector : Sectors)
        if (Text* label = sector.ValueTextObject.Get())
            label->text = CurrencyManager::Convert(sector.RewardValue);
    TenjinController::SpinWheel("SpinWheel_popup");
    if (SingularManager* singular = SingularManager::Instance.Get()) singular->SpinWheel("SpinWheel_popup");
    if (UIMain* hud = Hud()) hud->OnOffUIMachine(false);
}

void FortuneWheelManager::ClosePopup() {
    if (UIMain* hud = Hud()) hud->OnOffUIMachine(true);
}

void FortuneWheelManager::TurnWheelButtonClick() {
    if (_isFreeTurnAvailable) {
        TurnWheel(true);
        SendSpinEvent("SpinWheel_turnFree");
        PlaySound(SoundId::Spin);
    } else if (AdManager* ads = AdManager::Instance.Get()) {
        // The ad ends later, when the wheel may be gone, so the callback holds a Ref and checks it
        // before turning.
        const Ref<FortuneWheelManager> self(this);
        ads->ShowRewardedAd([self] {
            FortuneWheelManager* wheel = self.Get();
            if (!wheel) return;
            wheel->TurnWheel(false);
            SendSpinEvent("SpinWheel_turnAds");
            PlaySound(SoundId::Spin);
        });
    }
    PlaySound(SoundId::Click);
}

void FortuneWheelManager::TurnWheel(bool isFree) {
    // Must come before the angle is worked out, since SectorAngle divides by the sector count.
    if (Sectors.empty()) {
        Log::Error("fortune wheel \"", name(), "\" has no sectors");
        return;
    }
    _currentLerpRotationTime = 0.f;
    const int n = int(Sectors.size());
    float total = 0.f;
    for (const FortuneWheelSector& sector : Sectors) total += sector.Probability;
    // Both ends included.
    std::uniform_real_distribution<float> draw(0.f, std::nextafter(total, std::numeric_limits<float>::max()));
    // The distribution leaves out its upper end, hence the bound one float step above total; min
    // keeps r from passing it. If all the weights are 0, r is 0 and sector 0 wins.
    const float r = total > 0.f ? std::min(draw(random_), total) : 0.f;
    _finalSector = DrawSector(Sectors, r);
    // In degrees: the stop angle of the drawn sector plus the extra turning.
    _finalAngle = SectorAngle(n, _finalSector) + kTurns;
    _isStarted = true;
    DisableButton(FreeTurnButton.Get());
    DisableButton(PaidTurnButton.Get());
    DisableButton(btnClose.Get());
    if (isFree) {
        // The wait for the next free spin runs from the start of this one, not from its end.
        PlayerPrefSave::SetTimeSpinWheel(PlayerPrefSave::CurrentDateTimeText());
        _isFreeTurnAvailable = false;
    }
}

void FortuneWheelManager::Update() {
    if (!_isStarted) return;
    _currentLerpRotationTime += Time::deltaTime();
    if (_currentLerpRotationTime <= kSpinSeconds) {
        const float t = _currentLerpRotationTime / kSpinSeconds;
        // Eases in and out: s is 0 at the start, 0.5 at half time and 1 at the end, with no speed
        // at either end. The clamp takes off rounding errors.
        const float s = std::clamp(t * t * t * (t * (6.f * t - 15.f) + 10.f), 0.f, 1.f);
        if (Transform* circle = Circle.Get())
            circle->SetLocalEulerAngles({0.f, 0.f, _startAngle + (_finalAngle - _startAngle) * s});
        return;
    }
    _currentLerpRotationTime = kSpinSeconds;
    _isStarted = false;
    if (_isFreeTurnAvailable)
        EnableButton(FreeTurnButton.Get());
    else
        DisableButton(FreeTurnButton.Get());
    EnableButton(PaidTurnButton.Get());
    EnableButton(btnClose.Get());
    // The next turn starts where this one stopped, without the full turns: 1935 becomes 135.
    _startAngle = std::fmod(_finalAngle, 360.f);
    const FortuneWheelSector& prize = Sectors[size_t(_finalSector)];
    // Comes last, when the wheel is already at rest and its buttons are set, so the callback sees
    // a finished turn.
    if (prize.RewardCallback) prize.RewardCallback();
}

// Pays in the currency of the last drawn sector, so it has to run before another TurnWheel changes
// _finalSector. A sector of any type but Gold pays gems.
void FortuneWheelManager::RewardCoins(float awardCoins) {
    UIController* ui = UIController::instance.Get();
    if (!ui || Sectors.empty()) return;
    EffectManager* effects = EffectManager::instance.Get();
    if (Sectors[size_t(_finalSector)].typeRewardSpin == TypeRewardSpin::Gold) {
        ui->ChangeGold(awardCoins, true);
        if (effects) effects->SpawnIncomeTextUI(EffectManager::kTypeGold, awardCoins);
    } else {
        ui->ChangeGem(awardCoins, true);
        if (effects) effects->SpawnIncomeTextUI(EffectManager::kTypeGem, awardCoins);
    }
    PlaySound(SoundId::Income);
}

void FortuneWheelManager::EnableButton(Button* button) {
    if (button) button->interactable = true;
}

void FortuneWheelManager::DisableButton(Button* button) {
    if (button) button->interactable = false;
}

}  // namespace hm
