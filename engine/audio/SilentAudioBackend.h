#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace hm {

// Plays nothing and keeps a record instead. A sound lasts its clip's length of Advance time
// (forever when looping), so isPlaying behaves as with a device; a clip that is only timed, with
// no samples, plays as long as a synthesised one.
class SilentAudioBackend : public AudioBackend {
public:
    enum class EventKind { Play, Stop };
    struct Event {
        EventKind kind;
        VoiceId voice;
        PlayRequest request;  // for Stop: the request of the sound that was stopped
    };
    struct Voice {
        VoiceId id;
        PlayRequest request;
        float gain;  // the current gain, after volume and mute changes
        float elapsed;
    };

    const char* Name() const override { return "silent"; }
    bool Audible() const override { return false; }
    VoiceId Start(const PlayRequest& request) override;
    void SetGain(VoiceId voice, float gain) override;
    void Halt(VoiceId voice) override;
    bool IsActive(VoiceId voice) const override;
    void Advance(float seconds) override;
    void Pause(bool paused) override { paused_ = paused; }

    const std::vector<Event>& events() const { return events_; }
    const std::vector<Voice>& voices() const { return voices_; }
    const Voice* FindVoice(VoiceId id) const;
    bool paused() const { return paused_; }
    void ClearEvents() { events_.clear(); }

private:
    std::vector<Event> events_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    bool paused_ = false;
};

}  // namespace hm
