/*
 * Renders short sounds through Synth and measures the samples, with no reference recordings. Each
 * test adds a Tone or Noise to a synth and reads the result from buffer() or as a 16-bit clip.
 * Pitch is judged by counting sign changes, level by RMS or peak over a chosen window. Most
 * envelopes are flat with no attack or release, so that the level stays constant and the buffer
 * length equals the duration.
 */
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace hm {
namespace {

constexpr int kRate = 22050;

// Looks at neighbouring pairs inside [from, to), so a change between from - 1 and from is not
// counted. An exact zero counts as positive, which keeps a sample landing on zero from being
// counted twice.
int ZeroCrossings(const std::vector<float>& b, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((b[i - 1] < 0.f) != (b[i] < 0.f)) ++n;
    return n;
}

// The range must not be empty: the mean divides by to - from.
float Rms(const std::vector<float>& b, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += double(b[i]) * b[i];
    return float(std::sqrt(sum / double(to - from)));
}

float MaxAbs(const std::vector<float>& b, size_t from, size_t to) {
    float m = 0.f;
    for (size_t i = from; i < to; ++i) m = std::max(m, std::fabs(b[i]));
    return m;
}

TEST(SynthTest, ToneSoundsAtItsFrequency) {
    for (float hz : {110.f, 440.f, 1000.f, 3500.f}) {
        Synth s(kRate);
        s.Add(Tone{.duration = 1.f, .freq = hz, .env = {0.f, 0.f, 1.f, 0.f}});
        ASSERT_EQ(s.buffer().size(), size_t(kRate));
        // Two zero crossings per period over one second.
        EXPECT_NEAR(ZeroCrossings(s.buffer(), 0, kRate), 2.f * hz, 3.f) << hz;
    }
}

TEST(SynthTest, GlideEndsAtItsTargetFrequency) {
    Synth s(kRate);
    s.Add(Tone{.duration = 1.f, .freq = 400.f, .freqEnd = 1600.f, .env = {0.f, 0.f, 1.f, 0.f}});
    const size_t tenth = kRate / 10;
    // Exponential glide: 400 Hz near the start, 1600 Hz near the end.
    EXPECT_NEAR(ZeroCrossings(s.buffer(), 0, tenth) * 10.f / 2.f, 400.f * std::pow(4.f, 0.05f), 25.f);
    // A window of 0.1 s gives crossings that are multiplied by ten and halved to get Hz, so one
    // crossing is worth 5 Hz. The window's middle is at 0.95 s, where the glide should be at 1600
    // * 4^-0.05, about 1493 Hz.
    EXPECT_NEAR(ZeroCrossings(s.buffer(), kRate - tenth, kRate) * 10.f / 2.f, 1600.f * std::pow(4.f, -0.05f),
                40.f);
}

TEST(SynthTest, EnvelopeShapesTheLevel) {
    Synth s(kRate);
    // Attack 0.1 s, decay 0.1 s to half, held to 0.5 s, released over 0.2 s.
    s.Add(Tone{.duration = 0.5f, .freq = 1000.f, .amp = 1.f, .env = {0.1f, 0.1f, 0.5f, 0.2f}});
    const auto& b = s.buffer();
    // The release comes after the duration: 0.5 s + 0.2 s is 15435 samples.
    ASSERT_NEAR(double(b.size()), 0.7 * kRate, 1.0);
    // Sixty samples are about 2.7 ms, or nearly three periods of the 1000 Hz tone, so each window
    // holds a crest and its peak reads the envelope.
    auto window = [&](float t) { return MaxAbs(b, size_t(t * kRate), size_t(t * kRate) + 60); };
    EXPECT_NEAR(window(0.05f), 0.5f, 0.05f);  // half-way up the attack
    EXPECT_NEAR(window(0.098f), 1.f, 0.05f);  // top of the attack
    EXPECT_NEAR(window(0.3f), 0.5f, 0.03f);   // sustain
    EXPECT_LT(window(0.69f), 0.01f);          // end of the release
    EXPECT_LT(std::fabs(b.back()), 0.001f);
}

TEST(SynthTest, PartialsAboveNyquistAreDropped) {
    Synth pure(kRate), withHigh(kRate);
    const Tone base{.duration = 0.2f, .freq = 1000.f, .env = {0.f, 0.f, 1.f, 0.f}};
    pure.Add(base);
    Tone high = base;
    high.partials = {{1.f, 1.f}, {15.f, 1.f}};  // 15 kHz cannot be held at 22 050 Hz
    withHigh.Add(high);
    ASSERT_EQ(pure.buffer().size(), withHigh.buffer().size());
    // Comparing sample by sample also shows that the dropped partial does not change the level of
    // the one that remains.
    for (size_t i = 0; i < pure.buffer().size(); ++i)
        ASSERT_NEAR(pure.buffer()[i], withHigh.buffer()[i], 1e-5f);
}

TEST(SynthTest, LowpassRemovesHighTones) {
    Synth open(kRate), filtered(kRate);
    Tone t{.duration = 0.5f, .freq = 5000.f, .amp = 1.f, .env = {0.f, 0.f, 1.f, 0.f}};
    open.Add(t);
    t.filter = {FilterType::Lowpass, 300.f};
    filtered.Add(t);
    const size_t n = open.buffer().size();
    // Only the second half is measured, to leave out the filter's response to the onset.
    EXPECT_LT(Rms(filtered.buffer(), n / 2, n), 0.05f * Rms(open.buffer(), n / 2, n));
}

TEST(SynthTest, CircularSynthWrapsPastItsEnd) {
    Synth loop = Synth::Circular(kRate, 1.f);
    // Runs from 0.9 s to 1.2 s in a buffer of 1 s, so the last 0.2 s land at the beginning.
    loop.Add(Tone{.start = 0.9f, .duration = 0.3f, .freq = 500.f, .env = {0.f, 0.f, 1.f, 0.f}});
    const auto& b = loop.buffer();
    ASSERT_EQ(b.size(), size_t(kRate));
    EXPECT_GT(Rms(b, 0, kRate / 10 * 2 - 50), 0.3f);                 // the wrapped 0.2 s
    EXPECT_EQ(MaxAbs(b, kRate / 5 + 50, kRate * 9 / 10 - 50), 0.f);  // untouched middle
    EXPECT_GT(Rms(b, kRate * 9 / 10 + 10, kRate), 0.3f);             // the first 0.1 s
    EXPECT_LT(std::fabs(b[0] - b[kRate - 1]), 0.1f);                 // one continuous wave
}

TEST(SynthTest, NoiseIsDeterministicPerSeed) {
    auto render = [](uint32_t seed) {
        Synth s(kRate);
        s.Add(Noise{.duration = 0.1f, .amp = 1.f, .env = {0.f, 0.f, 1.f, 0.f}, .seed = seed});
        return s.buffer();
    };
    EXPECT_EQ(render(7), render(7));
    EXPECT_NE(render(7), render(8));
    const auto b = render(7);
    // Uniform values in [-1, 1] have a mean square of 1/3, hence an RMS of about 0.577.
    EXPECT_NEAR(Rms(b, 0, b.size()), 1.f / std::sqrt(3.f), 0.05f);  // uniform white noise
}

TEST(SynthTest, NormalizedClipReachesItsPeakWithoutClipping) {
    Synth s(kRate);
    // An amplitude of 3 is beyond full scale, so normalizing has to turn it down and a gain of 1
    // has to clamp.
    s.Add(Tone{.duration = 0.2f, .freq = 300.f, .amp = 3.f, .env = {0.f, 0.f, 1.f, 0.f}});
    const AudioClip clip = s.ToClipNormalized("loud", 0.8f);
    int peak = 0;
    for (int16_t v : clip.samples) peak = std::max(peak, std::abs(int(v)));
    EXPECT_NEAR(peak, 0.8 * 32767, 40);
    // A fixed gain clamps instead of wrapping around.
    const AudioClip clamped = s.ToClip("clamped", 1.f);
    EXPECT_EQ(*std::max_element(clamped.samples.begin(), clamped.samples.end()), 32767);
    EXPECT_EQ(*std::min_element(clamped.samples.begin(), clamped.samples.end()), -32767);
}

}  // namespace
}  // namespace hm
