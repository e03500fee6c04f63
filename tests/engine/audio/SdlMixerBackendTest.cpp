/*
 * Exercises the SDL mixer back end through real SDL audio drivers, chosen with environment
 * variables before each open. The disk driver lets a test measure the samples that were actually
 * output, and the dummy driver serves for voice ids, many voices and pausing. The last tests cover
 * the fallback to the silent back end and what is logged for it. SDL plays in real time, so these
 * tests wait with SDL_Delay.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"
#include "tests/support/LogCapture.h"

namespace hm {
namespace {

std::shared_ptr<const AudioClip> Beep(float seconds) {
    Synth s(22050);
    s.Add(Tone{.duration = seconds, .freq = 440.f, .env = {0.005f, 0.f, 1.f, 0.005f}});
    // Normalizing to 0.8 puts the peak near 26 200 of 32 767, which the loudness checks rely on.
    return std::make_shared<const AudioClip>(s.ToClipNormalized("beep", 0.8f));
}

PlayRequest Request(std::shared_ptr<const AudioClip> clip, float gain, bool loop) {
    return PlayRequest{.clip = std::move(clip), .source = "test", .gain = gain, .loop = loop};
}

// SDL's own offline drivers stand in for a sound card: "dummy" discards the mix, "disk" writes
// it to a file in real time.
class SdlMixerBackendTest : public ::testing::Test {
protected:
    // The variables are process-wide and would otherwise choose the driver for later tests too.
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        if (!diskFile.empty()) std::filesystem::remove(diskFile);
    }

    std::unique_ptr<SdlMixerBackend> OpenWith(const char* driver) {
        // SDL reads the driver name when audio is opened, so it has to be set before Open.
        setenv("SDL_AUDIODRIVER", driver, 1);
        std::string error;
        auto backend = SdlMixerBackend::Open(error);
        EXPECT_NE(backend, nullptr) << error;
        return backend;
    }

    // Plays the beep through the disk driver at `gain` and returns the loudest sample written.
    int LoudestWritten(float gain) {
        // The process id keeps parallel runs apart, and the gain in hundredths keeps calls apart:
        // 0.25 gives 25.
        diskFile = (std::filesystem::temp_directory_path() /
                    ("hm_audio_" + std::to_string(getpid()) + "_" + std::to_string(int(gain * 100)) + ".raw"))
                       .string();
        setenv("SDL_DISKAUDIOFILE", diskFile.c_str(), 1);
        {
            // The inner scope destroys the back end before the file is read, so the device is
            // closed and its output complete.
            auto backend = OpenWith("disk");
            if (!backend) return -1;
            const VoiceId v = backend->Start(Request(Beep(0.15f), gain, false));
            EXPECT_NE(v, 0u);
            // Polls for the end of the sound, giving up after about 3 s so that a stuck voice
            // fails instead of hanging.
            for (int waited = 0; backend->IsActive(v) && waited < 3000; waited += 10) SDL_Delay(10);
            EXPECT_FALSE(backend->IsActive(v)) << "a one-shot ends by itself";
            SDL_Delay(100);  // let the device write the tail
        }
        std::ifstream in(diskFile, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int loudest = 0;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            // Joins two bytes, low byte first, into a signed 16-bit sample: 0x20 then 0x4E gives
            // 0x4E20, which is 20000.
            int16_t v = int16_t(uint16_t(uint8_t(bytes[i])) | uint16_t(uint8_t(bytes[i + 1])) << 8);
            loudest = std::max(loudest, std::abs(int(v)));
        }
        // 22 050 samples of 2 bytes, divided by 10, is 4410 bytes. This guards against a loudness
        // of 0 that only means nothing was written.
        EXPECT_GT(bytes.size(), 22050u * 2u / 10u) << "at least 0.1 s of output (22 050 Hz mono)";
        return loudest;
    }

    std::string diskFile;
};

TEST_F(SdlMixerBackendTest, DeviceOutputCarriesTheSoundAtItsGain) {
    const int full = LoudestWritten(1.f);
    EXPECT_GT(full, 20000);  // the beep peaks at 0.8 of full scale
    const int quarter = LoudestWritten(0.25f);
    // With a full peak of 26 000 this accepts 6500 give or take 1300.
    EXPECT_NEAR(quarter, full / 4, full / 20);
    EXPECT_EQ(LoudestWritten(0.f), 0);
}

TEST_F(SdlMixerBackendTest, HaltedVoicesStayHaltedAndIdsAreNotReused) {
    auto backend = OpenWith("dummy");
    ASSERT_NE(backend, nullptr);
    auto clip = Beep(0.5f);
    // Looped, so the voice cannot end by itself and only Halt explains it going inactive.
    const VoiceId first = backend->Start(Request(clip, 1.f, true));
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(backend->IsActive(first));
    backend->Halt(first);
    EXPECT_FALSE(backend->IsActive(first));
    const VoiceId second = backend->Start(Request(clip, 1.f, true));
    EXPECT_NE(second, first);
    EXPECT_TRUE(backend->IsActive(second));
    EXPECT_FALSE(backend->IsActive(first)) << "the old id must not see the channel's new sound";
    // Halting the old id again must do nothing to the second voice.
    backend->Halt(first);
    EXPECT_TRUE(backend->IsActive(second));
}

TEST_F(SdlMixerBackendTest, ManySoundsAtOnceAllPlay) {
    auto backend = OpenWith("dummy");
    ASSERT_NE(backend, nullptr);
    auto clip = Beep(0.5f);
    std::vector<VoiceId> voices;
    // Far more than the 8 channels SDL_mixer provides by default, so the back end has to have more
    // available.
    for (int i = 0; i < 40; ++i) voices.push_back(backend->Start(Request(clip, 0.1f, true)));
    for (VoiceId v : voices) {
        ASSERT_NE(v, 0u);
        EXPECT_TRUE(backend->IsActive(v));
    }
    // A null clip and a clip without samples are both refused with id 0, the value that stands for
    // no voice.
    EXPECT_EQ(backend->Start(Request(nullptr, 1.f, false)), 0u);
    EXPECT_EQ(backend->Start(Request(std::make_shared<const AudioClip>(), 1.f, false)), 0u);
}

TEST_F(SdlMixerBackendTest, PausedOutputHoldsNewAndPlayingSounds) {
    auto backend = OpenWith("dummy");
    ASSERT_NE(backend, nullptr);
    auto clip = Beep(0.2f);
    const VoiceId before = backend->Start(Request(clip, 1.f, false));
    backend->Pause(true);
    const VoiceId during = backend->Start(Request(clip, 1.f, false));
    const VoiceId halted = backend->Start(Request(clip, 1.f, true));
    backend->Halt(halted);
    // Longer than the 0.2 s clip, so a sound that kept running would have ended by now.
    SDL_Delay(300);
    EXPECT_TRUE(backend->IsActive(before));
    EXPECT_TRUE(backend->IsActive(during));
    EXPECT_FALSE(backend->IsActive(halted));
    backend->Pause(false);
    EXPECT_TRUE(backend->IsActive(during)) << "resuming starts what was held";
    EXPECT_FALSE(backend->IsActive(halted)) << "a sound halted while paused never plays";
    for (int waited = 0; (backend->IsActive(before) || backend->IsActive(during)) && waited < 3000;
         waited += 10)
        SDL_Delay(10);
    EXPECT_FALSE(backend->IsActive(before));
    EXPECT_FALSE(backend->IsActive(during));
}

TEST_F(SdlMixerBackendTest, WithoutADeviceTheSilentBackEndIsChosenAndLoggedOnce) {
    test::LogCapture logs;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    EXPECT_EQ(SdlMixerBackend::Open(error), nullptr);
    EXPECT_FALSE(error.empty());
    auto backend = AudioBackend::Open(false);
    ASSERT_NE(backend, nullptr);
    EXPECT_STREQ(backend->Name(), "silent");
    // Takes away the lines tagged "audio: " other than the one about the missing device; what is
    // left must be exactly one line.
    EXPECT_EQ(logs.lines.size() - size_t(logs.Count("audio: ") - logs.Count("no audio device")), 1u);

    logs.lines.clear();
    // With the bad driver name gone, the headless argument alone has to lead to the silent back
    // end.
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_STREQ(AudioBackend::Open(true)->Name(), "silent");
    EXPECT_TRUE(logs.lines.empty()) << "headless is silent by choice";
}

// Without a sound card, ALSA writes a screenful of its own lines while SDL looks for a device; the
// player sees one clear line, and the held lines are there for --verbose.
TEST_F(SdlMixerBackendTest, AMissingSoundCardIsOneClearLine) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    test::LogCapture logs;
    ::testing::internal::CaptureStderr();
    auto backend = AudioBackend::Open(false);
    // Capture covers just the opening and ends before the checks, so their own output is not
    // swallowed.
    const std::string printed = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(backend, nullptr);
    if (std::string(backend->Name()) != "silent") GTEST_SKIP() << "this machine has a sound card";
    EXPECT_EQ(printed, "") << "nothing of the sound libraries reaches the terminal";
    int shown = 0;
    for (const auto& [level, line] : logs.lines)
        if (level != LogLevel::Debug) {
            ++shown;
            EXPECT_NE(line.find("no audio device"), std::string::npos) << line;
        }
    EXPECT_EQ(shown, 1) << logs.All();
}

}  // namespace
}  // namespace hm
