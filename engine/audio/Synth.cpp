/*
 * Turns descriptions of tones and noise into samples and the finished buffer into a 16-bit clip.
 * Add and Mix first ask Place where a layer begins, which grows a plain synth or wraps a circular
 * one, and then write sample by sample. An added layer passes through its source, its filter and
 * its envelope. Without samples they stop after Place, so lengths come from the same arithmetic
 * while no buffer is filled.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hm {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr int kTableSize = 4096;

// One period of a sine, read with linear interpolation: far cheaper than std::sin per sample.
const std::array<float, kTableSize + 1>& SineTable() {
    // The extra last entry lets the interpolation read i + 1 at the final step. The size is tied
    // to SineAtPhase, whose shift by 20 leaves 12 bits of index for 4096 entries.
    static const std::array<float, kTableSize + 1> table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) t[size_t(i)] = std::sin(kTwoPi * float(i) / float(kTableSize));
        return t;
    }();
    return table;
}

// The phase must lie in [0, 1), or the read runs past the table; the vibrato passes it through
// Wrap01 first. Phase 0.25 gives entry 1024, the peak.
inline float SineAt(const std::array<float, kTableSize + 1>& table, float phase) {
    float x = phase * float(kTableSize);
    int i = int(x);
    float frac = x - float(i);
    return table[size_t(i)] + frac * (table[size_t(i) + 1] - table[size_t(i)]);
}

// The same, at a 32-bit phase (a full turn is 2^32).
inline float SineAtPhase(const std::array<float, kTableSize + 1>& table, uint32_t phase) {
    const uint32_t i = phase >> 20;
    const float frac = float(phase & 0xFFFFFu) * (1.f / 1048576.f);
    return table[i] + frac * (table[i + 1] - table[i]);
}

inline float Wrap01(float phase) {
    return phase >= 1.f ? phase - std::floor(phase) : phase;
}

// Gives the level at t seconds: a straight attack, a squared fall to the sustain level, and after
// the gate a squared release that starts from whatever level had been reached, so a gate closing
// mid-decay causes no jump. Halfway through the release the level is a quarter of that at the
// gate.
float EnvelopeAt(const Adsr& env, float gate, float t) {
    auto gated = [&](float u) {
        if (u < env.attack) return env.attack > 0.f ? u / env.attack : 1.f;
        u -= env.attack;
        if (u < env.decay) {
            float x = 1.f - u / env.decay;
            return env.sustain + (1.f - env.sustain) * x * x;
        }
        return env.sustain;
    };
    if (t < gate) return gated(t);
    if (env.release <= 0.f) return 0.f;
    float x = 1.f - (t - gate) / env.release;
    return x <= 0.f ? 0.f : gated(gate) * x * x;
}

// Topology-preserving state-variable filter: stable at any cutoff, cheap to retune.
class SvFilter {
public:
    // The cutoff moves by an equal ratio every 16 samples, sized to cover cutoffEnd / cutoff over
    // length samples. From 400 to 800 Hz over 1600 samples that is 2^(1/100) per block.
    SvFilter(const Filter& f, int sampleRate, size_t length)
        : type_(f.type), sampleRate_(float(sampleRate)), cutoff_(f.cutoff), k_(1.f / std::max(f.q, 0.05f)) {
        if (f.cutoffEnd > 0.f && length > 1)
            glidePerBlock_ = std::pow(f.cutoffEnd / f.cutoff, float(kBlock) / float(length));
        Tune();
    }

    float Process(float v0) {
        if (type_ == FilterType::None) return v0;
        if (++counter_ == kBlock) {
            counter_ = 0;
            if (glidePerBlock_ != 1.f) {
                cutoff_ *= glidePerBlock_;
                Tune();
            }
        }
        float v3 = v0 - ic2_;
        float v1 = a1_ * ic1_ + a2_ * v3;
        float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.f * v1 - ic1_;
        ic2_ = 2.f * v2 - ic2_;
        switch (type_) {
            case FilterType::Lowpass:
                return v2;
            case FilterType::Bandpass:
                return v1;
            case FilterType::Highpass:
                return v0 - k_ * v1 - v2;
            case FilterType::None:
                break;
        }
        return v0;
    }

private:
    static constexpr int kBlock = 16;

    void Tune() {
        // The tangent grows without bound towards half the sample rate, so the cutoff used is held
        // below it; cutoff_ itself keeps gliding.
        float fc = std::clamp(cutoff_, 10.f, 0.45f * sampleRate_);
        float g = std::tan(3.14159265f * fc / sampleRate_);
        a1_ = 1.f / (1.f + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    FilterType type_;
    float sampleRate_;
    float cutoff_;
    float k_;
    float glidePerBlock_ = 1.f;
    int counter_ = 0;
    float a1_ = 0.f, a2_ = 0.f, a3_ = 0.f;
    float ic1_ = 0.f, ic2_ = 0.f;
};

}  // namespace

float NoteHz(float midiNote) {
    return 440.f * std::exp2((midiNote - 69.f) / 12.f);
}

Synth::Synth(SynthTarget target) : sampleRate_(target.sampleRate), samples_(target.samples) {}

Synth::Synth(SynthTarget target, size_t fixedLength)
    : sampleRate_(target.sampleRate),
      samples_(target.samples),
      circular_(true),
      length_(fixedLength),
      buffer_(target.samples ? fixedLength : 0, 0.f) {}

// The length is at least one sample, because Place takes a remainder by it.
Synth Synth::Circular(SynthTarget target, float seconds) {
    return Synth(target, std::max<size_t>(1, size_t(std::lround(seconds * float(target.sampleRate)))));
}

// Returns the first index of a layer and makes room for it. A circular synth ignores count and
// keeps its length: a start at 13 s in a 12 s loop lands at 1 s. Otherwise length_ grows even
// without samples, which is what timed clips rely on.
size_t Synth::Place(float start, size_t count) {
    size_t first = size_t(std::lround(std::max(start, 0.f) * float(sampleRate_)));
    if (circular_) return first % length_;
    length_ = std::max(length_, first + count);
    if (samples_ && buffer_.size() < length_) buffer_.resize(length_, 0.f);
    return first;
}

void Synth::Add(const Tone& tone) {
    const float sr = float(sampleRate_);
    const float total = tone.duration + tone.env.release;
    const size_t count = size_t(std::ceil(std::max(total, 0.f) * sr));
    if (count == 0 || tone.freq <= 0.f) return;
    size_t index = Place(tone.start, count);
    if (!samples_) return;

    static const std::vector<Partial> kPure{{1.f, 1.f}};
    const std::vector<Partial>& partials = tone.partials.empty() ? kPure : tone.partials;
    const size_t voices = tone.detune > 0.f ? 2 : 1;
    const float detuneRatio = std::exp2(tone.detune / 1200.f);
    const float voiceGain = voices == 2 ? 0.5f : 1.f;

    const float nyquistGuard = 0.45f * sr;
    const auto& table = SineTable();

    // The fundamental's frequency at each sample, gliding while the gate is open, with vibrato.
    std::vector<float> hz(count);
    const size_t gateSamples = size_t(tone.duration * sr);
    const float glide = tone.freqEnd > 0.f && gateSamples > 0
                            ? std::pow(tone.freqEnd / tone.freq, 1.f / float(gateSamples))
                            : 1.f;
    float freq = tone.freq;
    for (size_t i = 0; i < count; ++i) {
        float f = freq;
        if (tone.vibratoHz > 0.f)
            f *= std::exp2(tone.vibratoDepth / 12.f * SineAt(table, Wrap01(tone.vibratoHz * float(i) / sr)));
        hz[i] = f;
        if (i < gateSamples) freq *= glide;
    }

    // Oscillators one at a time over the whole note: 32-bit phase accumulators wrap for free, and
    // the brightness fade is stepped per block, which keeps the inner loop free of long chains.
    constexpr size_t kBlock = 32;
    // Phase steps per hertz, a full turn being 2^32: at 22 050 samples a second, 440 Hz advances
    // about 85.7 million per sample.
    const float toPhase = 4294967296.f / sr;
    std::vector<float> wave(count, 0.f);
    for (size_t v = 0; v < voices; ++v) {
        for (const Partial& p : partials) {
            const float ratio = p.ratio * (v == 1 ? detuneRatio : 1.f);
            const float blockFade =
                tone.brightDecay > 0.f
                    ? std::exp(-std::max(p.ratio - 1.f, 0.f) * float(kBlock) / (tone.brightDecay * sr))
                    : 1.f;
            uint32_t phase = v == 1 ? 0x40000000u : 0u;
            float amp = p.amp * voiceGain;
            for (size_t b = 0; b < count; b += kBlock, amp *= blockFade) {
                const size_t end = std::min(count, b + kBlock);
                for (size_t i = b; i < end; ++i) {
                    const float pf = hz[i] * ratio;
                    // A partial above the limit is muted to prevent aliasing, but its phase runs
                    // on so it can return in place. The cast goes through int64_t because a float
                    // beyond the range of uint32_t has no defined conversion, whereas the integer
                    // wraps.
                    if (pf < nyquistGuard) wave[i] += amp * SineAtPhase(table, phase);
                    phase += uint32_t(int64_t(pf * toPhase));
                }
            }
        }
    }

    SvFilter filter(tone.filter, sampleRate_, count);
    for (size_t i = 0; i < count; ++i) {
        Write(index, filter.Process(wave[i]) * tone.amp * EnvelopeAt(tone.env, tone.duration, float(i) / sr));
        // In a circular synth the rest of the layer continues at the start of the buffer, as often
        // as needed.
        if (++index == buffer_.size() && circular_) index = 0;
    }
}

void Synth::Add(const Noise& noise) {
    const float sr = float(sampleRate_);
    const size_t count = size_t(std::ceil(std::max(noise.duration + noise.env.release, 0.f) * sr));
    if (count == 0) return;
    size_t index = Place(noise.start, count);
    if (!samples_) return;
    SynthRandom random(noise.seed);
    SvFilter filter(noise.filter, sampleRate_, count);
    for (size_t i = 0; i < count; ++i) {
        // Reads the 32 random bits as signed and scales by 2^-31, giving noise between -1 and 1.
        const float white = float(int32_t(random.Next())) * (1.f / 2147483648.f);
        const float t = float(i) / sr;
        Write(index, filter.Process(white) * noise.amp * EnvelopeAt(noise.env, noise.duration, t));
        if (++index == buffer_.size() && circular_) index = 0;
    }
}

void Synth::Mix(const Synth& other, float start, float gain) {
    // Space is reserved by length_ since the part's buffer is empty when there are no samples.
    // Frames are taken one to one, so both synths need the same sample rate.
    size_t index = Place(start, other.length_);
    if (!samples_) return;
    for (float v : other.buffer_) {
        Write(index, v * gain);
        if (++index == buffer_.size() && circular_) index = 0;
    }
}

float Synth::Peak() const {
    float peak = 0.f;
    for (float v : buffer_) peak = std::max(peak, std::fabs(v));
    return peak;
}

AudioClip Synth::ToClipNormalized(std::string name, float peak) const {
    const float current = Peak();
    // A silent or empty buffer has peak 0, and gain 1 then avoids dividing by zero.
    return ToClip(std::move(name), current > 0.f ? peak / current : 1.f);
}

AudioClip Synth::ToClip(std::string name, float gain) const {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = sampleRate_;
    if (!samples_) {
        clip.timedFrames = length_;
        return clip;
    }
    clip.samples.resize(buffer_.size());
    for (size_t i = 0; i < buffer_.size(); ++i) {
        const float v = std::clamp(buffer_[i] * gain, -1.f, 1.f) * 32767.f;
        // Adding or subtracting a half before the truncating cast rounds to nearest: 0.5 becomes
        // 16383.5 and then 16384.
        clip.samples[i] = int16_t(v >= 0.f ? v + 0.5f : v - 0.5f);
    }
    return clip;
}

}  // namespace hm
