#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipTable.h"
#include "engine/core/WorldSystem.h"

namespace hm {

// Owns the back end, the clip table and the named sources. Register it with the World
// (world.AddSystem<AudioSystem>(AudioBackend::Open(headless))) so the silent back end's clock
// follows the frames and output pauses with the application.
class AudioSystem : public WorldSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    AudioBackend& backend() const { return *backend_; }

    void SetClips(ClipTable clips);
    const ClipTable& clips() const { return clips_; }
    // The clip at index; a missing index is logged the first time it is asked for and gives null.
    std::shared_ptr<const AudioClip> ClipAt(int index);

    // The source of that name, made on first use; it lives as long as the system.
    AudioSource& Source(std::string_view name);
    AudioSource* FindSource(std::string_view name) const;

    void EndFrame() override;
    void OnApplicationPause(bool paused) override;

private:
    std::unique_ptr<AudioBackend> backend_;
    ClipTable clips_;
    std::set<int> reportedMissing_;
    std::vector<std::unique_ptr<AudioSource>> sources_;  // after backend_: they halt through it
};

}  // namespace hm
