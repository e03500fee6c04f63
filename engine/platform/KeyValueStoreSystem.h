#pragma once

#include <memory>

#include "engine/core/WorldSystem.h"
#include "engine/platform/KeyValueStore.h"

namespace hm {

// Owns the saved-state store for a World: commits each frame's writes at the end of the frame and
// syncs them to disk when the application pauses or quits. Components handle pause and quit before
// systems, so the values they write then (the exit time) are in that sync.
class KeyValueStoreSystem : public WorldSystem {
public:
    explicit KeyValueStoreSystem(std::unique_ptr<KeyValueStore> store) : store_(std::move(store)) {}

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
