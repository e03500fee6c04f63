#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipTable.h"
#include "engine/audio/Synth.h"

namespace hm {

// The farm's sounds, synthesised at start-up from short recipes: no sound files ship.
struct SoundBank {
    ClipTable clips;                         // every index the game plays
    std::shared_ptr<const AudioClip> music;  // the background music, a seamless loop
};

// The clip indices the game plays (ambience 0 and 1, interface, farm work, animals, rewards).
const std::vector<int>& GameClipIndices();

// The bank, or with a target of no samples its clips timed only: each as long as its synthesised
// clip, for a back end that plays nothing.
SoundBank SynthesizeSoundBank(SynthTarget target = 22050);
// The bank at 22 050 Hz, made on first use and shared by every World of the process (the clips
// are immutable), so tests and scene reloads never pay for it twice; samples false gives the
// timed bank, which costs next to no memory or start-up time.
const SoundBank& SharedSoundBank(bool samples = true);

// The pieces of the bank, exposed for tests and for tools that audition one sound.
AudioClip SynthesizeEffect(int index, SynthTarget target);
// Both ambience loops share one breeze bed, so the loop ends meet whichever of the two follows.
std::vector<AudioClip> SynthesizeAmbience(SynthTarget target);
AudioClip SynthesizeMusicLoop(SynthTarget target);

}  // namespace hm
