/*
 * Turns a named source's play, volume and mute calls into voices on the system's back end. Start
 * records each voice with its own volume scale, from which ApplyGains recomputes its gain later.
 * Prune drops the voices that the back end no longer reports as active.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"

namespace hm {

AudioSource::AudioSource(AudioSystem& system, std::string name) : system_(system), name_(std::move(name)) {}

AudioSource::~AudioSource() {
    // Otherwise a loop would go on with nothing left that holds its id.
    Stop();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.f, 1.f);
    ApplyGains();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyGains();
}

void AudioSource::Play() {
    if (played_) {
        system_.backend().Halt(played_);
        played_ = 0;
    }
    // Also removes the voice just halted, which is still in the list.
    Prune();
    if (clip_) Start(clip_, -1, 1.f, loop_, false);
}

void AudioSource::Play(std::shared_ptr<const AudioClip> clip) {
    SetClip(std::move(clip));
    Play();
}

void AudioSource::PlayOneShot(int clipIndex, float volumeScale) {
    Prune();
    if (auto clip = system_.ClipAt(clipIndex))
        Start(clip, clipIndex, std::max(volumeScale, 0.f), false, true);
}

void AudioSource::Start(const std::shared_ptr<const AudioClip>& clip, int clipIndex, float volumeScale,
                        bool loop, bool oneShot) {
    PlayRequest request{.clip = clip,
                        .source = name_,
                        .clipIndex = clipIndex,
                        .volumeScale = volumeScale,
                        .gain = GainFor(volumeScale),
                        .loop = loop,
                        .oneShot = oneShot};
    const VoiceId id = system_.backend().Start(request);
    // A refused start leaves no entry, so isPlaying does not count it.
    if (!id) return;
    voices_.push_back({id, volumeScale});
    if (!oneShot) played_ = id;
}

void AudioSource::Stop() {
    for (const Voice& v : voices_) system_.backend().Halt(v.id);
    voices_.clear();
    played_ = 0;
}

bool AudioSource::isPlaying() const {
    Prune();
    return !voices_.empty();
}

void AudioSource::Prune() const {
    const AudioBackend& backend = system_.backend();
    std::erase_if(voices_, [&](const Voice& v) { return !backend.IsActive(v.id); });
}

void AudioSource::ApplyGains() {
    // At volume 0.5, a one-shot of scale 0.4 gets gain 0.2; muting sends 0, and unmuting sends 0.2
    // again because the scale was kept.
    for (const Voice& v : voices_) system_.backend().SetGain(v.id, GainFor(v.volumeScale));
}

}  // namespace hm
