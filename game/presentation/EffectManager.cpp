/*
 * Plays reward effects with pooled objects. A spawn method takes an object through Take, places
 * it, and leaves its end to a tween, a timer or the object's own component. HUD icons go through
 * FlyToHud, which also tells the target's counter to expect them, while income badges do the same
 * for themselves and report their own arrival. A missing template or target ends just that effect,
 * so callers need not check first. Product looks are built on first use and kept in looks_.
 */
#include "game/presentation/EffectManager.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Sequence.h"
#include "engine/time/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CurrencyManager.h"
#include "game/core/DataManager.h"
#include "game/core/SCR_Pool.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CountUpText.h"
#include "game/presentation/FxTxtCountFly.h"
#include "game/presentation/IconScale.h"
#include "game/presentation/ItemFlyOnUI.h"
#include "game/presentation/ParticleFlyUI.h"
#include "game/presentation/ParticleLockAt.h"
#include "game/presentation/ShowsPopup.h"
#include "game/presentation/SoundId.h"

namespace hm {

namespace {

constexpr float kProductSize = 0.26f;

// Red is in the high byte and alpha is always 1: 0xFF8000 gives about (1, 0.5, 0, 1).
glm::vec4 Rgb(std::uint32_t rgb) {
    return {float((rgb >> 16) & 0xFF) / 255.f, float((rgb >> 8) & 0xFF) / 255.f, float(rgb & 0xFF) / 255.f,
            1.f};
}

// A product's shape as the data tables name it, about kProductSize across.
std::shared_ptr<Mesh> ProductMesh(const std::string& shape) {
    // Any name not matched below, an empty one included, becomes a sphere, so a bad table row
    // still has a mesh.
    MeshBuilder b;
    const float s = kProductSize;
    if (shape == "cylinder")
        b.Cylinder(0.35f * s, s, 8, true);
    else if (shape == "capsule")
        b.Capsule(0.32f * s, 1.2f * s, 8, 2, true);
    else if (shape == "cone")
        b.SetTransform(glm::vec3(0.f), {180.f, 0.f, 0.f}).Cone(0.45f * s, s, 8, true);
    else if (shape == "cube")
        b.Box(glm::vec3(0.8f * s));
    else
        b.Sphere(0.5f * s, 8, 6, true);
    return b.Build();
}

// The whole string must be a hexadecimal code point from 1 to 10FFFF. "1F33E" gives an icon;
// "0x1F33E" does not, because from_chars takes no prefix and stops at the x. Anything refused
// gives an empty sprite.
Sprite IconOf(const std::string& hex) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    if (error != std::errc() || end != hex.data() + hex.size() || value == 0 || value > 0x10FFFF) return {};
    return Sprite::Icon(char32_t(value));
}

Transform* ChildOf(GameObject* object, int index) {
    Transform* t = object->transform();
    return index < t->childCount() ? t->GetChild(index) : nullptr;
}

// Announces an icon on its way to this target. A target without an IconScale is passed over, so
// plain transforms can be flown to as well.
void ExpectAt(Transform* target) {
    if (!target) return;
    if (IconScale* bounce = target->gameObject()->GetComponent<IconScale>()) bounce->Expect();
}

}  // namespace

void EffectManager::Awake() {
    instance = this;
}

void EffectManager::Start() {
    // Objects pooled before the effects existed belong to scenes that may be gone.
    SCR_Pool::Flush();
}

void EffectManager::OnDestroy() {
    // A newer manager may already have taken the slot in its Awake; the test keeps this one from
    // clearing it.
    if (instance.Get() == this) instance = nullptr;
}

GameObject* EffectManager::Take(const Template& prefab, const char* what) {
    GameObject* object = prefab.valid() ? SCR_Pool::GetFreeObject(prefab) : nullptr;
    // One flag serves every template, so the log gets a single warning per manager rather than one
    // per spawn. Callers must handle the null result.
    if (!object && !reportedMissing_) {
        reportedMissing_ = true;
        Log::Warn("EffectManager: no template for ", what, "; the effect is skipped");
    }
    return object;
}

void EffectManager::OffLater(GameObject* effect, float seconds) {
    // Bound to the manager: the switch-off ends with it.
    Invoke("Off", seconds, [ref = Ref<GameObject>(effect)] {
        // The effect may be destroyed during the delay, so it is held by Ref and looked up again
        // here.
        if (GameObject* o = ref.Get()) o->SetActive(false);
    });
}

// An id outside the product table, or no DataManager, gives noLook_, whose mesh is null. The
// returned reference points into looks_, so do not keep it: the vector is resized when the table
// has grown.
const EffectManager::ProductLook& EffectManager::LookOf(int idProduct) {
    const DataManager* data = DataManager::instance.Get();
    if (!data || idProduct < 0 || size_t(idProduct) >= data->dataProduct.listProduct.size()) return noLook_;
    if (looks_.size() < data->dataProduct.listProduct.size())
        looks_.resize(data->dataProduct.listProduct.size());
    ProductLook& look = looks_[size_t(idProduct)];
    // A null mesh marks a look not made yet, so mesh, material and icon are filled together on the
    // first request.
    if (!look.mesh) {
        const ItemProduct& row = data->dataProduct.listProduct[size_t(idProduct)];
        look.mesh = ProductMesh(row.mesh);
        look.material = Material::Create(Rgb(row.mat_product));
        look.icon = IconOf(row.icon);
    }
    return look;
}

