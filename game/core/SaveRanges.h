#pragma once

#include "game/core/data/GameData.h"

namespace hm {

// The valid range of every saved key the tables bound, checked once at start against the main
// store. A value outside its range (a level past the table, a mission index outside the chain, a
// negative stock or count, a volume above 1...) is logged naming the key and brought to the
// nearest end of the range, never wrapped; a whole number beyond 32 bits counts as such and the
// value it replaces is kept aside by the store. Farm objects check their own saved times against
// their full times when they resume.
class SaveRanges {
public:
    // Returns how many keys were brought into range.
    static int Apply(const GameData& tables);
};

}  // namespace hm
