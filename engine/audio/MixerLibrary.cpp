/*
 * Loads SDL2_mixer at run time and fills a table of function pointers from it. Get runs Load on
 * its first call, and Load looks up the symbols one by one through Resolve. The outcome is kept,
 * so a failed load gives the same error on later calls.
 */
#include "engine/audio/MixerLibrary.h"

#include <dlfcn.h>

namespace hm {
namespace {

constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

struct Loaded {
    MixerLibrary library{};
    std::string error;
    bool ok = false;
};

template <class F>
bool Resolve(void* handle, const char* name, F& out, std::string& error) {
    // dlsym returns an untyped address, so the field's declared type must match the library's
    // function exactly; nothing checks it here.
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (!out) error = std::string(kLibrary) + " has no " + name;
    return out != nullptr;
}

Loaded Load() {
    Loaded l;
    // RTLD_NOW makes an unresolved function fail here rather than at a later call.
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror clears its message when read, so it is called once and the result kept.
        const char* why = dlerror();
        l.error = std::string("cannot load ") + kLibrary + (why ? std::string(": ") + why : std::string());
        return l;
    }
    MixerLibrary& m = l.library;
    // The chain stops at the first missing symbol, which error then names; the remaining pointers
    // stay null.
    l.ok = Resolve(handle, "Mix_OpenAudioDevice", m.OpenAudioDevice, l.error) &&
           Resolve(handle, "Mix_QuerySpec", m.QuerySpec, l.error) &&
           Resolve(handle, "Mix_CloseAudio", m.CloseAudio, l.error) &&
           Resolve(handle, "Mix_AllocateChannels", m.AllocateChannels, l.error) &&
           Resolve(handle, "Mix_LoadWAV_RW", m.LoadWAV_RW, l.error) &&
           Resolve(handle, "Mix_QuickLoad_RAW", m.QuickLoad_RAW, l.error) &&
           Resolve(handle, "Mix_FreeChunk", m.FreeChunk, l.error) &&
           Resolve(handle, "Mix_PlayChannelTimed", m.PlayChannelTimed, l.error) &&
           Resolve(handle, "Mix_HaltChannel", m.HaltChannel, l.error) &&
           Resolve(handle, "Mix_Playing", m.Playing, l.error) &&
           Resolve(handle, "Mix_Volume", m.Volume, l.error) &&
           Resolve(handle, "Mix_Pause", m.Pause, l.error) && Resolve(handle, "Mix_Resume", m.Resume, l.error);
    // The library stays loaded for the life of the process, as a linked one would.
    return l;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string* error) {
    static const Loaded loaded = Load();
    if (!loaded.ok && error) *error = loaded.error;
    // The table lives inside the static, so callers may keep the pointer.
    return loaded.ok ? &loaded.library : nullptr;
}

}  // namespace hm
