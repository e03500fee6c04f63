#pragma once

#include <memory>
#include <string>

#include "backend/SqliteAccountStore.h"
#include "tests/support/TempDir.h"

namespace hm::test {

// Each kind of account store, as the typed suites open it: a fresh, empty set of accounts per
// case; Open may be called again to reopen the same accounts, as a restarted server would.
struct SqliteKind {
    static constexpr const char* kName = "Sqlite";
    TempDir dir;
    std::unique_ptr<backend::AccountStore> Open() {
        return std::make_unique<backend::SqliteAccountStore>(dir.path);
    }
};

}  // namespace hm::test
