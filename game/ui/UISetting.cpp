/*
 * Shows the settings panel and flips the saved music, sound and vibration settings. Each flip
 * reads the saved value, stores the opposite and then swaps the switch's two pictures, so the save
 * is the only state kept.
 */
#include "game/ui/UISetting.h"

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "game/core/PlayerPrefSave.h"
#include "game/presentation/AudioManager.h"
#include "game/ui/BaseUI.h"

namespace hm {

void UISetting::Awake() {
    popup = GetComponent<BaseUI>();
    ShowSwitch(objMusic, PlayerPrefSave::Music() == kMusicOn);
    ShowSwitch(objSound, PlayerPrefSave::Sound() == 1.f);
    ShowSwitch(objVibration, PlayerPrefSave::Vibration() == 1.f);
}

// Index 0 is the off picture and index 1 the lit one; exactly one of them is active after the
// call.
void UISetting::ShowSwitch(const std::array<Ref<GameObject>, 2>& looks, bool on) {
    if (GameObject* off = looks[0].Get()) off->SetActive(!on);
    if (GameObject* lit = looks[1].Get()) lit->SetActive(on);
}

void UISetting::ShowUI() {
    if (BaseUI* ui = popup.Get()) ui->ShowPopup(true);
}

// Any saved value other than kMusicOn counts as off, so the next press stores kMusicOn. The
// AudioManager is told last because the call carries no value and the save must already hold the
// new one.
void UISetting::ChangeMusic() {
    const bool on = PlayerPrefSave::Music() == kMusicOn;
    PlayerPrefSave::SetMusic(on ? 0.f : kMusicOn);
    ShowSwitch(objMusic, !on);
    if (AudioManager* audio = AudioManager::instance.Get()) audio->OnChangeVolumeMusic();
}

void UISetting::ChangeSound() {
    const bool on = PlayerPrefSave::Sound() == 1.f;
    PlayerPrefSave::SetSound(on ? 0.f : 1.f);
    ShowSwitch(objSound, !on);
    if (AudioManager* audio = AudioManager::instance.Get()) audio->OnChangeVolumeSound();
}

void UISetting::ChangeVibration() {
    const bool on = PlayerPrefSave::Vibration() == 1.f;
    PlayerPrefSave::SetVibration(on ? 0.f : 1.f);
    ShowSwitch(objVibration, !on);
}

void UISetting::QuitGame() {
    Invoke("quit", kQuitDelay, [this] { quit(); });
}

void UISetting::quit() {
    App::Quit();
}

}  // namespace hm
