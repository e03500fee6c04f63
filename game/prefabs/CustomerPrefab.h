#pragma once

namespace hm {

class GameObject;
class Template;
class Transform;

// The walking customers and the manager that brings them.
class CustomerPrefab {
public:
    static constexpr const char* kName = "Customer";
    static constexpr const char* kManager = "CustomerManager";
    // Colours of the clothes a customer may wear.
    static constexpr int kClothes = 6;
    // Line slots of a request bubble: a customer asks for one product.
    static constexpr int kBubbleLines = 1;
    // The bubble's centre over the customer's feet.
    static constexpr float kBubbleHeight = 2.25f;

    // A villager (pooled): a NavMeshAgent, a trigger zone around it, the Animator and the
    // CustomerController on the root. Children in order: 0 "Model" ("Body" with "Clothes"
    // (meshChar), "Head", "ArmL" and "ArmR", then "LegL" and "LegR"), 1 "Bubble" (the request
    // list, its line k child k with the icon as child 0 and "stock/need" as child 1), 2 "Complete"
    // (the sign shown when the stock covers the request). Each built customer differs a little in
    // hair, trousers and build.
    static GameObject* Build(const Template& placement, Transform* parent);

    // The manager, from a placement's "spots" (the waiting spots, [[x, z], …], at least five; the
    // fifth is the tutorial customer's) and "spawns" (where customers come from and go back to,
    // on the road), both in the manager's coordinates. Children "Spot0" … and "Spawn0" …, in the lists'
    // order.
    static GameObject* BuildManager(const Template& placement, Transform* parent);
};

}  // namespace hm
