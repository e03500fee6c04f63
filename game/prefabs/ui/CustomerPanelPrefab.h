#pragma once

namespace hm {

class GameObject;
class Template;
class Transform;

// The customer panel: the customer's name, their request against the stock, the pay and the
// sell and refuse buttons.
class CustomerPanelPrefab {
public:
    static constexpr const char* kName = "CustomerPanel";
    // A customer asks for one product.
    static constexpr int kSlots = 1;

    // Child 0 the backdrop, child 1 the panel; the UICustomer on the root. In the panel: "TxtName",
    // "Slots" (slot k: child 0 the icon, child 1 "stock/need"), "Reward", "BtnRefuse", "BtnSell"
    // and the cross "BtnClose", which leaves the customer waiting.
    static GameObject* Build(const Template& placement, Transform* parent);
};

}  // namespace hm
