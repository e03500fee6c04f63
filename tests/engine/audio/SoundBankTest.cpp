#include "engine/audio/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace hm {
namespace {

constexpr int kRate = 22050;

double Rms(const AudioClip& c) {
    double sum = 0.0;
    for (int16_t v : c.samples) sum += double(v) * v;
    return c.samples.empty() ? 0.0 : std::sqrt(sum / double(c.samples.size()));
}

double Rms(const AudioClip& c, size_t from, size_t count) {
    double sum = 0.0;
    for (size_t i = from; i < from + count; ++i) sum += double(c.samples[i]) * c.samples[i];
    return std::sqrt(sum / double(count));
}

// The last tenth of a second against the whole: a loop that dies away before it comes round
// has a gap at its seam however well its two end samples match.
double TailLevel(const AudioClip& c) {
    const size_t tenth = size_t(c.sampleRate / 10);
    return Rms(c, c.samples.size() - tenth, tenth) / Rms(c);
}

int MaxStep(const AudioClip& c) {
    int step = 0;
    for (size_t i = 1; i < c.samples.size(); ++i)
        step = std::max(step, std::abs(c.samples[i] - c.samples[i - 1]));
    return step;
}

// One bank for the whole suite: synthesis is the slow part under the sanitizers.
class SoundBankTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { bank_ = new SoundBank(SynthesizeSoundBank(kRate)); }
    static void TearDownTestSuite() {
        delete bank_;
        bank_ = nullptr;
    }
    static SoundBank* bank_;
};
SoundBank* SoundBankTest::bank_ = nullptr;

TEST_F(SoundBankTest, EveryGameIndexHasAnAudibleUnclippedClip) {
    EXPECT_EQ(bank_->clips.Indices(), GameClipIndices());
    for (int index : GameClipIndices()) {
        SCOPED_TRACE("clip " + std::to_string(index));
        auto clip = bank_->clips.Find(index);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->sampleRate, kRate);
        EXPECT_GE(clip->length(), 0.03f);
        EXPECT_GT(Rms(*clip), 300.0);  // about -40 dB of full scale
        int peak = 0;
        for (int16_t v : clip->samples) peak = std::max(peak, std::abs(int(v)));
        // Full scale would mean the mix ran past 16 bits and was clamped.
        EXPECT_LT(peak, 32767);
        EXPECT_GT(peak, 3000);
    }
}

TEST_F(SoundBankTest, EffectsStartAndEndSilentSoTheyDoNotClick) {
    for (int index : GameClipIndices()) {
        if (index <= 1) continue;  // the ambience loops are continuous instead
        SCOPED_TRACE("clip " + std::to_string(index));
        auto clip = bank_->clips.Find(index);
        ASSERT_NE(clip, nullptr);
        EXPECT_LT(std::abs(clip->samples.front()), 330);
        EXPECT_LT(std::abs(clip->samples.back()), 330);
    }
}

TEST_F(SoundBankTest, EveryIndexHasItsOwnSound) {
    const auto& indices = GameClipIndices();
    for (size_t a = 0; a < indices.size(); ++a)
        for (size_t b = a + 1; b < indices.size(); ++b)
            EXPECT_NE(bank_->clips.Find(indices[a])->samples, bank_->clips.Find(indices[b])->samples)
                << indices[a] << " and " << indices[b];
}

TEST_F(SoundBankTest, MusicIsASeamlessLoop) {
    ASSERT_NE(bank_->music, nullptr);
    const AudioClip& m = *bank_->music;
    EXPECT_GE(m.length(), 20.f);
    EXPECT_LE(m.length(), 30.f);
    EXPECT_GT(Rms(m), 1000.0);
    // Going from the last sample back to the first is no bigger a step than any inside the loop.
    const int seam = std::abs(m.samples.back() - m.samples.front());
    EXPECT_LE(seam, MaxStep(m));
    EXPECT_LT(seam, 1000);
    EXPECT_GT(TailLevel(m), 0.2);
}

TEST_F(SoundBankTest, AmbienceLoopsJoinInAnyOrder) {
    // The game plays 0 or 1 at random, one after the other, so every pair must meet cleanly.
    auto a = bank_->clips.Find(0), b = bank_->clips.Find(1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->length(), b->length());
    EXPECT_GT(TailLevel(*a), 0.2);
    EXPECT_GT(TailLevel(*b), 0.2);
    const int bound = std::min(MaxStep(*a), MaxStep(*b));
    for (const auto& [first, second] : {std::pair{a, a}, {a, b}, {b, a}, {b, b}})
        EXPECT_LE(std::abs(first->samples.back() - second->samples.front()), bound)
            << first->name << " then " << second->name;
}

TEST_F(SoundBankTest, SynthesisIsDeterministic) {
    for (int index : {2, 14, 19, 28})
        EXPECT_EQ(SynthesizeEffect(index, kRate).samples, bank_->clips.Find(index)->samples);
}

// A back end that plays nothing gets the bank timed only: every clip, the music too, exactly as
// long as its synthesised sound (the nature loop chains on their lengths), with no samples.
TEST_F(SoundBankTest, TheTimedBankHasTheSynthesisedLengthsAndNoSamples) {
    const SoundBank timed = SynthesizeSoundBank({kRate, false});
    EXPECT_EQ(timed.clips.Indices(), GameClipIndices());
    std::vector<std::pair<const AudioClip*, const AudioClip*>> pairs{{timed.music.get(), bank_->music.get()}};
    for (int index : GameClipIndices())
        pairs.emplace_back(timed.clips.Find(index).get(), bank_->clips.Find(index).get());
    for (const auto& [t, full] : pairs) {
        ASSERT_TRUE(t && full);
        SCOPED_TRACE(full->name);
        EXPECT_EQ(t->name, full->name);
        EXPECT_TRUE(t->samples.empty());
        EXPECT_EQ(t->frames(), full->samples.size());
        EXPECT_EQ(t->length(), full->length());
    }
}

TEST(SoundBankRecipes, UnknownIndexHasNoRecipe) {
    EXPECT_TRUE(SynthesizeEffect(12, kRate).samples.empty());
    EXPECT_TRUE(SynthesizeEffect(-1, kRate).samples.empty());
}

}  // namespace
}  // namespace hm
