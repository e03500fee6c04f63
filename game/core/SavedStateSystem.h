#pragma once

#include <memory>

#include "engine/core/WorldSystem.h"
#include "engine/platform/KeyValueStore.h"

namespace hm {

// Owns the run's saved-state store and keeps it on disk in the World's rhythm: one commit at the
// end of every frame, a full sync when the game is paused or quits. The store closes (and syncs)
// with the World.
class SavedStateSystem : public WorldSystem {
public:
    explicit SavedStateSystem(std::unique_ptr<KeyValueStore> store) : store_(std::move(store)) {}

    KeyValueStore& store() { return *store_; }

    void EndFrame() override { store_->CommitFrame(); }
    void OnApplicationPause(bool paused) override {
        if (paused) store_->Save();
    }
    void OnApplicationQuit() override { store_->Save(); }

private:
    std::unique_ptr<KeyValueStore> store_;
};

}  // namespace hm
