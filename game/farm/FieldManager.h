#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hm {

class UnlockItem;

// Refreshes the farm's unlock plots, in list order, once the scene has started.
class FieldManager : public Component {
public:
    static inline Ref<FieldManager> Instance;

    std::vector<Ref<UnlockItem>> allFields;

    void Check();

    void Awake() override;
    void Start() override;
};

}  // namespace hm
