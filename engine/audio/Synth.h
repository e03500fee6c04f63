#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace hm {

// Attack, decay to the sustain level, hold until the gate closes, then release. Decay and release
// follow a squared curve, which sounds like a struck or plucked body rather than a ramp.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.f;
    float release = 0.05f;
};

// One partial of a tone: frequency ratio to the fundamental and relative amplitude.
struct Partial {
    float ratio = 1.f;
    float amp = 1.f;
};

enum class FilterType { None, Lowpass, Highpass, Bandpass };

// A state-variable filter whose cutoff glides exponentially from cutoff to cutoffEnd over the
// whole event (cutoffEnd 0 keeps it fixed).
struct Filter {
    FilterType type = FilterType::None;
    float cutoff = 1000.f;
    float cutoffEnd = 0.f;
    float q = 0.7f;
};

// A pitched event. The pitch glides exponentially from freq to freqEnd while the gate is open
// (freqEnd 0 keeps it fixed). Partials default to a pure sine. brightDecay > 0 makes the upper
// partials fade faster the higher they are (exp(-t * (ratio - 1) / brightDecay)), as in struck
// bells and plucked strings.
struct Tone {
    float start = 0.f;
    float duration = 0.1f;
    float freq = 440.f;
    float freqEnd = 0.f;
    float amp = 0.5f;
    Adsr env{};
    std::vector<Partial> partials{};
    float brightDecay = 0.f;
    float vibratoHz = 0.f;
    float vibratoDepth = 0.f;  // in semitones
    float detune = 0.f;        // > 0 adds a second voice this many cents sharp, for pads
    Filter filter{};
};

// A burst of white noise through an optional filter.
struct Noise {
    float start = 0.f;
    float duration = 0.1f;
    float amp = 0.5f;
    Adsr env{};
    Filter filter{};
    uint32_t seed = 1;
};

// What a recipe makes: the samples at a rate, or only how many there would be. A back end that
// plays nothing needs each sound's length and none of its samples; timing a recipe runs its
// arithmetic of starts and durations and no oscillator.
struct SynthTarget {
    SynthTarget(int rate, bool withSamples = true) : sampleRate(rate), samples(withSamples) {}
    int sampleRate;
    bool samples;
};

// Mixes tones and noise bursts into a float buffer and turns it into a clip. A circular synth
// has a fixed length and wraps whatever runs past its end back onto its start, so the result
// loops without a seam.
class Synth {
public:
    // A buffer that grows to fit the events added to it.
    explicit Synth(SynthTarget target);
    // A loop of exactly `seconds`.
    static Synth Circular(SynthTarget target, float seconds);

    void Add(const Tone& tone);
    void Add(const Noise& noise);
    // Adds another synth's buffer at `start` seconds, scaled by gain.
    void Mix(const Synth& other, float start = 0.f, float gain = 1.f);

    int sampleRate() const { return sampleRate_; }
    // Empty when the synth only times its events.
    const std::vector<float>& buffer() const { return buffer_; }
    // In samples, whether or not they are made.
    size_t length() const { return length_; }
    float Peak() const;

    // Scales so the loudest sample reaches `peak` (of full scale) and converts to 16 bits; a
    // synth that only times its events gives a clip of its length with no samples.
    AudioClip ToClipNormalized(std::string name, float peak) const;
    // Scales by a fixed gain, clamping to 16 bits.
    AudioClip ToClip(std::string name, float gain) const;

private:
    Synth(SynthTarget target, size_t fixedLength);
    // Index of the event's first sample; a growing buffer is extended to hold `count` samples.
    size_t Place(float start, size_t count);
    void Write(size_t index, float value) { buffer_[index] += value; }

    int sampleRate_;
    bool samples_;
    bool circular_ = false;
    size_t length_ = 0;
    std::vector<float> buffer_;
};

// Deterministic randomness for recipes, so every start-up makes the same sounds.
class SynthRandom {
public:
    // Small seeds are scrambled first: xorshift starts slowly from a state with few bits set.
    explicit SynthRandom(uint32_t seed) : state_(Scramble(seed)) {}
    static uint32_t Scramble(uint32_t seed) {
        uint32_t x = seed * 0x9E3779B9u + 0x7F4A7C15u;
        x = (x ^ (x >> 16)) * 0x85EBCA6Bu;
        x = (x ^ (x >> 13)) * 0xC2B2AE35u;
        x ^= x >> 16;
        return x ? x : 1u;
    }
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * float(Next() >> 8) / 16777216.f; }

private:
    uint32_t state_;
};

// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteHz(float midiNote);

}  // namespace hm
