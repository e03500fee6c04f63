#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipTable.h"

namespace hm {

// The farm's sounds, synthesised at start-up from short recipes: no sound files ship.
struct SoundBank {
    ClipTable clips;                         // every index the game plays
    std::shared_ptr<const AudioClip> music;  // the background music, a seamless loop
};

// The clip indices the game plays (ambience 0 and 1, interface, farm work, animals, rewards).
const std::vector<int>& GameClipIndices();

SoundBank SynthesizeSoundBank(int sampleRate = 22050);
// The bank at 22 050 Hz, synthesised on first use and shared by every World of the process (the
// clips are immutable), so tests and scene reloads never pay for synthesis twice.
const SoundBank& SharedSoundBank();

// The pieces of the bank, exposed for tests and for tools that audition one sound.
AudioClip SynthesizeEffect(int index, int sampleRate);
// Both ambience loops share one breeze bed, so the loop ends meet whichever of the two follows.
std::vector<AudioClip> SynthesizeAmbience(int sampleRate);
AudioClip SynthesizeMusicLoop(int sampleRate);

}  // namespace hm
