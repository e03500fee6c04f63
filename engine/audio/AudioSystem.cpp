/*
 * Joins one back end, the clip table and the named sources, moving playback on once a frame and
 * reporting missing clips.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace hm {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {}

AudioSystem::~AudioSystem() {
    sources_.clear();
}

void AudioSystem::SetClips(ClipTable clips) {
    clips_ = std::move(clips);
    // The new table may lack different indices, so each missing one is reported afresh.
    reportedMissing_.clear();
}

std::shared_ptr<const AudioClip> AudioSystem::ClipAt(int index) {
    auto clip = clips_.Find(index);
    if (!clip && reportedMissing_.insert(index).second)
        Log::Warn("audio: no clip at index " + std::to_string(index) + "; the sound is skipped");
    return clip;
}

AudioSource& AudioSystem::Source(std::string_view name) {
    if (AudioSource* existing = FindSource(name)) return *existing;
    // Each source is allocated separately, so references handed out earlier stay valid when the
    // vector grows.
    sources_.push_back(std::make_unique<AudioSource>(*this, std::string(name)));
    return *sources_.back();
}

AudioSource* AudioSystem::FindSource(std::string_view name) const {
    for (const auto& s : sources_)
        if (s->name() == name) return s.get();
    return nullptr;
}

void AudioSystem::EndFrame() {
    // The clock moves before the sources prune, so a sound that ends in this frame is also
    // forgotten in it.
    backend_->Advance(Time::unscaledDeltaTime());
    for (const auto& s : sources_) s->Prune();
}

void AudioSystem::OnApplicationPause(bool paused) {
    backend_->Pause(paused);
}

}  // namespace hm
