#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

namespace hm {

class AudioSystem;

// A named player of sounds, owned by the AudioSystem. What is heard is volume x volume scale,
// or nothing while muted; changes of volume and mute reach the sounds already playing, and a
// muted sound keeps running silently.
class AudioSource {
public:
    AudioSource(AudioSystem& system, std::string name);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    const std::string& name() const { return name_; }

    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // Whether Play loops; read when Play starts.
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }

    // Plays the source's clip from the start, replacing what an earlier Play started; one-shots
    // go on. Without a clip nothing plays.
    void Play();
    void Play(std::shared_ptr<const AudioClip> clip);
    // Plays the table's clip once, over whatever else plays. A missing index is logged (once per
    // index) and plays nothing.
    void PlayOneShot(int clipIndex, float volumeScale = 1.f);
    // Stops every sound of this source, one-shots included.
    void Stop();
    // Whether any sound of this source, one-shots included, is still playing.
    bool isPlaying() const;

    // Forgets the sounds that have finished; the AudioSystem calls it every frame.
    void Prune() const;

private:
    struct Voice {
        VoiceId id;
        float volumeScale;
    };

    float GainFor(float volumeScale) const { return mute_ ? 0.f : volume_ * volumeScale; }
    void Start(const std::shared_ptr<const AudioClip>& clip, int clipIndex, float volumeScale, bool loop,
               bool oneShot);
    void ApplyGains();

    AudioSystem& system_;
    std::string name_;
    float volume_ = 1.f;
    bool mute_ = false;
    bool loop_ = false;
    std::shared_ptr<const AudioClip> clip_;
    VoiceId played_ = 0;  // the sound of the last Play
    mutable std::vector<Voice> voices_;
};

}  // namespace hm