void EffectManager::SpawnFxProduct(int idProduct, Transform* target) {
    if (!target) return;
    // The position is read once and shared by the burst, the experience icon and the count, and
    // the last two appear even when no burst could be taken.
    const glm::vec3 at = target->position();
    if (GameObject* burst = Take(fxProduct, "a product")) {
        burst->transform()->SetPosition(at);
        if (ParticleFlyUI* fly = burst->GetComponent<ParticleFlyUI>()) fly->SetInfoProduct(idProduct);
    }
    SpawnFxExpOnUI(at);
    SpawnFxTxtCount(at);
}

void EffectManager::SpawnFxGem(Transform* target) {
    if (!target) return;
    const glm::vec3 at = target->position();
    if (GameObject* burst = Take(fxGem, "a gem")) {
        burst->transform()->SetPosition(at);
        if (ParticleFlyUI* fly = burst->GetComponent<ParticleFlyUI>())
            fly->SetInfoProduct(ParticleFlyUI::kGem);
        // Announced only when a burst was taken, since the burst is what later sends the gem icon.
        // Without one, the counter would wait for something that never comes.
        ExpectAt(iconGem.Get());
    }
    SpawnFxExpOnUI(at);
    SpawnFxTxtCount(at);
}

GameObject* EffectManager::FlyToHud(const Template& prefab, const glm::vec3& pos, Transform* to,
                                    bool expect) {
    Transform* parent = hud.Get();
    const Canvas* onto = canvas.Get();
    if (!parent || !onto) return nullptr;
    GameObject* item = Take(prefab, "a HUD icon");
    if (!item) return nullptr;
    // Parenting comes before placing, because an anchored position is relative to the parent.
    item->transform()->SetParent(parent, false);
    if (auto* rect = dynamic_cast<RectTransform*>(item->transform()))
        rect->SetAnchoredPosition(onto->WorldToCanvasPosition(pos));
    if (ItemFlyOnUI* fly = item->GetComponent<ItemFlyOnUI>()) fly->Fly(to);
    // Done last, once the icon really exists: each early return above leaves the counter with
    // nothing to wait for.
    if (expect) ExpectAt(to);
    return item;
}

void EffectManager::SpawnFxProductOnUI(const glm::vec3& pos, int idProduct) {
    // The popup is asked for before the icon is taken, so it does not depend on the icon's
    // template or the canvas being there.
    if (Transform* storage = storeHouse.Get())
        if (ShowsPopup* popup = storage->gameObject()->GetComponent<ShowsPopup>()) popup->ShowPopup(false);
    GameObject* item = FlyToHud(fxProductOnUi, pos, storeHouse.Get());
    if (!item) return;
    if (Image* image = item->GetComponent<Image>()) {
        image->sprite = LookOf(idProduct).icon;
        image->SetNativeSize();
    }
    if (AudioManager* audio = AudioManager::instance.Get()) audio->PlaySound(SoundId::Harvest);
}

void EffectManager::SpawnFxExpOnUI(const glm::vec3& pos) {
    FlyToHud(fxExpOnUi, pos, iconExp.Get());
}

void EffectManager::SpawnFxGemOnUI(const glm::vec3& pos) {
    FlyToHud(fxGemOnUi, pos, iconGem.Get());
}

void EffectManager::SpawnFxGemOnUIFromBurst(const glm::vec3& pos) {
    FlyToHud(fxGemOnUi, pos, iconGem.Get(), false);
}

void EffectManager::SpawnFxTxtCount(const glm::vec3& pos) {
    GameObject* count = Take(fxtxtCount, "a count");
    if (!count) return;
    count->transform()->SetParent(transform(), false);
    // The world position is set after SetParent, which is called with false and so would let the
    // new parent shift the object.
    count->transform()->SetPosition(pos + glm::vec3(0.f, kCountRise, 0.f));
    if (FxTxtCountFly* text = count->GetComponent<FxTxtCountFly>()) text->SetTotal(1);
}

void EffectManager::SpawnGold(Transform* posStart, Transform* posEnd, float timeMove) {
    if (!posStart || !posEnd) return;
    GameObject* coin = Take(fxGold, "a coin");
    if (!coin) return;
    coin->transform()->SetPosition(posStart->position());
    // The end point is read now, so the coin lands where the target stood at the start even if it
    // moves during the jump.
    Tween::Jump(coin->transform(), posEnd->position(), kGoldJumpHeight, 1, timeMove).OnComplete([coin] {
        coin->SetActive(false);
    });
}

