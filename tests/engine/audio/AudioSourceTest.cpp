/*
 * Tests AudioSource and AudioSystem without a sound card. The silent back end records play and
 * stop requests as events, keeps the sounding voices in a list, and moves time only when a test
 * calls Advance. Tests act on named sources and then read those events and voices through a raw
 * pointer kept beside the system that owns the back end.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "tests/support/LogCapture.h"

namespace hm {
namespace {

using Kind = SilentAudioBackend::EventKind;

// Every sample has the same value because only the clip's name and length matter here. The sample
// count is seconds times the clip's own rate, rounded down.
std::shared_ptr<const AudioClip> ToneClip(std::string name, float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->samples.assign(size_t(seconds * float(clip->sampleRate)), 1000);
    return clip;
}

// A system on the silent back end with three sources as the game uses them and a small table.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<SilentAudioBackend>();
        // The pointer has to be taken before the back end is moved into the system. It stays
        // usable until TearDown destroys the system.
        silent = backend.get();
        system = std::make_unique<AudioSystem>(std::move(backend));
        ClipTable table;
        table.Set(2, ToneClip("click", 0.1f));
        table.Set(14, ToneClip("watering", 2.f));
        table.Set(22, ToneClip("fanfare", 1.5f));
        system->SetClips(std::move(table));
    }
    void TearDown() override { system.reset(); }

    // The size check does not stop the test, so call this only when a voice is expected: front()
    // on an empty list is undefined. The reference should be used at once, since later plays and
    // stops change the list.
    const SilentAudioBackend::Voice& OnlyVoice() {
        EXPECT_EQ(silent->voices().size(), 1u);
        return silent->voices().front();
    }

    SilentAudioBackend* silent = nullptr;
    std::unique_ptr<AudioSystem> system;
    test::LogCapture logs;
};

TEST_F(AudioSourceTest, OneShotIsRecordedWithItsIndexSourceAndVolume) {
    AudioSource& sound = system->Source("sound");
    sound.SetVolume(0.8f);
    sound.PlayOneShot(22, 0.5f);
    ASSERT_EQ(silent->events().size(), 1u);
    const auto& e = silent->events()[0];
    EXPECT_EQ(e.kind, Kind::Play);
    EXPECT_EQ(e.request.source, "sound");
    EXPECT_EQ(e.request.clipIndex, 22);
    EXPECT_EQ(e.request.clip->name, "fanfare");
    EXPECT_FLOAT_EQ(e.request.volumeScale, 0.5f);
    // Gain is what is heard, 0.8 volume times 0.5 scale, while volumeScale keeps the caller's
    // factor unchanged.
    EXPECT_FLOAT_EQ(e.request.gain, 0.4f);
    EXPECT_FALSE(e.request.loop);
    EXPECT_TRUE(e.request.oneShot);
    EXPECT_TRUE(sound.isPlaying());
}

TEST_F(AudioSourceTest, HeardGainIsVolumeTimesScaleAndZeroWhenMuted) {
    struct Case {
        float volume, scale;
        bool mute;
        float gain;
    };
    // The last two rows show the clamping: a volume of 2 is heard as 1, and a volume of -1 as 0.
    const Case cases[] = {{1.f, 1.f, false, 1.f}, {0.3f, 1.f, false, 0.3f},   {1.f, 0.f, false, 0.f},
                          {0.f, 1.f, false, 0.f}, {0.5f, 0.5f, false, 0.25f}, {1.f, 1.f, true, 0.f},
                          {2.f, 1.f, false, 1.f}, {-1.f, 1.f, false, 0.f}};
    for (const Case& c : cases) {
        AudioSource& s = system->Source("case");
        // Every case uses the same source, so the previous one-shot must be cut or OnlyVoice would
        // find two voices.
        s.Stop();
        s.SetVolume(c.volume);
        s.SetMute(c.mute);
        s.PlayOneShot(2, c.scale);
        EXPECT_FLOAT_EQ(OnlyVoice().gain, c.gain) << c.volume << " x " << c.scale << (c.mute ? " muted" : "");
    }
}

TEST_F(AudioSourceTest, VolumeAndMuteReachSoundsAlreadyPlaying) {
    AudioSource& sound = system->Source("sound");
    sound.SetMute(true);  // the game starts muted and unmutes after its first seconds
    sound.PlayOneShot(14, 1.f);
    EXPECT_FLOAT_EQ(OnlyVoice().gain, 0.f);
    // Half a second into a 2 second clip, so the sound should still be running although nothing is
    // heard.
    silent->Advance(0.5f);
    EXPECT_TRUE(sound.isPlaying()) << "a muted sound keeps running";
    sound.SetMute(false);
    EXPECT_FLOAT_EQ(OnlyVoice().gain, 1.f);
    sound.SetVolume(0.f);  // the settings turn sound off
    EXPECT_FLOAT_EQ(OnlyVoice().gain, 0.f);
    sound.SetVolume(1.f);
    EXPECT_FLOAT_EQ(OnlyVoice().gain, 1.f);
}

TEST_F(AudioSourceTest, StopCutsEverySoundOfThatSourceOnly) {
    AudioSource& sound = system->Source("sound");
    AudioSource& music = system->Source("music");
    music.SetLoop(true);
    // This starts a voice of another source, to show that Stop does not reach across sources.
    music.Play(ToneClip("tune", 3.f));
    sound.PlayOneShot(14);
    sound.PlayOneShot(22);
    sound.Play(ToneClip("other", 1.f));
    ASSERT_EQ(silent->voices().size(), 4u);

    sound.Stop();
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_TRUE(music.isPlaying());
    ASSERT_EQ(silent->voices().size(), 1u);
    EXPECT_EQ(silent->voices()[0].request.source, "music");
    int stops = 0;
    for (const auto& e : silent->events())
        if (e.kind == Kind::Stop) {
            ++stops;
            EXPECT_EQ(e.request.source, "sound");
        }
    // Two one-shots and one Play belonged to the stopped source, and each gets its own stop event.
    EXPECT_EQ(stops, 3);
}

TEST_F(AudioSourceTest, LoopingPlayOutlastsItsClipAndOneShotsEnd) {
    AudioSource& music = system->Source("music");
    AudioSource& sound = system->Source("sound");
    music.SetLoop(true);
    music.Play(ToneClip("tune", 1.f));
    sound.PlayOneShot(2);
    EXPECT_TRUE(silent->events()[0].request.loop);
    // A clip passed directly does not come from the table, so it carries index -1.
    EXPECT_EQ(silent->events()[0].request.clipIndex, -1);
    silent->Advance(0.05f);
    EXPECT_TRUE(sound.isPlaying());
    // 0.05 + 0.1 = 0.15 s, past the end of the 0.1 s click.
    silent->Advance(0.1f);
    EXPECT_FALSE(sound.isPlaying());
    // Ten times the length of the 1 second tune; only looping can keep it active.
    silent->Advance(10.f);
    EXPECT_TRUE(music.isPlaying());

    AudioSource& once = system->Source("once");
    // SetLoop was not called on this source, so its 0.5 s clip ends within the 0.6 s advance.
    once.Play(ToneClip("short", 0.5f));
    silent->Advance(0.6f);
    EXPECT_FALSE(once.isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsItsOwnSoundButLeavesOneShots) {
    AudioSource& s = system->Source("s");
    s.SetClip(ToneClip("a", 1.f));
    s.PlayOneShot(14);
    s.Play();
    s.Play();
    int plays = 0, stops = 0;
    for (const auto& e : silent->events()) (e.kind == Kind::Play ? plays : stops)++;
    // One one-shot and two calls to Play. The second Play stops the first one's voice, which is
    // the single stop; the one-shot is untouched and stays first in the list.
    EXPECT_EQ(plays, 3);
    EXPECT_EQ(stops, 1);
    ASSERT_EQ(silent->voices().size(), 2u);
    EXPECT_TRUE(silent->voices()[0].request.oneShot);
    EXPECT_FALSE(silent->voices()[1].request.oneShot);
}

TEST_F(AudioSourceTest, MissingIndexIsLoggedOnceAndPlaysNothing) {
    AudioSource& sound = system->Source("sound");
    sound.PlayOneShot(13);
    sound.PlayOneShot(13);
    EXPECT_TRUE(silent->events().empty());
    EXPECT_FALSE(sound.isPlaying());
    // The repeated request for index 13 adds no second line, so a missing clip cannot flood the
    // log.
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines[0].second.find("13"), std::string::npos);
    sound.PlayOneShot(-4);
    // The report is kept per index: -4 is new, so it gets a line of its own.
    EXPECT_EQ(logs.lines.size(), 2u);
    sound.PlayOneShot(2);
    EXPECT_EQ(silent->events().size(), 1u);
    EXPECT_EQ(logs.lines.size(), 2u);
}

TEST_F(AudioSourceTest, PlayWithoutClipDoesNothing) {
    AudioSource& s = system->Source("s");
    // No clip was ever set on this source; nothing even reaches the back end.
    s.Play();
    EXPECT_TRUE(silent->events().empty());
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, SourcesAreFoundByName) {
    AudioSource& a = system->Source("music");
    EXPECT_EQ(&system->Source("music"), &a);
    EXPECT_EQ(system->FindSource("music"), &a);
    // FindSource only looks up, whereas Source creates a source on first use and returns the same
    // object afterwards.
    EXPECT_EQ(system->FindSource("nature"), nullptr);
}

TEST_F(AudioSourceTest, ReplacingTheTableForgetsReportedIndices) {
    system->Source("sound").PlayOneShot(5);
    ClipTable table;
    table.Set(7, ToneClip("unlock", 0.2f));
    system->SetClips(std::move(table));
    system->Source("sound").PlayOneShot(5);
    // Index 5 is missing from both tables, and it is logged once for each because setting a new
    // table clears the memory of reported indices.
    EXPECT_EQ(logs.lines.size(), 2u);
    system->Source("sound").PlayOneShot(7);
    EXPECT_EQ(silent->events().size(), 1u);
}

}  // namespace
}  // namespace hm
