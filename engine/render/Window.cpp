/*
 * Opens an SDL window with a GL context, onscreen or hidden, and keeps Screen in step with its
 * drawable size. Create goes in a fixed order: video driver, GL attributes, window, context, GL
 * functions, swap interval, size. Each step needs the ones before it, and a failure returns null
 * with a message. Once the window exists, RefreshSize carries its size to Screen, ToggleFullscreen
 * ends with that same refresh, and Present shows the finished back buffer.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <string_view>

#include "engine/render/DriverAllocations.h"
#include "engine/render/Gl.h"
#include "engine/render/Screen.h"

namespace hm {
namespace {

void Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
}

void* TryContext(SDL_Window* w, int profile, int major, int minor) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    return SDL_GL_CreateContext(w);
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
    DriverAllocations driver;
    // SDL picks its video driver during initialisation, so the hint has to be set first.
    if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Fail(error, "SDL video");
        return nullptr;
    }
    // SDL applies these when it creates the window and context; setting them later would not
    // change an existing window's pixel format.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    // The profile is set before the window too: EGL picks the surface's config by it.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
    // Held by unique_ptr from here on, so each early return below runs the destructor, which frees
    // whichever of window and context exist.
    std::unique_ptr<Window> win(new Window());
    win->offscreen_ = options.offscreen;
    win->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (!win->window_) {
        Fail(error, "SDL window");
        return nullptr;
    }
    if (!options.gles) win->context_ = TryContext(win->window_, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
    // Reached when ES was asked for or when desktop 3.3 core was refused; the same window is tried
    // again with ES 3.0.
    if (!win->context_) win->context_ = TryContext(win->window_, SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
    if (!win->context_) {
        Fail(error, "GL context");
        return nullptr;
    }
    // GL entry points are looked up through the current context, so this has to follow its
    // creation and precede glGetString.
    if (!LoadGlFunctions()) {
        if (error) *error = "GL functions could not be loaded";
        return nullptr;
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Asks the context itself, since the fallback may have given ES although options.gles is
    // false. ES version strings start with this prefix, desktop ones with the number.
    win->isEs_ = version && std::string_view(version).starts_with("OpenGL ES");
    // True only when vsync was requested, the window is onscreen and the driver accepted the
    // interval; otherwise the interval is set to 0, so swaps do not wait.
    win->vsync_ = options.vsync && !options.offscreen && SDL_GL_SetSwapInterval(1) == 0;
    if (!win->vsync_) SDL_GL_SetSwapInterval(0);
    win->RefreshSize();
    return win;
}

Window::~Window() {
    // The context goes before the window it was created for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

void Window::RefreshSize() {
    SDL_GetWindowSize(window_, &width_, &height_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    Screen::Set(drawableWidth_, drawableHeight_, dpiScale());
}

void Window::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    // Saved only on the way in and before the switch, while SDL still reports the windowed size
    // that the way back restores.
    if (fullscreen_) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Back from fullscreen some systems (X without a window manager, the offscreen driver) keep
    // reporting the fullscreen size, and the game would go on drawing for it: ask for the
    // windowed size back.
    if (!fullscreen_ && windowedWidth_ > 0 && windowedHeight_ > 0)
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
    RefreshSize();
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace hm
