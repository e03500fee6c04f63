#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace hm {

// The sound device through SDL2_mixer. Each sound takes a mixer channel. The mix runs at 22 050 Hz
// mono, the synthesised clips' own format, so a clip plays from its own samples; one in another
// format is converted the first time it plays and kept for the life of the back end.
class SdlMixerBackend : public AudioBackend {
public:
    // Opens the default device; null, with the reason in `error`, when none can be opened.
    static std::unique_ptr<SdlMixerBackend> Open(std::string& error);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    const char* Name() const override { return "sdl2_mixer"; }
    bool Audible() const override { return true; }
    VoiceId Start(const PlayRequest& request) override;
    void SetGain(VoiceId voice, float gain) override;
    void Halt(VoiceId voice) override;
    bool IsActive(VoiceId voice) const override;
    void Pause(bool paused) override;

private:
    struct CachedChunk {
        std::shared_ptr<const AudioClip> clip;  // keeps the key alive while the chunk exists
        Mix_Chunk* chunk;
    };

    SdlMixerBackend() = default;
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    int FreeChannel();
    // The channel of a live voice id, or -1.
    int ChannelOf(VoiceId voice) const;

    // A sound started while paused: its channel is reserved and the mixer only sees it at resume.
    struct HeldStart {
        Mix_Chunk* chunk = nullptr;
        bool loop = false;
    };

    std::vector<uint32_t> generations_;  // per channel, bumped at every start
    std::vector<HeldStart> held_;        // per channel; chunk is null when nothing is held
    std::unordered_map<const AudioClip*, CachedChunk> chunks_;
    bool paused_ = false;
};

}  // namespace hm
