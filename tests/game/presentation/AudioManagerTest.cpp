/*
 * Checks how the game's audio manager starts, mixes, mutes and stops its sound, using a back end
 * that records events instead of playing them. The fixture gives the audio system clips of known
 * length, makes a manager with a fixed seed, and steps the world by hand. Tests then read the
 * recorded Play and Stop events by source name, or ask for the present gain of a voice. Events
 * pile up from the start of a test until they are cleared, so a count depends on where the last
 * clearing was. The bank test stands apart from the fixture, because it needs a clip table that is
 * still empty.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/PlayerPrefSave.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/SoundClick.h"
#include "game/presentation/SoundId.h"
#include "tests/support/TempStore.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

// The number of samples sets the length: half a second is half of sampleRate samples. The value of
// the samples is the same throughout, since the tests look at clip indices, times and gains, not
// at the wave.
std::shared_ptr<const AudioClip> ClipOf(float seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(size_t(seconds * float(clip->sampleRate)), 1000);
    return clip;
}

// A world with the silent back end and short clips of known lengths: the two ambience clips
// differ so the loop's chaining shows, and 14 (watering) is long enough to be cut.
class AudioManagerTest : public test::WorldTest {
protected:
    void SetUp() override {
        auto backend = std::make_unique<SilentAudioBackend>();
        // The raw pointer is taken before the move, because the audio system owns the back end
        // from then on. It stays valid only as long as that system lives.
        silent = backend.get();
        system = &world->AddSystem<AudioSystem>(std::move(backend));
        ClipTable table;
        table.Set(0, ClipOf(0.5f));
        table.Set(1, ClipOf(0.8f));
        // Indices left out here have no clip, and playing one is an error case. A test that plays
        // a further id must add its clip here first.
        for (int i : {2, 3, 4, 5, 9, 10, 11}) table.Set(i, ClipOf(0.1f));
        table.Set(14, ClipOf(5.f));
        system->SetClips(std::move(table));
        // Set before a manager is made, as the manager starts the music as soon as it is added. At
        // 30 s the clip outlasts the longest run in these tests.
        system->Source(AudioManager::kSourceMusic).SetClip(ClipOf(30.f));
        previousSink = Log::SetSink([this](LogLevel, const std::string& m) { logged.push_back(m); });
    }
    // The sink's lambda holds this fixture's pointer, so the earlier sink must be back before the
    // fixture is destroyed, or later log lines would write into a dead vector.
    void TearDown() override { Log::SetSink(previousSink); }

    // The fixed seed makes the random picks the same on every run, so the tests that count them
    // cannot pass one time and fail the next.
    AudioManager* MakeManager() {
        auto* manager = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        manager->SeedRandom(20240611);
        return manager;
    }
    // Past the muted start.
    AudioManager* StartedManager() {
        AudioManager* manager = MakeManager();
        RunFor(AudioManager::kMutedSeconds + 0.1f);
        return manager;
    }

    // Keeps the order of the events, so back() is the latest play. The result is a copy and stays
    // good after ClearEvents.
    std::vector<SilentAudioBackend::Event> Plays(const std::string& source) const {
        std::vector<SilentAudioBackend::Event> out;
        for (const auto& e : silent->events())
            if (e.kind == SilentAudioBackend::EventKind::Play && e.request.source == source) out.push_back(e);
        return out;
    }
    // A voice the back end does not know gives -1, which no expected gain equals, so a lost voice
    // is not mistaken for a muted one at 0.
    float GainOf(VoiceId voice) const {
        const SilentAudioBackend::Voice* v = silent->FindVoice(voice);
        return v ? v->gain : -1.f;
    }
    // 0 stands for "nothing was played on this source"; tests that go on to use the voice first
    // assert that it is not 0.
    VoiceId LastPlay(const std::string& source) const {
        const auto plays = Plays(source);
        return plays.empty() ? 0 : plays.back().voice;
    }

    test::TempStore saved;
    SilentAudioBackend* silent = nullptr;
    AudioSystem* system = nullptr;
    std::vector<std::string> logged;
    Log::Sink previousSink;
};

// Reads the volume of each source, which is the setting itself and is right after one frame
// although the manager is still in its muted start. The ambience has no setting of its own: it
// follows Sound.
TEST_F(AudioManagerTest, VolumesComeFromTheSavedSettings) {
    struct Case {
        const char* name;
        void (*save)(KeyValueStore&);
        float music, sound;
    };
    const Case cases[] = {
        {"fresh install", [](KeyValueStore&) {}, 0.3f, 1.f},
        {"both off", [](KeyValueStore& s) { s.SetFloat("Music", 0.f), s.SetFloat("Sound", 0.f); }, 0.f, 0.f},
        {"music off", [](KeyValueStore& s) { s.SetFloat("Music", 0.f); }, 0.f, 1.f},
        {"sound off", [](KeyValueStore& s) { s.SetFloat("Sound", 0.f); }, 0.3f, 0.f},
        // A value of the wrong kind reads as the default.
        {"unreadable", [](KeyValueStore& s) { s.SetString("Music", "loud"), s.SetString("Sound", "x"); },
         0.3f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes only the keys it is about, so keys left by the case before would spoil
        // it: "music off" expects the default 1 for Sound, which "both off" had just set to 0.
        saved.store().DeleteAll();
        c.save(saved.store());
        AudioManager* manager = MakeManager();
        Step();
        EXPECT_FLOAT_EQ(manager->sourceMusic->volume(), c.music);
        EXPECT_FLOAT_EQ(manager->sourceSound->volume(), c.sound);
        EXPECT_FLOAT_EQ(manager->sourceNature->volume(), c.sound);
        // Destroyed at once rather than at a later step, so that two managers never live side by
        // side when the next case makes its own.
        DestroyImmediate(manager->gameObject());
    }
}

// The voice ids are taken before the settings change, so the gains belong to sounds already under
// way, not to later ones. No time is stepped in between, so even the short ambience clip cannot
// end and be replaced.
TEST_F(AudioManagerTest, TurningSoundOffSilencesEffectsAndAmbienceAtOnce) {
    AudioManager* manager = StartedManager();
    manager->PlaySound(SoundId::Watering);
    const VoiceId effect = LastPlay(AudioManager::kSourceSound);
    const VoiceId nature = LastPlay(AudioManager::kSourceNature);
    const VoiceId music = LastPlay(AudioManager::kSourceMusic);
    ASSERT_NE(effect, 0u);
    ASSERT_NE(nature, 0u);
    ASSERT_NE(music, 0u);
    EXPECT_FLOAT_EQ(GainOf(effect), 1.f);

    // The change handlers take no value; they work from the saved setting, so it has to be saved
    // before the call.
    PlayerPrefSave::SetSound(0.f);
    manager->OnChangeVolumeSound();
    EXPECT_FLOAT_EQ(GainOf(effect), 0.f);
    EXPECT_FLOAT_EQ(GainOf(nature), 0.f);
    EXPECT_FLOAT_EQ(GainOf(music), 0.3f);

    // The same voices are heard again: turning sound off brings their gain to 0 but does not stop
    // them.
    PlayerPrefSave::SetSound(1.f);
    manager->OnChangeVolumeSound();
    EXPECT_FLOAT_EQ(GainOf(effect), 1.f);
    EXPECT_FLOAT_EQ(GainOf(nature), 1.f);

    PlayerPrefSave::SetMusic(0.f);
    manager->OnChangeVolumeMusic();
    EXPECT_FLOAT_EQ(GainOf(music), 0.f);
    EXPECT_FLOAT_EQ(GainOf(effect), 1.f);
}

// The effect plays at full scale on a source whose volume is the setting: a half setting is heard
// at half, not at a quarter.
TEST_F(AudioManagerTest, AnEffectIsHeardAtTheSoundSetting) {
    // Saved before the manager exists, so it has to pick up the value on its own start; no change
    // handler is called here.
    PlayerPrefSave::SetSound(0.5f);
    AudioManager* manager = StartedManager();
    manager->PlaySound(SoundId::Click);
    EXPECT_FLOAT_EQ(Plays(AudioManager::kSourceSound).back().request.gain, 0.5f);
    EXPECT_FLOAT_EQ(GainOf(LastPlay(AudioManager::kSourceNature)), 0.5f);
}

TEST_F(AudioManagerTest, NothingIsHeardInTheFirstThreeSeconds) {
    AudioManager* manager = MakeManager();
    // The music's Play event is there before the first step, so it starts while the component is
    // being added. It runs muted rather than waiting for the silence to end.
    const VoiceId music = LastPlay(AudioManager::kSourceMusic);
    ASSERT_NE(music, 0u);
    EXPECT_FLOAT_EQ(GainOf(music), 0.f);
    Step();
    const VoiceId nature = LastPlay(AudioManager::kSourceNature);
    ASSERT_NE(nature, 0u);

    // With the one step above, this ends a little under 0.1 s before the mute does.
    RunFor(AudioManager::kMutedSeconds - 0.1f);
    // An effect asked for during the mute is still played and recorded, only with a gain of 0.
    manager->PlaySound(SoundId::Click);
    EXPECT_FLOAT_EQ(Plays(AudioManager::kSourceSound).back().request.gain, 0.f);
    EXPECT_FLOAT_EQ(GainOf(music), 0.f);
    EXPECT_FLOAT_EQ(GainOf(LastPlay(AudioManager::kSourceNature)), 0.f);

    // Carries the clock past the end of the mute. The music voice is still the one from the start,
    // while the ambience has moved on to other clips by now, so its latest voice is looked up
    // again.
    RunFor(0.2f);
    manager->PlaySound(SoundId::Click);
    EXPECT_FLOAT_EQ(Plays(AudioManager::kSourceSound).back().request.gain, 1.f);
    EXPECT_FLOAT_EQ(GainOf(music), 0.3f);
    EXPECT_FLOAT_EQ(GainOf(LastPlay(AudioManager::kSourceNature)), 1.f);
}

TEST_F(AudioManagerTest, PauseAndContinueMuteAndUnmuteEverySource) {
    AudioManager* manager = StartedManager();
    manager->PlaySound(SoundId::Watering);
    // The order matters below: music, effect, ambience. After the pause each must return to its
    // own volume, 0.3 for the music and 1 for the others, not to one shared value.
    const VoiceId voices[] = {LastPlay(AudioManager::kSourceMusic), LastPlay(AudioManager::kSourceSound),
                              LastPlay(AudioManager::kSourceNature)};
    manager->PauseAllSound();
    for (VoiceId v : voices) EXPECT_FLOAT_EQ(GainOf(v), 0.f) << v;
    manager->ContinueAllSound();
    EXPECT_FLOAT_EQ(GainOf(voices[0]), 0.3f);
    EXPECT_FLOAT_EQ(GainOf(voices[1]), 1.f);
    EXPECT_FLOAT_EQ(GainOf(voices[2]), 1.f);
}

// Each ambience clip starts when the one before it ends, for as long as the manager lives.
TEST_F(AudioManagerTest, NatureClipsFollowEachOtherWithoutGapOrOverlap) {
    // There is no need to wait for the mute to end, as the chain of clips runs from the start,
    // heard or not.
    MakeManager();
    std::vector<std::pair<float, int>> starts;  // time, clip
    size_t seen = 0;
    // At 60 frames a second this is 20 s. Even if only the 0.8 s clip were picked, about 24 starts
    // would fit, so asking for 20 leaves some room.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        Step();
        const auto plays = Plays(AudioManager::kSourceNature);
        // The events are not cleared here, so seen marks how far the growing list has been read. A
        // start is stamped with the time of the frame that first shows it.
        for (; seen < plays.size(); ++seen) starts.emplace_back(Time::time(), plays[seen].request.clipIndex);
    }
    ASSERT_GE(starts.size(), 20u);
    std::map<int, int> count;
    for (size_t i = 0; i < starts.size(); ++i) {
        ++count[starts[i].second];
        if (i == 0) continue;
        // Must match the lengths given to clips 0 and 1 in SetUp. If clip 0 starts at 2.0 s, the
        // next start is due at 2.5 s; a later one would be a gap, an earlier one an overlap.
        const float length = starts[i - 1].second == 0 ? 0.5f : 0.8f;
        EXPECT_NEAR(starts[i].first - starts[i - 1].first, length, 2 * kFrame) << "start " << i;
    }
    EXPECT_EQ(count.size(), 2u);
    EXPECT_GT(count[0], 3);
    EXPECT_GT(count[1], 3);
}

// Three entries and 3000 draws give about 1000 each, and 150 either way is allowed. The usual
// spread of such a count is about 26, so an even pick stays well inside while a skewed one does
// not.
TEST_F(AudioManagerTest, PlayRandomSoundPlaysEachEntryAboutEquallyOften) {
    AudioManager* manager = StartedManager();
    constexpr int kDraws = 3000;
    std::map<int, int> count;
    for (int i = 0; i < kDraws; ++i) {
        // Leaves only this draw's event in the list, so that exactly one play can be asserted.
        silent->ClearEvents();
        manager->PlayRandomSound(SoundId::Field);
        const auto plays = Plays(AudioManager::kSourceSound);
        ASSERT_EQ(plays.size(), 1u);
        ++count[plays[0].request.clipIndex];
        manager->StopSound();  // thousands of overlapping voices are not what this is about
    }
    ASSERT_EQ(count.size(), 3u);
    for (int id : SoundId::Field) EXPECT_NEAR(count[id], kDraws / 3, kDraws / 20) << id;
}

// An empty list must be caught before an entry is picked from it. The call is not silent about it:
// the last log line names the function.
TEST_F(AudioManagerTest, PlayRandomSoundFromNothingPlaysNothing) {
    AudioManager* manager = StartedManager();
    silent->ClearEvents();
    manager->PlayRandomSound({});
    EXPECT_TRUE(Plays(AudioManager::kSourceSound).empty());
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.back().find("PlayRandomSound"), std::string::npos) << logged.back();
}

TEST_F(AudioManagerTest, AnIndexWithoutAClipPlaysNothing) {
    AudioManager* manager = StartedManager();
    silent->ClearEvents();
    // One index past the table and one below zero. Both must be turned away with a log line, and
    // the manager must still play a valid index afterwards.
    manager->PlaySound(99);
    manager->PlaySound(-1);
    EXPECT_TRUE(Plays(AudioManager::kSourceSound).empty());
    EXPECT_FALSE(logged.empty());
    manager->PlaySound(SoundId::Click);
    EXPECT_EQ(Plays(AudioManager::kSourceSound).size(), 1u);
}

TEST_F(AudioManagerTest, StopSoundCutsEveryEffectButNotMusicOrAmbience) {
    AudioManager* manager = StartedManager();
    // Three effects sound at once on one source; a new one does not cut those before it, which is
    // why three stops are expected.
    manager->PlaySound(SoundId::Watering);
    manager->PlaySound(SoundId::Watering);
    manager->PlaySound(SoundId::Click);
    EXPECT_TRUE(manager->sourceSound->isPlaying());
    manager->StopSound();
    EXPECT_FALSE(manager->sourceSound->isPlaying());
    int stopped = 0;
    // The list goes back to the start of the test, so it also shows that ambience clips which ran
    // out by themselves in the first seconds left no Stop event.
    for (const auto& e : silent->events())
        if (e.kind == SilentAudioBackend::EventKind::Stop) {
            EXPECT_EQ(e.request.source, AudioManager::kSourceSound);
            ++stopped;
        }
    EXPECT_EQ(stopped, 3);
    EXPECT_TRUE(manager->sourceMusic->isPlaying());
    EXPECT_TRUE(manager->sourceNature->isPlaying());
    // The next effect plays as usual.
    manager->PlaySound(SoundId::Click);
    EXPECT_TRUE(manager->sourceSound->isPlaying());
}

TEST_F(AudioManagerTest, SoundClickPlaysItsClipWhenReleased) {
    StartedManager();
    auto* click = GameObject::Create("Button")->AddComponent<SoundClick>();
    // A fresh SoundClick carries the plain click; the id is read at release, so setting it after
    // the component is added is enough.
    EXPECT_EQ(click->idSound, SoundId::Click);
    click->idSound = SoundId::PopupOpen;
    silent->ClearEvents();
    click->OnPointerUp(PointerEventData{});
    const auto plays = Plays(AudioManager::kSourceSound);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].request.clipIndex, SoundId::PopupOpen);
}

// Callers check that the manager exists: without one (never made, or destroyed) sounds are skipped.
TEST_F(AudioManagerTest, WithoutTheManagerSoundsAreSkipped) {
    auto* click = GameObject::Create("Button")->AddComponent<SoundClick>();
    click->OnPointerUp(PointerEventData{});
    EXPECT_TRUE(silent->events().empty());

    AudioManager* manager = StartedManager();
    ASSERT_EQ(AudioManager::instance.Get(), manager);
    // Unlike DestroyImmediate, this takes effect with the next step, and only then does the
    // instance reference turn false.
    Destroy(manager->gameObject());
    Step();
    EXPECT_FALSE(AudioManager::instance);
    // Its sources fall silent with it.
    EXPECT_FALSE(system->Source(AudioManager::kSourceMusic).isPlaying());
    EXPECT_FALSE(system->Source(AudioManager::kSourceNature).isPlaying());
    silent->ClearEvents();
    click->OnPointerUp(PointerEventData{});
    // Longer than either ambience clip, so a chain that outlived its manager would show up as a
    // new Play event.
    RunFor(2.f);
    EXPECT_TRUE(silent->events().empty());
}

TEST_F(AudioManagerTest, WithoutAnAudioSystemTheManagerIsQuiet) {
    // Replacing the world destroys the old one with its audio system and back end. From here on
    // silent and system point at nothing and must not be used.
    world = std::make_unique<World>();
    AudioManager* manager = MakeManager();
    RunFor(4.f);
    manager->PlaySound(SoundId::Click);
    manager->PlayRandomSound(SoundId::Field);
    manager->OnChangeVolumeSound();
    manager->StopSound();
    EXPECT_EQ(manager->audioClips(), nullptr);
    // The first message is the one that matters: the missing system is reported before anything
    // the later calls may log.
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged.front().find("no audio system"), std::string::npos) << logged.front();
}

// The silent recorder, standing in for a device: what it is given is meant to be heard.
class HeardRecorder : public SilentAudioBackend {
public:
    // The only difference from the base recorder. It decides whether the bank's clips get real
    // samples or just a length.
    bool Audible() const override { return true; }
};

// With no clips of its own the manager plays the game's bank: every index the game asks for,
// and the music looping from the start. Samples are synthesised only for a back end that is
// heard; a silent one gets the clips timed, as long as the heard ones.
TEST(AudioManagerBankTest, AnEmptyClipTableIsFilledWithTheBank) {
    for (const bool heard : {false, true}) {
        SCOPED_TRACE(heard ? "heard" : "silent");
        // Declared before the world, so it is destroyed after it and the settings store outlives
        // the objects made in the world.
        test::TempStore saved;
        World world;
        // The two branches have different types; the result becomes a pointer to the base
        // recorder, which both convert to.
        auto backend = heard ? std::make_unique<HeardRecorder>() : std::make_unique<SilentAudioBackend>();
        SilentAudioBackend* silent = backend.get();
        // No clips are set on the system, and that is what makes the manager bring in the bank.
        world.AddSystem<AudioSystem>(std::move(backend));
        AudioManager* manager = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        const ClipTable* clips = manager->audioClips();
        ASSERT_NE(clips, nullptr);
        for (int id : clips->Indices()) {
            // A silent clip has a length above 0 with no samples at all, so the length cannot be
            // taken from the sample count alone.
            EXPECT_GT(clips->Find(id)->length(), 0.f) << id;
            EXPECT_EQ(clips->Find(id)->samples.empty(), !heard) << id;
        }
        // Gathers the ids by hand, groups first and single ones after. A new SoundId is not
        // covered until it is added here.
        std::vector<int> used(SoundId::Nature.begin(), SoundId::Nature.end());
        used.insert(used.end(), SoundId::Field.begin(), SoundId::Field.end());
        used.insert(used.end(), SoundId::AnimalMilk.begin(), SoundId::AnimalMilk.end());
        for (int id : {SoundId::Click, SoundId::PopupClose, SoundId::PopupOpen, SoundId::UnlockPen,
                       SoundId::UnlockFieldOrTree, SoundId::UnlockMachine, SoundId::MachineCollect,
                       SoundId::Watering, SoundId::AnimalEgg, SoundId::Harvest, SoundId::Payment,
                       SoundId::LevelUp, SoundId::Income, SoundId::Spin, SoundId::Sale})
            used.push_back(id);
        for (int id : used) EXPECT_NE(clips->Find(id), nullptr) << id;
        ASSERT_NE(manager->sourceMusic->clip(), nullptr);
        EXPECT_TRUE(manager->sourceMusic->isPlaying());
        EXPECT_EQ(manager->sourceMusic->clip()->samples.empty(), !heard);
        ASSERT_FALSE(silent->events().empty());
        EXPECT_TRUE(silent->events().front().request.loop);
    }
}

// Through the interface: a tap on a button with a SoundClick sounds once, on the release, next to
// whatever the button's own click does; a press slid off the button still sounds.
TEST_F(AudioManagerTest, ATapOnAButtonSoundsOnceOnRelease) {
    StartedManager();
    // Input state is shared by the whole process, so it is cleared here and again at the end to
    // keep pointer events from leaking between tests.
    Input::Reset();
    GameObject* canvasObject = GameObject::CreateWith<RectTransform>("Canvas");
    canvasObject->AddComponent<Canvas>()->SetScreenSizeOverride({540.f, 960.f});
    GameObject* buttonObject = GameObject::CreateWith<RectTransform>("Button", canvasObject->transform());
    auto* rect = static_cast<RectTransform*>(buttonObject->transform());
    // On a 540 by 960 screen the anchors span 135 to 405 across and 240 to 720 up. The middle,
    // (270, 480), is inside the button and (20, 20) is well outside.
    rect->SetAnchorMin({0.25f, 0.25f});
    rect->SetAnchorMax({0.75f, 0.75f});
    buttonObject->AddComponent<Image>();
    auto* button = buttonObject->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    buttonObject->AddComponent<SoundClick>()->idSound = SoundId::PopupClose;
    Step();
    silent->ClearEvents();

    // The press gets a frame of its own before the pointer moves and lifts, so press and release
    // are handled as separate steps.
    auto tap = [&](glm::vec2 down, glm::vec2 up) {
        Input::InjectPointer(PointerPhase::Down, down);
        Step();
        Input::InjectPointer(PointerPhase::Move, up);
        Input::InjectPointer(PointerPhase::Up, up);
        Step(2);
    };
    tap({270.f, 480.f}, {270.f, 480.f});
    auto plays = Plays(AudioManager::kSourceSound);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].request.clipIndex, SoundId::PopupClose);
    EXPECT_EQ(clicks, 1);

    // The release goes to the object that was pressed, so the sound comes again, but a click needs
    // the pointer to lift over the button. The count is 2 because the events were not cleared
    // after the first tap.
    tap({270.f, 480.f}, {20.f, 20.f});
    EXPECT_EQ(Plays(AudioManager::kSourceSound).size(), 2u);
    EXPECT_EQ(clicks, 1);
    Input::Reset();
}

}  // namespace
}  // namespace hm
