#pragma once

#include <functional>
#include <string>

namespace hm {

// Where the audio system's messages go: standard error, unless a sink is set (the app may route
// them to its log, tests capture them). An empty sink restores standard error.
using AudioLogSink = std::function<void(const std::string&)>;
void SetAudioLogSink(AudioLogSink sink);
void AudioLog(const std::string& message);

}  // namespace hm
