/*
 * Sends audio messages through one replaceable sink shared by the whole process.
 */
#include "engine/audio/AudioLog.h"

#include <cstdio>

namespace hm {
namespace {
AudioLogSink& Sink() {
    // Built on first use, so it exists even for a call made during static initialisation.
    static AudioLogSink sink;
    return sink;
}
}  // namespace

void SetAudioLogSink(AudioLogSink sink) {
    Sink() = std::move(sink);
}

void AudioLog(const std::string& message) {
    if (Sink())
        Sink()(message);
    else
        std::fprintf(stderr, "audio: %s\n", message.c_str());
}

}  // namespace hm