// A type other than gold or experience uses the gem burst. The count is capped: an income of 5000
// emits 200 particles.
void EffectManager::SpawnIncomeUI(int type, int _total) {
    ParticleLockAt* burst = type == kTypeExp    ? expFxUI.Get()
                            : type == kTypeGold ? goldFxUI.Get()
                                                : gemFxUI.Get();
    if (burst) burst->Emit(std::min(_total, kMaxIncomeParticles));
}

void EffectManager::SpawnIncomeTextUI(int type, double _total) {
    Transform* parent = hud.Get();
    // The canvas root is preferred to the HUD node, which serves only when no canvas is set.
    if (const Canvas* onto = canvas.Get()) parent = onto->transform();
    if (!parent) return;
    GameObject* badge = Take(fxRewardUI, "an income badge");
    if (!badge) return;
    Transform* t = badge->transform();
    t->SetParent(parent, false);
    // Later siblings draw over earlier ones, so the newest badge is on top.
    t->SetAsLastSibling();
    if (auto* rect = dynamic_cast<RectTransform*>(t)) rect->SetAnchoredPosition({0.f, 0.f});
    // The icon is assigned on every use, blank for a type outside the list, or a reused badge
    // would keep its last one.
    if (Transform* iconChild = ChildOf(badge, 1))
        if (Image* image = iconChild->gameObject()->GetComponent<Image>())
            image->sprite = type >= 0 && size_t(type) < icon.size() ? icon[size_t(type)] : Sprite();
    if (Transform* textChild = ChildOf(badge, 0))
        if (Text* text = textChild->gameObject()->GetComponent<Text>())
            text->text = "+" + CurrencyManager::Convert(_total);

    // A pooled badge may still carry a tween from its last use, which would fight the new ones
    // over its scale and place.
    Tween::Kill(t);
    t->SetLocalScale(glm::vec3(0.f));
    Tween::Scale(t, 1.f, kBadgeGrowSeconds);

    Transform* to = type == kTypeGold  ? iconGold.Get()
                    : type == kTypeExp ? iconExp.Get()
                    : type == kTypeGem ? iconGem.Get()
                                       : nullptr;
    if (!to) return;
    // This pairs with Arrive in the completion below. Both are needed: a missing Arrive would
    // leave the counter holding its number back until its timeout.
    ExpectAt(to);
    const Ref<Transform> toRef(to);
    // The badge has grown by 0.3 s, rests until 0.5 s and lands at 1.5 s. The target position is
    // fixed here, so a counter that moves meanwhile is not followed.
    Tween::Move(t, to->position(), kBadgeFlySeconds)
        .SetEase(Ease::Linear)
        .SetDelay(kBadgeWaitSeconds)
        .OnComplete([badge, toRef] {
            badge->SetActive(false);
            // The HUD icon may have gone during the flight, so it is looked up again; the badge is
            // switched off either way.
            Transform* icon = toRef.Get();
            if (!icon) return;
            // Two badges can land close together. Stopping the running pulse keeps two sequences
            // from driving one scale, and the new pulse ends at 1 whatever scale it began from.
            Tween::Kill(icon);
            Sequence::Create()
                .Append(Tween::Scale(icon, 1.1f, kPulseSeconds))
                .Append(Tween::Scale(icon, 1.f, kPulseSeconds));
            if (IconScale* bounce = icon->gameObject()->GetComponent<IconScale>())
                if (CountUpText* number = bounce->counter.Get()) number->Arrive();
        });
}

void EffectManager::SpawnFx(int id, const glm::vec3& pos, Transform* parent) {
    if (id < 0 || size_t(id) >= listFx.size()) {
        Log::Warn("EffectManager: there is no general effect ", id, "; it is skipped");
        return;
    }
    GameObject* effect = Take(listFx[size_t(id)], "a general effect");
    if (!effect) return;
    // Without a parent the effect goes under the manager. The position is set afterwards so that
    // pos stays a world position under any parent.
    effect->transform()->SetParent(parent ? parent : transform(), false);
    effect->transform()->SetPosition(pos);
    OffLater(effect, kFxSeconds);
}

void EffectManager::SpawnFxAnimalFeed(int idFood, const glm::vec3& pos, int count) {
    constexpr int kFeed = 1;
    if (listFx.size() <= size_t(kFeed)) return;
    GameObject* effect = Take(listFx[kFeed], "the feed");
    if (!effect) return;
    effect->transform()->SetParent(transform(), false);
    effect->transform()->SetPosition(pos);
    if (ParticleSystem* system = effect->GetComponent<ParticleSystem>()) {
        // The pooled system's burst list is cut or grown to one entry and rewritten, so nothing of
        // an earlier feeding remains. A negative count becomes 0.
        system->emission.bursts.resize(1);
        system->emission.bursts[0] = ParticleSystem::Burst{0.f, std::max(0, count), 1, 0.01f};
        const ProductLook& look = LookOf(idFood);
        // For an unknown food the look has no mesh, and the renderer keeps the mesh and material
        // it already had.
        if (look.mesh) {
            system->renderer.mesh = look.mesh;
            system->renderer.material = look.material;
        }
    }
    OffLater(effect, kFeedSeconds);
}

}  // namespace hm
