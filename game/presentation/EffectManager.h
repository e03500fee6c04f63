#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/ui/Sprite.h"

namespace hm {

class Canvas;
struct Material;
class Mesh;
class ParticleLockAt;
class Transform;

// Every reward made visible: world bursts that hand over to HUD icons, icons flying to their
// counters, floating "+1" counts, income badges and particle bursts pulled into the counters,
// coins jumping into an unlock plot and the general effects by number. Everything is taken from
// the object pool (SCR_Pool) and switches itself off when done, so nothing is made or destroyed
// once the pools are warm. All positions are world positions.
//
// Callers go through `instance` and skip the effect when there is none:
//   if (EffectManager* fx = EffectManager::instance.Get()) fx->SpawnFxProduct(idProduct, cell);
//
// Effect type index, used throughout: 0 gold, 1 experience, 2 gems. General effects (SpawnFx):
// 0 an item was unlocked or a decoration item appeared, 1 animal feed (SpawnFxAnimalFeed), 2 a
// customer paid, 3 a customer's patience ran out, 4 a customer refused.
//
// Built with its templates by EffectPrefabs (game/prefabs), which also points it at the HUD.
class EffectManager : public Component {
public:
    static constexpr int kTypeGold = 0;
    static constexpr int kTypeExp = 1;
    static constexpr int kTypeGem = 2;
    static constexpr int kMaxIncomeParticles = 200;
    static constexpr float kFxSeconds = 3.f;
    static constexpr float kFeedSeconds = 5.f;
    static constexpr float kBadgeGrowSeconds = 0.3f;
    static constexpr float kBadgeWaitSeconds = 0.5f;
    static constexpr float kBadgeFlySeconds = 1.f;
    static constexpr float kPulseSeconds = 0.1f;
    static constexpr float kGoldJumpHeight = 3.f;
    // How far above a harvested object its "+1" starts, in metres.
    static constexpr float kCountRise = 1.6f;

    static inline Ref<EffectManager> instance;

    Template fxProduct;        // world burst of a harvested product (ParticleFlyUI)
    Template fxGem;            // world burst of a gem reward (ParticleFlyUI)
    Template fxProductOnUi;    // HUD icon flying to the storage button (ItemFlyOnUI)
    Template fxExpOnUi;        // ... to the experience badge
    Template fxGemOnUi;        // ... to the gem counter
    Template fxtxtCount;       // floating count in the world (FxTxtCountFly)
    Template fxRewardUI;       // HUD badge: text (child 0) and icon (child 1)
    std::vector<Sprite> icon;  // the badge's icon by type index
    Template fxGold;           // a coin jumping into an unlock plot
    Ref<ParticleLockAt> goldFxUI;
    Ref<ParticleLockAt> expFxUI;
    Ref<ParticleLockAt> gemFxUI;
    std::vector<Template> listFx;

    // The HUD: where icons are put (hud, under the canvas) and where they fly.
    Ref<Canvas> canvas;
    Ref<Transform> hud;
    Ref<Transform> storeHouse;
    Ref<Transform> iconExp;
    Ref<Transform> iconGem;
    Ref<Transform> iconGold;

    void SpawnFxProduct(int idProduct, Transform* target);
    void SpawnFxGem(Transform* target);
    void SpawnFxProductOnUI(const glm::vec3& pos, int idProduct);
    void SpawnFxExpOnUI(const glm::vec3& pos);
    void SpawnFxGemOnUI(const glm::vec3& pos);
    // The gem icon a gem's world burst hands over: the gem counter was told of it when the burst
    // began, so that it waits for the whole flight.
    void SpawnFxGemOnUIFromBurst(const glm::vec3& pos);
    void SpawnFxTxtCount(const glm::vec3& pos);
    void SpawnGold(Transform* posStart, Transform* posEnd, float timeMove);
    void SpawnIncomeUI(int type, int _total);
    void SpawnIncomeTextUI(int type, double _total);
    void SpawnFx(int id, const glm::vec3& pos, Transform* parent = nullptr);
    void SpawnFxAnimalFeed(int idFood, const glm::vec3& pos, int count);

    // A product's shape, colour and icon for its effects, made once per product.
    struct ProductLook {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        Sprite icon;
    };
    const ProductLook& LookOf(int idProduct);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    GameObject* FlyToHud(const Template& prefab, const glm::vec3& pos, Transform* to, bool expect = true);
    GameObject* Take(const Template& prefab, const char* what);
    void OffLater(GameObject* effect, float seconds);

    std::vector<ProductLook> looks_;
    ProductLook noLook_;
    bool reportedMissing_ = false;
};

}  // namespace hm
