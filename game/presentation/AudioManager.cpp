#include "game/presentation/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipTable.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/PlayerPrefSave.h"
#include "game/presentation/SoundId.h"

namespace hm {

const ClipTable* AudioManager::audioClips() const {
    return system_ ? &system_->clips() : nullptr;
}

void AudioManager::Awake() {
    instance = this;
    system_ = World::Current().GetSystem<AudioSystem>();
    if (!system_) {
        Log::Warn("AudioManager: the world has no audio system; the game plays without sound");
        return;
    }
    sourceMusic = &system_->Source(kSourceMusic);
    sourceSound = &system_->Source(kSourceSound);
    sourceNature = &system_->Source(kSourceNature);
    if (system_->clips().size() == 0) {
        // With nothing to hear (no device, or a run that is silent) the bank is only timed.
        const SoundBank& bank = SharedSoundBank(system_->backend().Audible());
        system_->SetClips(bank.clips);
        if (!sourceMusic->clip()) sourceMusic->SetClip(bank.music);
    }
    PauseAllSound();
    // The music source plays from its creation, looping, like the rest of it muted until unpaused.
    sourceMusic->SetLoop(true);
    if (sourceMusic->clip() && !sourceMusic->isPlaying()) sourceMusic->Play();
}

void AudioManager::Start() {
    OnChangeVolumeMusic();
    OnChangeVolumeSound();
    if (!system_) return;
    StartCoroutine(SoundNature());
    Invoke("ContinueAllSound", kMutedSeconds, [this] { ContinueAllSound(); });
}

void AudioManager::OnDestroy() {
    for (AudioSource* source : {sourceMusic, sourceSound, sourceNature})
        if (source) source->Stop();
}

// The source's volume is the sound setting, so the clip itself plays at full scale: what is heard
// is the setting, not its square.
void AudioManager::PlaySound(int id) {
    if (sourceSound) sourceSound->PlayOneShot(id);
}

void AudioManager::PlayRandomSound(std::span<const int> listRdSound) {
    if (listRdSound.empty()) {
        Log::Warn("AudioManager: PlayRandomSound was given no sounds to pick from");
        return;
    }
    PlaySound(listRdSound[size_t(Pick(int(listRdSound.size())))]);
}

void AudioManager::OnChangeVolumeMusic() {
    if (sourceMusic) sourceMusic->SetVolume(PlayerPrefSave::Music());
}

void AudioManager::OnChangeVolumeSound() {
    if (!sourceSound) return;
    const float volume = PlayerPrefSave::Sound();
    sourceSound->SetVolume(volume);
    sourceNature->SetVolume(volume);
}

void AudioManager::PauseAllSound() {
    for (AudioSource* source : {sourceMusic, sourceSound, sourceNature})
        if (source) source->SetMute(true);
}

void AudioManager::ContinueAllSound() {
    for (AudioSource* source : {sourceMusic, sourceSound, sourceNature})
        if (source) source->SetMute(false);
}

void AudioManager::StopSound() {
    if (sourceSound) sourceSound->Stop();
}

Routine AudioManager::SoundNature() {
    for (;;) {
        const int k = SoundId::Nature[size_t(Pick(int(SoundId::Nature.size())))];
        const auto clip = system_->ClipAt(k);  // a missing clip is reported by the audio system
        if (!clip || clip->length() <= 0.f) co_return;
        sourceNature->PlayOneShot(k);
        co_await WaitSeconds(clip->length());
    }
}

int AudioManager::Pick(int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(random_);
}

}  // namespace hm
