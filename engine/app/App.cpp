#include "engine/app/App.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <memory>
#include <thread>

#include "engine/app/HeapTrim.h"
#include "engine/app/StartupPages.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/render/WindowEvents.h"
#include "engine/time/Time.h"

namespace hm {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFixedStep = 1.f / 60.f;
// A long stall (a debugger, a dragged window) must not become one giant step.
constexpr float kMaxStep = 0.1f;
// A screenshot with no limit given waits this long, so effects and blends have moved.
constexpr long kScreenshotFrames = 30;
// A resting loop wakes at least this often (milliseconds) even with no events.
constexpr int kRestWakeMs = 500;

bool quitRequested = false;
// Ctrl-C or a kill ends a headless run through the quit path, so the save is committed. (With a
// window, SDL turns these signals into SDL_QUIT.)
volatile std::sig_atomic_t signalled = 0;
void OnSignal(int) {
    signalled = 1;
}
Window* liveWindow = nullptr;
Renderer* liveRenderer = nullptr;
double startup = 0.0;

bool LimitReached(const AppOptions& o, long frames, double seconds) {
    if (o.frames && frames >= *o.frames) return true;
    if (o.seconds && seconds + 1e-6 >= double(*o.seconds)) return true;
    return false;
}

int RunHeadless(World& world, const AppOptions& o) {
    signalled = 0;
    auto oldInt = std::signal(SIGINT, OnSignal);
    auto oldTerm = std::signal(SIGTERM, OnSignal);
    long frames = 0;
    double seconds = 0.0;
    while (!quitRequested && !signalled && !LimitReached(o, frames, seconds)) {
        world.Step(kFixedStep);
        ++frames;
        seconds += kFixedStep;
    }
    world.ApplicationQuit();
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    return 0;
}

// Tracks why the application is paused, so pause and resume are reported once per change.
class PauseState {
public:
    explicit PauseState(World& world) : world_(world) {}
    void SetMinimised(bool v) { minimised_ = v, Apply(); }
    void SetUnfocused(bool v) { unfocused_ = v, Apply(); }
    void SetBackground(bool v) { background_ = v, Apply(); }
    bool minimised() const { return minimised_ || background_; }
    bool paused() const { return paused_; }

private:
    void Apply() {
        bool paused = minimised_ || unfocused_ || background_;
        if (paused == paused_) return;
        paused_ = paused;
        world_.ApplicationPause(paused);
    }
    World& world_;
    bool minimised_ = false, unfocused_ = false, background_ = false, paused_ = false;
};

// The time between frames: Time::targetFrameRate when set, else the display's refresh rate
// (60 Hz when the display does not say).
Clock::duration FramePeriod(Window& window) {
    int fps = Time::targetFrameRate();
    if (fps <= 0) {
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(window.sdl());
        fps = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                  ? mode.refresh_rate
                  : 60;
    }
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
}

}  // namespace

Window* App::window() {
    return liveWindow;
}
Renderer* App::renderer() {
    return liveRenderer;
}
double App::startupSeconds() {
    return startup;
}
void App::Quit() {
    quitRequested = true;
}

int App::Run(World& world, const AppOptions& o) {
    quitRequested = false;
    startup = 0.0;
    world.GetOrAddSystem<HeapTrim>();
    if (o.headless) return RunHeadless(world, o);

    Clock::time_point start = Clock::now();
    bool capture = !o.screenshot.empty();
    WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.offscreen = capture;
    wo.vsync = o.vsync;
    std::string error;
    std::unique_ptr<Window> window = Window::Create(wo, &error);
    if (!window) {
        Log::Error(error);
        return 1;
    }
    auto renderer = std::make_unique<Renderer>(window->isEs());
    StartupPages::Release();  // the driver is loaded and the shaders compiled
    liveWindow = window.get();
    liveRenderer = renderer.get();

    AppOptions limits = o;
    if (capture && !o.frames && !o.seconds && !o.untilQuit) limits.frames = kScreenshotFrames;

    PauseState pause(world);
    long frames = 0;
    double seconds = 0.0;
    int exitCode = 0;
    bool exposed = false;
    auto handle = [&](const SDL_Event& e) {
        WindowEvents::Dispatch(e);
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                quitRequested = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                pause.SetBackground(true);
                break;
            case SDL_APP_WILLENTERFOREGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
                pause.SetBackground(false);
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat && !window->offscreen())
                    window->ToggleFullscreen();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                        window->RefreshSize();
                        exposed = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        exposed = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        pause.SetMinimised(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        pause.SetMinimised(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        pause.SetUnfocused(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        pause.SetUnfocused(false);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    };
    auto draw = [&] {
        // Sizes are read every frame: a fullscreen switch reports its size before the window has
        // it, and some systems send no resize event at all.
        window->RefreshSize();
        renderer->Render({window->drawableWidth(), window->drawableHeight(), window->dpiScale()});
        bool lastFrame = quitRequested || LimitReached(limits, frames, seconds);
        if (capture && lastFrame) {
            if (!renderer->SaveScreenPng(o.screenshot, window->drawableWidth(), window->drawableHeight(),
                                         &error)) {
                Log::Error(error);
                exitCode = 1;
            }
        }
        window->Present();
        exposed = false;
        if (startup == 0.0) startup = std::chrono::duration<double>(Clock::now() - start).count();
    };

    // A paused game rests as a phone app does: once the frame that shows the pause is drawn, the
    // loop sleeps in the event queue, steps nothing and draws again only when the window needs
    // its picture back.
    bool restedFrameDrawn = false;
    Clock::time_point last = Clock::now();
    Clock::time_point deadline = last;
    while (!quitRequested && !LimitReached(limits, frames, seconds)) {
        SDL_Event e;
        if (pause.paused() && restedFrameDrawn && !capture) {
            if (SDL_WaitEventTimeout(&e, kRestWakeMs)) handle(e);
        }
        while (SDL_PollEvent(&e)) handle(e);
        if (quitRequested) break;
        if (pause.paused() && restedFrameDrawn && !capture) {
            if (exposed && !pause.minimised()) draw();
            last = deadline = Clock::now();
            continue;
        }
        restedFrameDrawn = pause.paused();

        Clock::time_point frameStart = Clock::now();
        // Screenshots step like headless runs, so the picture does not depend on machine speed.
        float dt = capture ? kFixedStep
                           : std::min(kMaxStep, std::chrono::duration<float>(frameStart - last).count());
        last = frameStart;
        world.Step(dt);
        ++frames;
        seconds += dt;
        if (!pause.minimised()) draw();
        if (capture) continue;

        // Paced to the frame rate by sleeping until this frame's deadline; a swap that waits for
        // vsync has mostly used the time already. A frame that ran long starts the count anew
        // rather than hurrying the next ones.
        const Clock::duration period = FramePeriod(*window);
        deadline += period;
        const Clock::time_point now = Clock::now();
        if (deadline < now - period)
            deadline = now;
        else if (deadline > now)
            std::this_thread::sleep_until(deadline);
    }
    world.ApplicationQuit();
    liveRenderer = nullptr;
    liveWindow = nullptr;
    renderer.reset();
    window.reset();
    return exitCode;
}

}  // namespace hm
