/*
 * Picks the audio output at start-up, so that the caller gets a back end and not null even when no
 * device opens.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace hm {

std::unique_ptr<AudioBackend> AudioBackend::Open(bool headless) {
    // Returning here keeps a headless run from starting SDL's audio subsystem.
    if (headless) return std::make_unique<SilentAudioBackend>();
    std::string error;
    if (auto device = SdlMixerBackend::Open(error)) return device;
    Log::Warn("audio: no audio device (" + error + "); playing silently");
    return std::make_unique<SilentAudioBackend>();
}

}  // namespace hm
