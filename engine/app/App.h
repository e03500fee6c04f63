#pragma once

#include "engine/app/AppOptions.h"

namespace hm {

class World;
class Window;
class Renderer;

// The main loop. Windowed: SDL events (to WindowEvents, then the loop's own: quit, focus and
// background changes, resize, F11) → World::Step → render → present, paced to
// Time::targetFrameRate() or else the display's refresh rate, sleeping between frames rather than
// spinning (vsync, where the driver honours it, paces too). Minimising, losing focus or going to
// the background pauses the world (World::ApplicationPause(true)): the frame showing the pause is
// drawn, then the loop sleeps on the event queue without stepping until the game comes back
// (redrawing only when the window is exposed); closing the window or reaching the run's limit
// calls World::ApplicationQuit and returns.
// Headless: fixed 1/60 s steps as fast as possible, no window, no GL.
class App {
public:
    // Returns the process exit code (0, or 1 when the window or the screenshot fails).
    static int Run(World& world, const AppOptions& options);
    // Asks the running loop to end through the quit path after this frame.
    static void Quit();

    // Null when headless or outside Run.
    static Window* window();
    static Renderer* renderer();
    // Seconds from the start of Run to the first presented frame (0 until then).
    static double startupSeconds();
};

}  // namespace hm
