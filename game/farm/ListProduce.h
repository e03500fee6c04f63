#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/farm/StatusMachine.h"

namespace hm {

class GameObject;

// One material line of a recipe: units of a product consumed by every run.
struct ItemMaterial {
    int id = 0;
    int totalNeed = 1;
};

// One recipe of a machine. Its output's product row gives the run time and the output's look.
struct ListProduce {
    int idProduct = 0;
    StatusMachine status = StatusMachine::none;
    float timeCD = 0.f;  // seconds left while it runs
    std::vector<ItemMaterial> itemMaterials;
    Ref<GameObject> objProduct;  // the output on the machine while the recipe is harvest
    // The output as it stands on the machine, pooled; built by the machine's prefab in the
    // product's shape and colour.
    Template prefProduct;
};

}  // namespace hm
