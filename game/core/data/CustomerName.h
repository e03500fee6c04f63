#pragma once

#include <string>

namespace hm {

// A customer's display name for each language.
struct CustomerName {
    std::string eng;
    std::string vni;
};

}  // namespace hm
