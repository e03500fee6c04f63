#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace hm {
namespace {

constexpr int kMixRate = 22050;
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 64;

int MixerVolume(float gain) {
    return int(std::lround(std::clamp(gain, 0.f, 1.f) * float(MIX_MAX_VOLUME)));
}

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// A clip as an in-memory WAV file, so SDL_mixer converts it to whatever format the device took.
std::vector<uint8_t> WavBytes(const AudioClip& clip) {
    const uint32_t dataBytes = uint32_t(clip.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    PutLe(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, 1, 2);  // mono
    PutLe(out, uint32_t(clip.sampleRate), 4);
    PutLe(out, uint32_t(clip.sampleRate) * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    tag("data");
    PutLe(out, dataBytes, 4);
    for (int16_t s : clip.samples) PutLe(out, uint16_t(s), 2);
    return out;
}

// Holds back what the sound libraries write to standard error themselves while a device is
// looked for (ALSA prints a screenful on a machine without a sound card): the open's own result
// is the one clear line, and the held lines are passed on as debug lines.
class HeldStderr {
public:
    HeldStderr() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        if (file_) saved_ = dup(STDERR_FILENO);
        if (saved_ >= 0) dup2(fileno(file_), STDERR_FILENO);
    }
    ~HeldStderr() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
        if (!file_) return;
        std::rewind(file_);
        char line[512];
        while (std::fgets(line, sizeof line, file_)) {
            std::string text(line);
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            if (!text.empty()) Log::Debug("audio: ", text);
        }
        std::fclose(file_);
    }
    HeldStderr(const HeldStderr&) = delete;
    HeldStderr& operator=(const HeldStderr&) = delete;

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string& error) {
    {
        HeldStderr held;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return nullptr;
        }
        // The mix runs in the clips' own format (SDL converts the mix for the device), so a clip
        // plays from its own samples: converted chunks of 44.1 kHz stereo would hold each sound
        // again, four times over.
        if (Mix_OpenAudioDevice(kMixRate, AUDIO_S16SYS, 1, 512, nullptr, 0) != 0) {
            error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
    }
    // SDL_mixer marks a paused channel with the tick count of the pause, and tick 0 reads as "not
    // paused": a pause in the first millisecond of SDL's clock would not hold. Start past it.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
    const size_t channels = size_t(Mix_AllocateChannels(kInitialChannels));
    backend->generations_.assign(channels, 0);
    backend->held_.assign(channels, {});
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    for (auto& [key, cached] : chunks_) Mix_FreeChunk(cached.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) return it->second.chunk;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    Mix_Chunk* chunk = nullptr;
    if (rate == clip->sampleRate && format == AUDIO_S16SYS && channels == 1) {
        // The chunk plays the clip's samples where they are; the cache keeps the clip alive.
        chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip->samples.data())),
                                  Uint32(clip->samples.size() * sizeof(int16_t)));
    } else {
        const std::vector<uint8_t> wav = WavBytes(*clip);
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
    }
    if (!chunk) {
        Log::Warn("audio: cannot convert clip \"" + clip->name + "\": " + SDL_GetError());
        return nullptr;
    }
    chunks_.emplace(clip.get(), CachedChunk{clip, chunk});
    return chunk;
}

int SdlMixerBackend::FreeChannel() {
    const int count = int(generations_.size());
    for (int c = 0; c < count; ++c)
        if (!Mix_Playing(c) && !held_[size_t(c)].chunk) return c;
    if (count >= kMaxChannels) return -1;
    const size_t grown = size_t(Mix_AllocateChannels(std::min(count * 2, kMaxChannels)));
    generations_.resize(grown, 0);
    held_.resize(grown);
    return int(grown) > count ? count : -1;
}

int SdlMixerBackend::ChannelOf(VoiceId voice) const {
    const int channel = int(voice & 0xFFFF);
    if (voice == 0 || channel >= int(generations_.size())) return -1;
    return generations_[size_t(channel)] == uint32_t(voice >> 16) ? channel : -1;
}

VoiceId SdlMixerBackend::Start(const PlayRequest& request) {
    if (!request.clip || request.clip->samples.empty()) return 0;
    Mix_Chunk* chunk = ChunkFor(request.clip);
    if (!chunk) return 0;
    const int channel = FreeChannel();
    if (channel < 0) return 0;
    Mix_Volume(channel, MixerVolume(request.gain));
    // Playing and then pausing would leave the mixer thread a window to mix the new sound (a short
    // one could even end there), so while paused the start waits for the resume.
    if (paused_)
        held_[size_t(channel)] = HeldStart{chunk, request.loop};
    else if (Mix_PlayChannelTimed(channel, chunk, request.loop ? -1 : 0, -1) < 0)
        return 0;
    const uint32_t generation = ++generations_[size_t(channel)];
    return (VoiceId(generation) << 16) | VoiceId(channel);
}

void SdlMixerBackend::SetGain(VoiceId voice, float gain) {
    if (int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixerVolume(gain));
}

void SdlMixerBackend::Halt(VoiceId voice) {
    if (int channel = ChannelOf(voice); channel >= 0) {
        held_[size_t(channel)] = {};
        Mix_HaltChannel(channel);
    }
}

bool SdlMixerBackend::IsActive(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && (held_[size_t(channel)].chunk || Mix_Playing(channel));
}

void SdlMixerBackend::Pause(bool paused) {
    paused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    Mix_Resume(-1);
    for (size_t c = 0; c < held_.size(); ++c) {
        HeldStart start = std::exchange(held_[c], {});
        if (start.chunk && Mix_PlayChannelTimed(int(c), start.chunk, start.loop ? -1 : 0, -1) < 0)
            Log::Warn("audio: cannot start a held sound: ", SDL_GetError());
    }
}

}  // namespace hm
