#pragma once

#include <string>

namespace hm {

// One text row in both languages; code addresses it by its position.
struct ItemLanguage {
    int id = 0;
    std::string eng;
    std::string vni;
};

}  // namespace hm
