#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hm {

class Text;

// A HUD balance that counts up to a new value instead of jumping. While incomes fly toward it
// (Expect), a rise waits for them, and each arrival counts up by its share of what is still to
// come, so the number grows as the icons land. Spending shows at once. An income that never
// arrives (its effect was switched off on the way) stops holding the number after kHoldSeconds.
class CountUpText : public Component {
public:
    static constexpr float kCountSeconds = 0.5f;
    static constexpr float kHoldSeconds = 3.f;

    Ref<Text> text;  // the Text on the same object unless set

    // The true balance, as saved.
    void SetValue(double value);
    void Expect();
    void Arrive();

    double shown() const { return shown_; }
    double value() const { return value_; }
    int expected() const { return expected_; }

    void Awake() override;
    void Update() override;

private:
    void CountTo(double goal);
    void Show(double value);

    bool known_ = false;
    double value_ = 0.0;
    double shown_ = 0.0;
    double from_ = 0.0;
    double goal_ = 0.0;
    float elapsed_ = 0.f;
    bool counting_ = false;
    int expected_ = 0;
    float held_ = 0.f;
};

}  // namespace hm
