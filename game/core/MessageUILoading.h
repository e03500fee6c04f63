#pragma once

namespace hm {

// Sent when a scene load begins (isShow true) and once it has finished (isShow false).
struct MessageUILoading {
    bool isShow = false;
    float timeLoad = 0.f;
};

}  // namespace hm
