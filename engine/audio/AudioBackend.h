#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace hm {

// One sound asked of a back end. Besides the clip and its final gain it carries who asked and
// why, which the silent back end records for tests.
struct PlayRequest {
    std::shared_ptr<const AudioClip> clip;
    std::string source;
    int clipIndex = -1;  // index in the clip table, -1 for a clip set directly on a source
    float volumeScale = 1.f;
    float gain = 1.f;  // what is heard: source volume x volume scale, or 0 while muted
    bool loop = false;
    bool oneShot = false;
};

// A playing sound, 0 for none. Ids are never reused while their sound lives.
using VoiceId = uint64_t;

// Where sounds go: the SDL2_mixer device or the silent recorder.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* Name() const = 0;
    // Whether sounds are heard, so clips need their samples; otherwise only their lengths count.
    virtual bool Audible() const = 0;
    // Starts a sound; 0 when it cannot be played (no free voice, unplayable clip).
    virtual VoiceId Start(const PlayRequest& request) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void Halt(VoiceId voice) = 0;
    virtual bool IsActive(VoiceId voice) const = 0;
    // Advances a back end that keeps its own time; the device keeps real time and ignores it.
    virtual void Advance(float /*seconds*/) {}
    // Holds all output while the application is paused.
    virtual void Pause(bool paused) = 0;

    // The device when one opens, else the silent back end (also chosen when headless); a failed
    // device is logged in one line.
    static std::unique_ptr<AudioBackend> Open(bool headless);
};

}  // namespace hm
