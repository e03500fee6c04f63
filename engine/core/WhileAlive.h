#pragma once

#include <functional>
#include <utility>

#include "engine/core/Ref.h"

namespace hm {

// A callback that calls Method on target while target lives and does nothing once it has been
// destroyed: for actions, tween ends and rewards that may run after their object is gone.
//   m.action = WhileAlive<&FieldController::PressSeed>(this);
template <auto Method, class T>
auto WhileAlive(T* target) {
    return [ref = Ref<T>(target)](auto&&... args) {
        if (T* alive = ref.Get()) std::invoke(Method, alive, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace hm
