/*
 * Checks the settings panel's three switches, its opening and closing, and its quit button. Each
 * switch ties together a stored value, a pair of objects for the on and off looks, and, for music
 * and sound, the volume of audio sources. The tests put values in the store, build and open the
 * panel, tap its real buttons and compare all of these. The panel has to be open and settled
 * before a tap counts, so most tests begin by opening it and waiting; the quit test then hands the
 * world to the application loop.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "engine/app/App.h"
#include "engine/audio/AudioSource.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/PlayerPrefSave.h"
#include "game/prefabs/ui/SettingsPanelPrefab.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UISetting.h"
#include "tests/game/ui/UiTestWorld.h"

namespace hm {
namespace {

class UISettingTest : public test::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        audio = AddAudio();
    }
    UISetting* MakePanel() {
        UISetting* panel = Build(&SettingsPanelPrefab::Build)->GetComponent<UISetting>();
        Step();
        return panel;
    }
    UISetting* OpenPanel() {
        UISetting* panel = MakePanel();
        panel->ShowUI();
        // Gives the opening animation time to finish, so that the taps land on buttons in their
        // final place.
        RunFor(0.6f);
        return panel;
    }
    // Which look of a switch shows: 1 on, 0 off, -1 neither or both.
    static int Look(const std::array<Ref<GameObject>, 2>& looks) {
        // Index 0 holds the off look and index 1 the on look. Equal flags give -1, which matches
        // neither expected value, so showing both or none fails.
        const bool off = looks[0]->activeSelf(), on = looks[1]->activeSelf();
        return on != off ? int(on) : -1;
    }

    AudioManager* audio = nullptr;
};

TEST_F(UISettingTest, FirstStartShowsEverythingOn) {
    UISetting* panel = MakePanel();
    EXPECT_EQ(Look(panel->objMusic), 1);
    EXPECT_EQ(Look(panel->objSound), 1);
    EXPECT_EQ(Look(panel->objVibration), 1);
    EXPECT_FALSE(panel->popup->IsShown()) << "the panel starts hidden";
    // A missing key stands for "on" as a default; building the panel must not turn that default
    // into a stored value.
    EXPECT_FALSE(store->HasKey("Music")) << "showing the looks writes nothing";
}

TEST_F(UISettingTest, EachSwitchFlipsItsSavedValueAndLook) {
    struct Case {
        const char* name;
        const char* key;
        float saved;  // NaN: never written
        int look;
        float afterPress;
        // Pointers to members let one table drive all three switches, each case naming its button
        // and its pair of looks.
        Ref<Button> UISetting::*button;
        std::array<Ref<GameObject>, 2> UISetting::*looks;
    };
    const float none = std::numeric_limits<float>::quiet_NaN();
    // Music switched on is stored as 0.3, while sound and vibration use 1. A stored 0.5 for music
    // shows the off look, and the first press therefore writes 0.3.
    const Case cases[] = {
        {"music from a fresh install", "Music", none, 1, 0.f, &UISetting::btnMusic, &UISetting::objMusic},
        {"music off", "Music", 0.f, 0, 0.3f, &UISetting::btnMusic, &UISetting::objMusic},
        {"music at a volume the panel never writes", "Music", 0.5f, 0, 0.3f, &UISetting::btnMusic,
         &UISetting::objMusic},
        {"sound from a fresh install", "Sound", none, 1, 0.f, &UISetting::btnSound, &UISetting::objSound},
        {"sound off", "Sound", 0.f, 0, 1.f, &UISetting::btnSound, &UISetting::objSound},
        {"vibration from a fresh install", "Vibration", none, 1, 0.f, &UISetting::btnVibration,
         &UISetting::objVibration},
        {"vibration off", "Vibration", 0.f, 0, 1.f, &UISetting::btnVibration, &UISetting::objVibration},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the store makes every case start as a fresh install; the saved value must be in
        // place before the panel is built and reads it.
        store->DeleteAll();
        // NaN is unequal even to itself, so the marker has to be tested with isnan.
        if (!std::isnan(c.saved)) store->SetFloat(c.key, c.saved);
        UISetting* panel = OpenPanel();
        EXPECT_EQ(Look(panel->*c.looks), c.look);
        Tap((panel->*c.button).Get());
        EXPECT_FLOAT_EQ(store->GetFloat(c.key), c.afterPress);
        EXPECT_EQ(Look(panel->*c.looks), 1 - c.look);
        Tap((panel->*c.button).Get());
        // After the second press just the look is compared. The 0.5 case does not get its old
        // value back, since the panel does not write that number.
        EXPECT_EQ(Look(panel->*c.looks), c.look);
        // Removed at once, so that the next case's panel does not share the canvas with this one.
        DestroyImmediate(panel->gameObject());
    }
}

TEST_F(UISettingTest, SwitchesApplyTheVolumesAtOnce) {
    UISetting* panel = OpenPanel();
    ASSERT_FLOAT_EQ(audio->sourceMusic->volume(), 0.3f);
    Tap(panel->btnMusic.Get());
    EXPECT_FLOAT_EQ(audio->sourceMusic->volume(), 0.f);
    EXPECT_FLOAT_EQ(audio->sourceSound->volume(), 1.f);
    Tap(panel->btnSound.Get());
    EXPECT_FLOAT_EQ(audio->sourceSound->volume(), 0.f);
    // One switch governs two sources: the nature source goes silent together with the sound
    // source.
    EXPECT_FLOAT_EQ(audio->sourceNature->volume(), 0.f);
    Tap(panel->btnMusic.Get());
    Tap(panel->btnSound.Get());
    EXPECT_FLOAT_EQ(audio->sourceMusic->volume(), 0.3f);
    EXPECT_FLOAT_EQ(audio->sourceSound->volume(), 1.f);
    EXPECT_FLOAT_EQ(audio->sourceNature->volume(), 1.f);
    Tap(panel->btnVibration.Get());
    EXPECT_FLOAT_EQ(PlayerPrefSave::Vibration(), 0.f);
    // Vibration is stored but leaves the volumes alone.
    EXPECT_FLOAT_EQ(audio->sourceMusic->volume(), 0.3f);
}

TEST_F(UISettingTest, TheGearOpensThePanelAndTheCrossClosesIt) {
    World::BuildScope build(*world);
    UISetting* panel = SettingsPanelPrefab::Build(Template(), canvas->transform())->GetComponent<UISetting>();
    Button* gear = SettingsPanelPrefab::BuildGearButton(canvas->transform(), panel);
    // The gear was built after the panel and would lie above it. Moving the panel to the end puts
    // its backdrop on top, which the second tap on the gear relies on.
    panel->transform()->SetAsLastSibling();
    // Ends the build scope before the first frame runs.
    build.Close();
    Step();
    RunFor(0.6f);
    // The tap is aimed at a button of the hidden panel; a key appearing in the store would show
    // that its handler ran.
    Tap(panel->btnMusic.Get());
    EXPECT_FALSE(store->HasKey("Music")) << "a hidden panel takes no touch";

    Tap(gear);
    EXPECT_TRUE(panel->popup->IsShown());
    RunFor(0.6f);
    Tap(gear);
    EXPECT_TRUE(panel->popup->IsShown()) << "the open panel's backdrop covers the gear";
    Button* close = panel->transform()->Find("Panel/BtnClose")->GetComponent<Button>();
    Tap(close);
    EXPECT_FALSE(panel->popup->IsShown());
}

// Counts the quit notifications of the run.
class QuitWitness : public Component {
public:
    int quits = 0;
    void OnApplicationQuit() override { ++quits; }
};

TEST_F(UISettingTest, QuitEndsTheRunTwoSecondsLater) {
    UISetting* panel = OpenPanel();
    auto* witness = GameObject::Create("Witness")->AddComponent<QuitWitness>();
    Tap(panel->btnQuit.Get());
    // Read right after the tap, so the measured span is the delay until the run ends.
    const float pressed = Time::time();
    AppOptions options;
    options.headless = true;
    // The limit lies far above the quit delay, so the elapsed time tells a requested quit from a
    // run that merely timed out.
    options.seconds = 10.f;
    ASSERT_EQ(App::Run(*world, options), 0);
    EXPECT_NEAR(Time::time() - pressed, UISetting::kQuitDelay, 0.05f) << "not the 10 s limit";
    EXPECT_EQ(witness->quits, 1) << "through the quit path, once";
}

}  // namespace
}  // namespace hm
