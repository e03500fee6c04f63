#pragma once

#include "engine/core/Template.h"

namespace hm {

class GameObject;
class Transform;

// The floating notice line: a bold white text with a dark rim that drifts up from a little above
// the centre of the screen and fades. Children: 0 the start point, 1 the end point, 2 the text
// (transparent until the first notice).
class NoticePrefab {
public:
    static constexpr const char* kName = "Notice";

    static GameObject* Build(const Template& values, Transform* parent);
};

}  // namespace hm
