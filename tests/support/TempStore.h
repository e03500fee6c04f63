#pragma once

#include <filesystem>
#include <memory>

#include "engine/platform/KeyValueStore.h"

namespace hm::test {

// A saved-state store in a scratch data folder of the running test, removed afterwards. Reopen
// closes the store and opens the same folder again, as the next launch would.
class TempStore {
public:
    TempStore();
    ~TempStore();
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    KeyValueStore& store() { return *store_; }
    void Reopen();

private:
    std::filesystem::path dir_;
    std::unique_ptr<KeyValueStore> store_;
};

}  // namespace hm::test
