#pragma once

#include <cstdint>
#include <random>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/core/GameRandom.h"

namespace hm {

class AudioSource;
class AudioSystem;
class ClipTable;

// The game's one sound player: background music, one-shot effects and the nature ambience, each
// on its own source of the World's AudioSystem, with clips addressed by index (SoundId.h). It is
// silent for the first three seconds after it starts. Callers check that `instance` exists, so a
// run without the manager simply has no sound.
// Built by CoreScenes::BuildBoot, once per run (game/prefabs/CoreScenes.h).
class AudioManager : public Component {
public:
    static inline Ref<AudioManager> instance;

    static constexpr const char* kSourceMusic = "music";
    static constexpr const char* kSourceSound = "sound";
    static constexpr const char* kSourceNature = "nature";
    static constexpr float kMutedSeconds = 3.f;

    // Owned by the AudioSystem, which outlives every component of the World.
    AudioSource* sourceMusic = nullptr;
    AudioSource* sourceSound = nullptr;
    AudioSource* sourceNature = nullptr;

    // The clip table by index. When the AudioSystem has none yet, Awake fills it with the
    // synthesised sound bank and puts the bank's music loop on sourceMusic.
    const ClipTable* audioClips() const;

    // Plays clip id once over whatever else plays on sourceSound.
    void PlaySound(int id);
    // Plays one entry of the list, each equally likely; an empty list plays nothing.
    void PlayRandomSound(std::span<const int> listRdSound);
    // Apply the saved "Music" and "Sound" settings (the settings screen calls these after a toggle).
    void OnChangeVolumeMusic();
    void OnChangeVolumeSound();
    void PauseAllSound();
    void ContinueAllSound();
    // Cuts every effect playing on sourceSound; music and ambience go on.
    void StopSound();
    // Nature clips back to back, one of the two at random each time, for the life of the object.
    Routine SoundNature();

    // Fixes the random picks, so a run can be replayed.
    void SeedRandom(uint32_t seed) { random_.seed(seed); }

    void Awake() override;
    void Start() override;
    // The sources belong to the manager: they fall silent with it.
    void OnDestroy() override;

private:
    int Pick(int count);

    AudioSystem* system_ = nullptr;
    std::mt19937 random_{GameRandom::NextSeed()};
};

}  // namespace hm
