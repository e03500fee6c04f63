#pragma once

#include <functional>

namespace hm {

// Offers the goods an animal pen or a machine lacks; actionBuyComplete (may be empty) resumes what
// was blocked once they are in storage.
struct MessageBuyMoreProduct {
    int idProduct = 0;
    int count = 0;
    std::function<void()> actionBuyComplete;
};

}  // namespace hm
