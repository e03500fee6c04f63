#pragma once

#include <cstddef>

namespace hm::test {

// Counts global operator new calls while a scope is open. Linking AllocationCounter.cpp into a
// test executable replaces operator new for that whole executable.
class AllocationScope {
public:
    AllocationScope();
    ~AllocationScope();
    size_t count() const;
};

}  // namespace hm::test
