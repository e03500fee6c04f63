#pragma once

#include <functional>

namespace hm {

// The progress of a scene load or unload; completes on a later frame than the request.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0.f;
    std::function<void()> completed;
};

}  // namespace hm
