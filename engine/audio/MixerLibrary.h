#pragma once

#include <SDL_mixer.h>

#include <string>

namespace hm {

// SDL2_mixer's functions, loaded from the system's library when a sound device is wanted rather
// than linked: SDL2_mixer and the decoders and synthesisers it pulls in cost a silent run (no
// device, a screenshot, a test) megabytes of memory for nothing.
struct MixerLibrary {
    // The loaded library, or null with the loader's reason in error; loading is tried once per
    // process.
    static const MixerLibrary* Get(std::string* error);

    int (*OpenAudioDevice)(int frequency, Uint16 format, int channels, int chunkSize, const char* device,
                           int allowedChanges);
    int (*QuerySpec)(int* frequency, Uint16* format, int* channels);
    void (*CloseAudio)();
    int (*AllocateChannels)(int count);
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource);
    Mix_Chunk* (*QuickLoad_RAW)(Uint8* memory, Uint32 length);
    void (*FreeChunk)(Mix_Chunk* chunk);
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
    int (*HaltChannel)(int channel);
    int (*Playing)(int channel);
    int (*Volume)(int channel, int volume);
    void (*Pause)(int channel);
    void (*Resume)(int channel);
};

}  // namespace hm
