/*
 * Imitates playback with a list of running voices and a log of events. Start adds to both, and
 * Halt removes the voice and logs a Stop. Advance ages the voices and drops finished ones without
 * logging an event.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>

namespace hm {

VoiceId SilentAudioBackend::Start(const PlayRequest& request) {
    if (!request.clip || request.clip->frames() == 0) return 0;
    const VoiceId id = nextId_++;
    // The voice's own gain follows later changes, while its request keeps the gain it started
    // with.
    voices_.push_back({id, request, request.gain, 0.f});
    events_.push_back({EventKind::Play, id, request});
    return id;
}

void SilentAudioBackend::SetGain(VoiceId voice, float gain) {
    for (Voice& v : voices_)
        if (v.id == voice) v.gain = gain;
}

void SilentAudioBackend::Halt(VoiceId voice) {
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == voices_.end()) return;
    // Logged before the erase, which invalidates the iterator.
    events_.push_back({EventKind::Stop, voice, it->request});
    voices_.erase(it);
}

bool SilentAudioBackend::IsActive(VoiceId voice) const {
    return FindVoice(voice) != nullptr;
}

const SilentAudioBackend::Voice* SilentAudioBackend::FindVoice(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void SilentAudioBackend::Advance(float seconds) {
    if (paused_ || seconds <= 0.f) return;
    for (Voice& v : voices_) v.elapsed += seconds;
    // A clip of 11025 frames at 22050 Hz lasts 0.5 s; with steps of 0.2 s it goes at the third
    // Advance.
    std::erase_if(voices_,
                  [](const Voice& v) { return !v.request.loop && v.elapsed >= v.request.clip->length(); });
}

}  // namespace hm
