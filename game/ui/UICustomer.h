#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/ListenerSet.h"

namespace hm {

class BaseUI;
class Button;
class CustomerController;
class DataManager;
class Text;
class Transform;

// The customer panel, opened by walking into a waiting customer: what they ask for against the
// stock, what they pay, and the two answers, sell or refuse. Closing it any other way (the cross,
// the back key) leaves the customer waiting.
class UICustomer : public Component {
public:
    static constexpr int kTextSell = 43;
    static constexpr int kTextNotEnough = 83;
    // Children of a line slot, by position.
    static constexpr int kSlotIcon = 0;
    static constexpr int kSlotText = 1;

    Ref<BaseUI> popup;  // taken from the same object
    Ref<DataManager> dataManager;
    std::vector<Ref<Transform>> listProduct;
    Ref<Text> txtCoin;
    Ref<Text> txtExp;
    Ref<Text> txtName;
    Ref<Button> btnSell;  // child 0 is its label
    Ref<Button> btnRefuse;
    Ref<CustomerController> customer;
    glm::vec4 colorEnough{0.2f, 0.6f, 0.2f, 1.f};
    glm::vec4 colorNotEnough{0.8f, 0.2f, 0.2f, 1.f};

    void OnShowUICustomer(CustomerController* served);
    void Close();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Observer::ListenerSet listeners_;
};

}  // namespace hm
