/*
 * Bounces a HUD target when an income lands, and passes expected and landed incomes on to its
 * number, if it has one.
 */
#include "game/presentation/IconScale.h"

#include "engine/core/Transform.h"
#include "game/presentation/CountUpText.h"

namespace hm {

void IconScale::Start() {
    originScale = transform()->localScale();
}

void IconScale::Scale() {
    // Ending the running settle first keeps two tweens from writing the scale at once; starting
    // from originScale keeps quick arrivals from adding up.
    settle_.Kill();
    transform()->SetLocalScale(originScale * kBounce);
    settle_ = Tween::Scale(transform(), originScale, kSettleSeconds);
    if (CountUpText* number = counter.Get()) number->Arrive();
}

void IconScale::Expect() {
    if (CountUpText* number = counter.Get()) number->Expect();
}

}  // namespace hm
