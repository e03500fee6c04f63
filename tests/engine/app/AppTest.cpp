/*
 * Runs App::Run against a small world and checks how a run starts, steps and ends. A Recorder
 * component counts what reaches it and, through onFrame, acts from inside the loop by quitting,
 * raising a signal or pushing SDL events. Headless tests need no display; the others first probe
 * for an offscreen GL context and skip if there is none. What a frame pushes shows up in a later
 * frame, so the expectations are offset from the frame that caused them.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <stb/stb_image.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "engine/render/WindowEvents.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

// Counts frames and notes pause and quit, and can act on a given frame.
class Recorder : public Component {
public:
    int frames = 0;
    std::vector<bool> pauses;
    int quits = 0;
    std::vector<float> deltas;
    // Called at the end of Update with the 1-based frame number; left empty, the recorder only
    // counts.
    std::function<void(int frame)> onFrame;

    void Update() override {
        // Counting comes before the hook, so a hook that ends the run at frame 10 leaves frames at
        // exactly 10.
        ++frames;
        deltas.push_back(Time::deltaTime());
        if (onFrame) onFrame(frames);
    }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void OnApplicationQuit() override { ++quits; }
};

class AppTest : public test::WorldTest {
protected:
    // The tests read the recorder after App::Run has returned, so they rely on the run leaving the
    // world's objects alive.
    void SetUp() override { recorder = GameObject::Create("Recorder")->AddComponent<Recorder>(); }
    // The probe window is a temporary that is destroyed before this returns, so it does not
    // coexist with the one App::Run opens. On failure, why receives the reason for the skip
    // message.
    static bool CanRenderOffscreen(std::string* why) {
        WindowOptions o;
        o.offscreen = true;
        return Window::Create(o, why) != nullptr;
    }
    Recorder* recorder = nullptr;
};

TEST_F(AppTest, HeadlessRunsTheGivenFramesAtSixtyHertzThenQuits) {
    AppOptions o;
    o.headless = true;
    o.frames = 45;
    EXPECT_EQ(App::Run(*world, o), 0);
    EXPECT_EQ(recorder->frames, 45);
    EXPECT_EQ(recorder->quits, 1);
    // Headless time advances by a fixed step whatever the wall clock does, which is what makes
    // frame counts in these tests exact.
    for (float dt : recorder->deltas) ASSERT_FLOAT_EQ(dt, 1.f / 60.f);
    EXPECT_EQ(App::window(), nullptr);
    EXPECT_EQ(App::renderer(), nullptr);
}

TEST_F(AppTest, HeadlessRunsForTheGivenSeconds) {
    AppOptions o;
    o.headless = true;
    o.seconds = 2.f;
    App::Run(*world, o);
    // 2 seconds at 60 steps per second make 120 frames.
    EXPECT_EQ(recorder->frames, 120);
    EXPECT_EQ(recorder->quits, 1);
}

// Neither frames nor seconds is set, so only the call to Quit can end this run.
TEST_F(AppTest, QuitFromGameCodeEndsTheRunThroughTheQuitPath) {
    recorder->onFrame = [](int frame) {
        if (frame == 10) App::Quit();
    };
    AppOptions o;
    o.headless = true;
    App::Run(*world, o);
    // The frame that calls Quit is finished and counted, and no further one starts.
    EXPECT_EQ(recorder->frames, 10);
    EXPECT_EQ(recorder->quits, 1);
}

TEST_F(AppTest, AnInterruptEndsAHeadlessRunThroughTheQuitPath) {
    recorder->onFrame = [](int frame) {
        // std::raise returns only after the handler has run, so the request is already in place
        // when frame 5 ends. Without a handler installed by the run, SIGINT would kill the test
        // process.
        if (frame == 5) std::raise(SIGINT);
    };
    AppOptions o;
    o.headless = true;
    App::Run(*world, o);
    EXPECT_EQ(recorder->frames, 5);
    EXPECT_EQ(recorder->quits, 1);
}

TEST_F(AppTest, ScreenshotWritesAPngOfTheRequestedSize) {
    std::string why;
    if (!CanRenderOffscreen(&why)) GTEST_SKIP() << "no GL context could be made: " << why;
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    // Pure red makes the first pixel checkable: red 255, green 0.
    cam->backgroundColor = {1.f, 0.f, 0.f, 1.f};
    std::string path = ::testing::TempDir() + "app_screenshot.png";
    // A file left by an earlier run would otherwise satisfy the checks below even if nothing were
    // written.
    std::remove(path.c_str());
    AppOptions o;
    o.screenshot = path;
    o.width = 90;
    o.height = 160;
    o.frames = 3;
    ASSERT_EQ(App::Run(*world, o), 0);
    EXPECT_EQ(recorder->frames, 3);
    EXPECT_EQ(recorder->quits, 1);
    EXPECT_GT(App::startupSeconds(), 0.0);
    int w = 0, h = 0, n = 0;
    // The last argument forces four channels, so data[0] and data[1] are red and green whatever
    // format the PNG has; n receives the file's own channel count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr) << path;
    EXPECT_EQ(w, 90);
    EXPECT_EQ(h, 160);
    EXPECT_EQ(data[0], 255);
    EXPECT_EQ(data[1], 0);
    stbi_image_free(data);
}

TEST_F(AppTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    std::string why;
    if (!CanRenderOffscreen(&why)) GTEST_SKIP() << "no GL context could be made: " << why;
    AppOptions o;
    o.screenshot = "/nonexistent-dir/shot.png";
    o.frames = 1;
    // The failed write changes the exit code to 1, but the game still gets its quit callback.
    EXPECT_EQ(App::Run(*world, o), 1);
    EXPECT_EQ(recorder->quits, 1);
}

TEST_F(AppTest, AResizeKeepsScreenCameraCanvasAndPointerInStep) {
    std::string why;
    if (!CanRenderOffscreen(&why)) GTEST_SKIP() << "no GL context could be made: " << why;
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    Canvas* canvas = UiFactory::CreateCanvas("Canvas");
    // This handler is how the run's SDL events reach Input in this test. It is removed after the
    // run so later tests do not inherit it.
    int handle = WindowEvents::Add([](const SDL_Event& e) { Input::HandleEvent(e); });
    // One sample per frame, taken before that frame acts. The vector counts from 0 and frames from
    // 1, so seen[1] is frame 2 and shows the click pushed in frame 1.
    struct Seen {
        glm::ivec2 screen;
        float aspect;
        glm::vec2 canvas;
        glm::vec2 pointer;
    };
    std::vector<Seen> seen;
    auto click = [](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        // The window belongs to the run, so click can be called only from inside a frame.
        e.button.windowID = SDL_GetWindowID(App::window()->sdl());
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
        // SDL_PushEvent copies the event into the queue, so the same variable can be changed and
        // pushed again as the release.
        e.type = SDL_MOUSEBUTTONUP;
        SDL_PushEvent(&e);
    };
    recorder->onFrame = [&](int frame) {
        seen.push_back(
            {{Screen::width(), Screen::height()}, cam->aspect(), canvas->size(), Input::pointerPosition()});
        if (frame == 1) click(50, 10);
        if (frame == 2) SDL_SetWindowSize(App::window()->sdl(), 160, 90);  // portrait to landscape
        if (frame == 3) click(50, 10);
    };
    AppOptions o;
    o.screenshot = ::testing::TempDir() + "app_resize.png";
    o.width = 90;
    o.height = 160;
    o.frames = 4;
    ASSERT_EQ(App::Run(*world, o), 0);
    WindowEvents::Remove(handle);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].screen, glm::ivec2(90, 160));
    EXPECT_FLOAT_EQ(seen[1].aspect, 90.f / 160.f);
    // The click at y = 10 from the top of a 160-high window becomes 160 - 10 = 150.
    EXPECT_EQ(seen[1].pointer, glm::vec2(50.f, 150.f));  // y up from the bottom edge
    EXPECT_EQ(seen[3].screen, glm::ivec2(160, 90));
    EXPECT_FLOAT_EQ(seen[3].aspect, 160.f / 90.f);
    // The canvas has its own units, so only its proportions are compared with the window's.
    EXPECT_NEAR(seen[3].canvas.x / seen[3].canvas.y, 160.f / 90.f, 1e-3f)
        << "the canvas covers the new shape";
    // The same click after the resize gives 90 - 10 = 80; a stale height would still give 150.
    EXPECT_EQ(seen[3].pointer, glm::vec2(50.f, 80.f)) << "the pointer maps through the new height";
}

// Uses a Window directly, without App::Run, so the test itself has to pump events and refresh the
// size.
TEST_F(AppTest, LeavingFullscreenGivesTheWindowAndTheScreenTheirSizeBack) {
    WindowOptions o;
    o.offscreen = true;
    o.width = 90;
    o.height = 160;
    std::string why;
    std::unique_ptr<Window> window = Window::Create(o, &why);
    if (!window) GTEST_SKIP() << "no GL context could be made: " << why;
    SDL_ShowWindow(window->sdl());  // only a shown window goes fullscreen
    window->ToggleFullscreen();
    // If fullscreen left the size at 90x160, the checks after the second toggle would prove
    // nothing, so the test stops here.
    ASSERT_NE(glm::ivec2(window->width(), window->height()), glm::ivec2(90, 160))
        << "fullscreen took the display";
    window->ToggleFullscreen();
    // SDL has to process the restore before RefreshSize reads the window's size.
    SDL_PumpEvents();
    window->RefreshSize();
    EXPECT_EQ(glm::ivec2(window->width(), window->height()), glm::ivec2(90, 160));
    EXPECT_EQ(glm::ivec2(Screen::width(), Screen::height()), glm::ivec2(90, 160));
}

TEST_F(AppTest, FocusAndWindowEventsPauseResumeAndQuit) {
    std::string why;
    if (!CanRenderOffscreen(&why)) GTEST_SKIP() << "no GL context could be made: " << why;
    auto push = [](Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    };
    recorder->onFrame = [&](int frame) {
        // Losing focus, then being minimized, must give a single pause; being restored and gaining
        // focus together must give a single resume.
        if (frame == 2) push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
        if (frame == 3) push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);  // already paused: no second call
        if (frame == 4) {
            push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
            push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
        }
        // The app lifecycle events pause and resume on their own, with no window event beside
        // them, which makes the second true/false pair.
        if (frame == 5) push(SDL_APP_WILLENTERBACKGROUND);
        if (frame == 6) push(SDL_APP_DIDENTERFOREGROUND);
        if (frame == 8) push(SDL_QUIT);
    };
    int seen = 0;
    int handle = WindowEvents::Add([&](const SDL_Event& e) {
        // Counts four pushed window events and the quit, hence at least 5. SDL may add window
        // events of its own, so the check is a lower bound.
        if (e.type == SDL_WINDOWEVENT || e.type == SDL_QUIT) ++seen;
    });
    AppOptions o;
    o.screenshot = ::testing::TempDir() + "app_events.png";
    // Only an upper limit: the quit pushed in frame 8 ends the run long before it.
    o.frames = 100;
    App::Run(*world, o);
    WindowEvents::Remove(handle);
    EXPECT_EQ(recorder->frames, 8);
    EXPECT_EQ(recorder->pauses, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(recorder->quits, 1);
    EXPECT_GE(seen, 5);
}

// A run in a window (here the offscreen driver standing in for a display), not a screenshot.
class WindowedAppTest : public AppTest {
protected:
    // The base SetUp creates the recorder. The driver is switched afterwards, because without a
    // screenshot option the run opens an ordinary window.
    void SetUp() override {
        AppTest::SetUp();
        const char* old = std::getenv("SDL_VIDEODRIVER");
        // Copied into a string because the pointer from getenv may not survive the setenv below.
        if (old) previousDriver = old;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    // The environment and the target frame rate are process-wide, so both are put back for the
    // tests that follow; -1 means no rate is asked for.
    void TearDown() override {
        if (previousDriver.empty())
            unsetenv("SDL_VIDEODRIVER");
        else
            setenv("SDL_VIDEODRIVER", previousDriver.c_str(), 1);
        Time::SetTargetFrameRate(-1);
    }
    std::string previousDriver;
};

TEST_F(WindowedAppTest, FramesArePacedBySleepingToTheFrameRate) {
    std::string why;
    if (!CanRenderOffscreen(&why)) GTEST_SKIP() << "no GL context could be made: " << why;
    // An empty scene draws in far less than a frame's time: without pacing, 26 frames would be
    // over long before 25 periods. With no rate asked for, the display's (60 Hz here) is used.
    for (int fps : {50, -1}) {
        Time::SetTargetFrameRate(fps);
        AppOptions o;
        o.frames = 26;
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(App::Run(*world, o), 0);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // 26 frames have 25 gaps: 0.5 s at 50 fps and about 0.417 s at 60, less 10 ms of
        // tolerance. There is no upper bound, so a slow machine still passes.
        EXPECT_GE(seconds, 25.0 / (fps > 0 ? fps : 60) - 0.01) << fps;
    }
    // The recorder lives through both runs of the same world, 26 frames each.
    EXPECT_EQ(recorder->frames, 52);
}

// Losing focus pauses the game; while paused it steps nothing at all until focus comes back.
TEST_F(WindowedAppTest, APausedGameRestsUntilItIsResumed) {
    std::string why;
    if (!CanRenderOffscreen(&why)) GTEST_SKIP() << "no GL context could be made: " << why;
    int pausedAt = -1, resumedAt = -1;
    std::chrono::steady_clock::time_point pausedTime, resumedTime;
    recorder->onFrame = [&](int frame) {
        if (frame == 3) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
            SDL_PushEvent(&e);
            // Focus comes back from another thread, as a window system's event would.
            SDL_AddTimer(
                300,
                [](Uint32, void*) -> Uint32 {
                    SDL_Event back{};
                    back.type = SDL_WINDOWEVENT;
                    back.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
                    SDL_PushEvent(&back);
                    // Returning 0 makes the timer fire once; any other value would schedule it
                    // again.
                    return 0;
                },
                nullptr);
        }
    };
    AppOptions o;
    o.frames = 10;
    // Recorder keeps only the order of pauses; this component also notes the frame and the moment
    // at which each one arrives.
    struct Watch : Component {
        std::function<void(bool)> onPause;
        void OnApplicationPause(bool paused) override { onPause(paused); }
    };
    Watch* watch = GameObject::Create("Watch")->AddComponent<Watch>();
    watch->onPause = [&](bool paused) {
        (paused ? pausedAt : resumedAt) = recorder->frames;
        (paused ? pausedTime : resumedTime) = std::chrono::steady_clock::now();
    };
    ASSERT_EQ(App::Run(*world, o), 0);
    ASSERT_EQ(recorder->pauses, (std::vector<bool>{true, false}));
    // The 300 ms timer starts inside frame 3, slightly before the pause is delivered, so the
    // measured gap can be a little under 300 ms.
    EXPECT_GE(resumedTime - pausedTime, std::chrono::milliseconds(250));
    // The frame in which the pause came is stepped (it shows the pause); none after it.
    EXPECT_LE(resumedAt - pausedAt, 1);
    EXPECT_EQ(recorder->frames, 10);  // and the game goes on afterwards
}

}  // namespace
}  // namespace hm
