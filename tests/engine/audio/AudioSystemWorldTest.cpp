/*
 * Drives the audio system through World's own stepping instead of calling Advance by hand. A
 * half-second clip is played from the table, and the tests check when it ends relative to
 * simulated time.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

// Registered with the World, the silent back end keeps frame time and pauses with the app.
class AudioSystemWorldTest : public test::WorldTest {
protected:
    void SetUp() override {
        auto backend = std::make_unique<SilentAudioBackend>();
        silent = backend.get();
        audio = &world->AddSystem<AudioSystem>(std::move(backend));
        auto clip = std::make_shared<AudioClip>();
        clip->samples.assign(size_t(clip->sampleRate / 2), 500);  // half a second
        ClipTable table;
        table.Set(8, std::move(clip));
        audio->SetClips(std::move(table));
    }

    SilentAudioBackend* silent = nullptr;
    AudioSystem* audio = nullptr;
};

TEST_F(AudioSystemWorldTest, OneShotLastsItsClipInFrames) {
    AudioSource& sound = audio->Source("sound");
    sound.PlayOneShot(8);
    // 0.45 s is short of the 0.5 s clip; the next 0.1 s takes it to 0.55 s, past the end.
    RunFor(0.45f);
    EXPECT_TRUE(sound.isPlaying());
    RunFor(0.1f);
    EXPECT_FALSE(sound.isPlaying());
    EXPECT_TRUE(silent->voices().empty());
}

TEST_F(AudioSystemWorldTest, ApplicationPauseHoldsSounds) {
    AudioSource& sound = audio->Source("sound");
    sound.PlayOneShot(8);
    world->ApplicationPause(true);
    EXPECT_TRUE(silent->paused());
    // Four times the clip's length passes while paused without using any of it up.
    RunFor(2.f);
    EXPECT_TRUE(sound.isPlaying());
    world->ApplicationPause(false);
    // Longer than the whole clip, so the sound ends wherever the pause caught it.
    RunFor(0.6f);
    EXPECT_FALSE(sound.isPlaying());
}

}  // namespace
}  // namespace hm
