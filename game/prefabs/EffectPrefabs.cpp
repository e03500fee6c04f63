/*
 * Assembles the effect manager and holds the builder functions its templates point to. The world's
 * particle effects start from Emitter and Burst, which set up a one-shot spray, and their builders
 * then tune motion, shape and drawing. On the HUD an effect is either a single flying icon from
 * BuildIconFly or a particle burst from BuildHudBurst that is drawn as UI. EffectPrefabs::Build
 * keeps most builders as templates for later spawning, but makes the three HUD bursts at once
 * because they need the live counters as targets. Without a HUD it stops after the templates.
 */
#include "game/prefabs/EffectPrefabs.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/WorldText.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/presentation/CountUpText.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/FxTxtCountFly.h"
#include "game/presentation/IconScale.h"
#include "game/presentation/ItemFlyOnUI.h"
#include "game/presentation/ParticleFlyUI.h"
#include "game/presentation/ParticleLockAt.h"
#include "game/ui/UIMain.h"

namespace hm {

namespace {

using Mode = ParticleSystem::RendererModule::Mode;
using Shape = ParticleSystem::ShapeModule::Type;

// This one glyph stands for experience in the flying icon, the manager's icon list and the HUD
// burst, so a change here reaches all three.
constexpr char32_t kStar = 0x2B50;
// Emitters aim along their +Z; these turn it up or down.
const glm::vec3 kUp{-90.f, 0.f, 0.f};
const glm::vec3 kDown{90.f, 0.f, 0.f};

// The material stays lit unless unlit is passed. Callers here pass white, because their meshes
// already carry their own colours.
std::shared_ptr<Material> Flat(glm::vec4 color, bool unlit = false) {
    auto m = Material::Create(color);
    m->unlit = unlit;
    return m;
}

// The cylinder is turned 90 degrees about x so the coin stands on its edge instead of lying flat.
// Every call builds a new mesh.
std::shared_ptr<Mesh> CoinMesh() {
    MeshBuilder b;
    b.SetColor({1.f, 0.80f, 0.22f, 1.f})
        .SetTransform(glm::vec3(0.f), {90.f, 0.f, 0.f})
        .Cylinder(0.22f, 0.06f, 12, true);
    return b.Build();
}

// Two six-sided cones are joined at their wide ends, the lower one turned over and longer. Both
// need the same radius and side count, or the edges would not meet at the waist. The lower cone
// keeps the colour set for the upper.
std::shared_ptr<Mesh> GemMesh() {
    MeshBuilder b;
    b.SetColor({0.35f, 0.85f, 1.f, 1.f}).SetTransform({0.f, 0.06f, 0.f}).Cone(0.16f, 0.12f, 6, true);
    b.SetTransform({0.f, -0.07f, 0.f}, {180.f, 0.f, 0.f}).Cone(0.16f, 0.2f, 6, true);
    return b.Build();
}

// The angles are local, so a rotated parent turns the direction of the spray as well.
GameObject* Emitter(const char* name, Transform* parent, glm::vec3 euler) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalEulerAngles(euler);
    return o;
}

// A one-shot burst in world space.
ParticleSystem& Burst(GameObject* o, int count, ParticleSystem::Range lifetime, ParticleSystem::Range speed,
                      ParticleSystem::Range size) {
    // Sets only what the bursts share. The caller gets the system back to set its shape, colour
    // and renderer, and may still override anything set here.
    ParticleSystem& ps = *o->AddComponent<ParticleSystem>();
    ps.main.looping = false;
    ps.main.duration = 0.2f;
    ps.main.startLifetime = lifetime;
    ps.main.startSpeed = speed;
    ps.main.startSize = size;
    // In world space, particles already thrown keep their own path even if the emitter moves
    // afterwards.
    ps.main.simulationSpace = ParticleSystem::SimulationSpace::World;
    // Twice the burst leaves room for a second one while the first is still alive: a count of 5
    // allows 10 particles.
    ps.main.maxParticles = count * 2;
    // With a zero rate, the burst at time 0 is the only source of particles.
    ps.emission.rateOverTime = 0.f;
    ps.emission.bursts = {{0.f, count}};
    return ps;
}

// A harvested product (or a gem) pops out of the ground in its own shape and colour, tumbling.
GameObject* BuildWorldFly(Transform* parent, const char* name, std::shared_ptr<Mesh> mesh,
                          std::shared_ptr<Material> material) {
    // Aimed up in a 28 degree cone, the five pieces rise and are then pulled back by gravity
    // within a life of under a second. ParticleFlyUI goes on the same object as the particle
    // system it works with.
    GameObject* o = Emitter(name, parent, kUp);
    ParticleSystem& ps = Burst(o, 5, {0.65f, 0.85f}, {3.2f, 4.2f}, {0.9f, 1.2f});
    ps.main.gravityModifier = 0.9f;
    ps.main.angularVelocity = {-360.f, 360.f};
    ps.shape.angle = 28.f;
    ps.shape.radius = 0.15f;
    ps.renderer.mode = Mode::Mesh;
    ps.renderer.mesh = std::move(mesh);
    ps.renderer.material = std::move(material);
    o->AddComponent<ParticleFlyUI>();
    return o;
}

GameObject* BuildFxProduct(const Template&, Transform* parent) {
    // The product is not known here and the template's values are ignored, so mesh and material
    // stay null and must be supplied for the product to show in its own shape.
    return BuildWorldFly(parent, "FxProduct", nullptr, nullptr);
}

GameObject* BuildFxGem(const Template&, Transform* parent) {
    // A plain white material lets the blue built into the gem mesh show unchanged.
    return BuildWorldFly(parent, "FxGem", GemMesh(), Flat({1.f, 1.f, 1.f, 1.f}));
}

// Shared by the three flying HUD icons, which differ only in name, sprite and size. The icon
// starts at the centre anchor, and ItemFlyOnUI is what moves it.
GameObject* BuildIconFly(Transform* parent, const char* name, Sprite sprite, float size) {
    Image* image =
        UiFactory::CreateImage(name, parent, {0.5f, 0.5f}, {size, size}, {0.f, 0.f}, UiStyle::kWhite);
    image->sprite = sprite;
    image->preserveAspect = true;
    // The icon crosses buttons on its way, so it must not catch the clicks meant for them.
    image->raycastTarget = false;
    image->gameObject()->AddComponent<ItemFlyOnUI>();
    return image->gameObject();
}

GameObject* BuildFxProductOnUi(const Template&, Transform* parent) {
    // The sprite is left empty because it depends on the product, while the experience and gem
    // icons below are fixed.
    return BuildIconFly(parent, "FxProductOnUi", Sprite(), 96.f);
}

GameObject* BuildFxExpOnUi(const Template&, Transform* parent) {
    return BuildIconFly(parent, "FxExpOnUi", Sprite::Icon(kStar), 84.f);
}

GameObject* BuildFxGemOnUi(const Template&, Transform* parent) {
    return BuildIconFly(parent, "FxGemOnUi", Sprite::Icon(UiStyle::Icons::Gem), 84.f);
}

// The "+1": a small root scaled so that its text's rise of posY (50) is one metre.
GameObject* BuildFxTxtCount(const Template&, Transform* parent) {
    GameObject* o = GameObject::Create("FxTxtCount", parent);
    o->transform()->SetLocalScale(glm::vec3(0.02f));
    // The text sits on a child so that its movement is measured in the scaled root's units, while
    // the FxTxtCountFly component stays on the root.
    GameObject* child = GameObject::Create("Text", o->transform());
    WorldText* text = child->AddComponent<WorldText>();
    text->text = "+1";
    text->size = 0.55f;
    text->color = glm::vec4(1.f);
    text->outlineColor = {0.16f, 0.10f, 0.05f, 0.9f};
    o->AddComponent<FxTxtCountFly>();
    return o;
}

// The income badge: a dark pill with "+amount" (child 0), left-aligned after the currency's icon
// (child 1), so a long amount grows to the right and never under the icon.
GameObject* BuildFxRewardUI(const Template&, Transform* parent) {
    Image* pill = UiFactory::CreateImage("FxRewardUI", parent, {0.5f, 0.5f}, {420.f, 132.f}, {0.f, 0.f},
                                         {0.16f, 0.10f, 0.05f, 0.72f});
    // Half of the 132 height, which makes both ends of the pill full half circles. Change the two
    // together.
    pill->cornerRadius = 66.f;
    pill->raycastTarget = false;
    // Placed at the left anchor, both rectangles start at their offset from the pill's left end.
    Text* amount =
        UiStyle::Number("Text", pill->transform(), {0.f, 0.5f}, {250.f, 100.f}, "+0", 66.f, {150.f, 0.f});
    amount->alignment = TextAnchor::MiddleLeft;
    // The text box is 250 wide, from 150 to 400 inside the 420 pill, so a longer amount has to
    // shrink to stay within it.
    amount->bestFit = true;
    amount->raycastTarget = false;
    // The icon spans 24 to 134 from the left end, which leaves a gap of 16 before the text at 150.
    // It is created after the text to stay child 1; swapping the two would break lookups by index.
    Image* icon =
        UiStyle::Icon("Icon", pill->transform(), {0.f, 0.5f}, {110.f, 110.f}, Sprite(), {24.f, 0.f});
    icon->raycastTarget = false;
    return pill->gameObject();
}

// A plain mesh object rather than a particle system, as a single coin is enough. Nothing here
// moves it or removes it, so that is left to whoever spawns it.
GameObject* BuildFxGold(const Template&, Transform* parent) {
    GameObject* o = GameObject::Create("FxGold", parent);
    MeshRenderer* r = o->AddComponent<MeshRenderer>();
    r->mesh = CoinMesh();
    r->material = Flat(glm::vec4(1.f));
    r->castShadows = false;
    return o;
}

// 0: an item was unlocked: a fountain of golden sparkles.
GameObject* BuildFxUnlock(const Template&, Transform* parent) {
    // Additive soft dots brighten where they overlap, so the dense start of the fountain glows
    // most.
    GameObject* o = Emitter("FxUnlock", parent, kUp);
    ParticleSystem& ps = Burst(o, 48, {0.9f, 1.5f}, {4.f, 7.f}, {0.25f, 0.45f});
    ps.main.startColor = {1.f, 0.85f, 0.3f, 1.f};
    ps.main.gravityModifier = 0.7f;
    ps.shape.angle = 40.f;
    ps.shape.radius = 0.6f;
    // This only switches the module on; the colours over the particle's life are the module's
    // defaults.
    ps.colorOverLifetime.enabled = true;
    ps.renderer.shape = BillboardShape::SoftDot;
    ps.renderer.additive = true;
    return o;
}

// 1: animal feed: the food itself (shape and colour set per spawn) falls into the trough.
GameObject* BuildFxFeed(const Template&, Transform* parent) {
    // Pieces leave slowly, at 0.5 to 1.2, and full gravity does most of the work of bringing them
    // down.
    GameObject* o = Emitter("FxFeed", parent, kDown);
    ParticleSystem& ps = Burst(o, 8, {1.2f, 1.5f}, {0.5f, 1.2f}, {0.8f, 1.f});
    ps.main.gravityModifier = 1.f;
    ps.main.angularVelocity = {-270.f, 270.f};
    ps.shape.angle = 30.f;
    ps.shape.radius = 0.8f;
    // Mesh mode is set without a mesh or material, so both have to be assigned before the burst
    // plays.
    ps.renderer.mode = Mode::Mesh;
    return o;
}

// 2: a customer paid: a shower of spinning coins.
GameObject* BuildFxPaid(const Template&, Transform* parent) {
    // Stronger gravity than in the other bursts brings the coins down quickly after a fast, narrow
    // launch.
    GameObject* o = Emitter("FxPaid", parent, kUp);
    ParticleSystem& ps = Burst(o, 14, {0.9f, 1.2f}, {4.5f, 6.f}, {0.9f, 1.2f});
    ps.main.gravityModifier = 1.2f;
    ps.main.angularVelocity = {-540.f, 540.f};
    ps.shape.angle = 25.f;
    ps.shape.radius = 0.3f;
    ps.renderer.mode = Mode::Mesh;
    ps.renderer.mesh = CoinMesh();
    ps.renderer.material = Flat(glm::vec4(1.f));
    return o;
}

// 3: a customer's patience ran out: a dark cloud puffs up and spreads.
GameObject* BuildFxPatienceOut(const Template&, Transform* parent) {
    // The puffs start slowly and drag holds them back, while their size setting runs from 0.8 to
    // 2.2. The cloud therefore swells more than it travels. No gravity is set here.
    GameObject* o = Emitter("FxPatienceOut", parent, kUp);
    ParticleSystem& ps = Burst(o, 16, {1.2f, 1.7f}, {0.6f, 1.4f}, {0.6f, 0.9f});
    ps.main.startColor = {0.32f, 0.30f, 0.34f, 0.85f};
    ps.main.drag = 0.8f;
    ps.shape.type = Shape::Hemisphere;
    ps.shape.radius = 0.5f;
    ps.sizeOverLifetime.enabled = true;
    ps.sizeOverLifetime.start = 0.8f;
    ps.sizeOverLifetime.end = 2.2f;
    ps.colorOverLifetime.enabled = true;
    ps.renderer.shape = BillboardShape::SoftDot;
    return o;
}

// 4: a customer refused: an angry red burst flung out sideways.
GameObject* BuildFxRefused(const Template&, Transform* parent) {
    // The sphere shape throws pieces in every direction, and the high drag stops them soon after
    // the launch.
    GameObject* o = Emitter("FxRefused", parent, kUp);
    ParticleSystem& ps = Burst(o, 24, {0.5f, 0.7f}, {4.f, 6.f}, {0.3f, 0.45f});
    ps.main.startColor = {0.93f, 0.18f, 0.16f, 1.f};
    ps.main.drag = 2.5f;
    // A square looks the same after a quarter turn, so 0 to 90 degrees already covers every way it
    // can lie.
    ps.main.startRotation = {0.f, 90.f};
    ps.shape.type = Shape::Sphere;
    ps.shape.radius = 0.3f;
    ps.colorOverLifetime.enabled = true;
    ps.renderer.shape = BillboardShape::RoundedSquare;
    return o;
}

// A HUD burst pulled into a counter: icons sprayed round the middle of the screen, then drawn in.
ParticleLockAt* BuildHudBurst(const char* name, Transform* hud, Transform* target, Sprite sprite) {
    // Nothing is emitted by itself: the system does not play on awake, its rate is zero and it has
    // no bursts. Particles appear only when code asks for them, so their number can follow the
    // income.
    RectTransform* rect = UiFactory::CreateElement(name, hud, {0.5f, 0.5f}, {10.f, 10.f});
    GameObject* o = rect->gameObject();
    ParticleSystem& ps = *o->AddComponent<ParticleSystem>();
    ps.main.looping = false;
    ps.main.playOnAwake = false;
    ps.main.duration = 1.f;
    ps.main.startLifetime = {1.4f};
    ps.main.startSpeed = {250.f, 450.f};
    ps.main.startSize = {52.f, 64.f};
    ps.main.drag = 2.f;
    ps.main.simulationSpace = ParticleSystem::SimulationSpace::World;
    // The cap comes from the manager's own constant, so the limit is kept in one place.
    ps.main.maxParticles = EffectManager::kMaxIncomeParticles;
    ps.emission.rateOverTime = 0.f;
    ps.shape.type = Shape::Circle;
    ps.shape.radius = 60.f;
    // The particle system only simulates. UiParticles on the same object draws the icons on the
    // canvas, and leaving this renderer on would draw them a second time.
    ps.renderer.enabled = false;
    UiParticles* drawn = o->AddComponent<UiParticles>();
    drawn->sprite = sprite;
    ParticleLockAt* lock = o->AddComponent<ParticleLockAt>();
    lock->target = target;
    lock->distanceToKill = 12.f;
    return lock;
}

// Returns the component of type T on the transform's object, adding it only if absent, so repeated
// calls never stack duplicates. A null transform gives null, which lets callers pass HUD targets
// that are not set.
template <class T>
T* Ensure(Transform* t) {
    if (!t) return nullptr;
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return t->gameObject()->AddComponent<T>();
}

}  // namespace

// Creates the manager as a root object and returns it. The canvas is stored as given, and hud may
// be null.
EffectManager* EffectPrefabs::Build(Canvas* canvas, UIMain* hud) {
    GameObject* object = GameObject::Create(kManager);
    EffectManager* fx = object->AddComponent<EffectManager>();
    fx->fxProduct = Template("FxProduct", &BuildFxProduct);
    fx->fxGem = Template("FxGem", &BuildFxGem);
    fx->fxProductOnUi = Template("FxProductOnUi", &BuildFxProductOnUi);
    fx->fxExpOnUi = Template("FxExpOnUi", &BuildFxExpOnUi);
    fx->fxGemOnUi = Template("FxGemOnUi", &BuildFxGemOnUi);
    fx->fxtxtCount = Template("FxTxtCount", &BuildFxTxtCount);
    fx->fxRewardUI = Template("FxRewardUI", &BuildFxRewardUI);
    // The position is the only label an icon has: 0 is gold, 1 experience, 2 gem. Keep the order.
    fx->icon = {Sprite::Icon(UiStyle::Icons::Gold), Sprite::Icon(kStar), Sprite::Icon(UiStyle::Icons::Gem)};
    fx->fxGold = Template("FxGold", &BuildFxGold);
    // The position is the effect's number, 0 to 4, as in the comments on the builders above. Add
    // new effects at the end so the existing numbers stay valid.
    fx->listFx = {Template("FxUnlock", &BuildFxUnlock), Template("FxFeed", &BuildFxFeed),
                  Template("FxPaid", &BuildFxPaid), Template("FxPatienceOut", &BuildFxPatienceOut),
                  Template("FxRefused", &BuildFxRefused)};
    fx->canvas = canvas;
    // With no HUD the manager keeps its templates and canvas, but its targets, counters and three
    // HUD bursts stay unset.
    if (!hud) return fx;

    fx->hud = hud->transform();
    fx->storeHouse = hud->storeHouse;
    fx->iconExp = hud->iconExp;
    fx->iconGem = hud->iconGem;
    fx->iconGold = hud->iconGold;
    for (const Ref<Transform>& target : {hud->storeHouse, hud->iconExp, hud->iconGem, hud->iconGold})
        Ensure<IconScale>(target.Get());
    // Only gold and gem have a number that counts up; the experience badge and the storage button
    // just bounce.
    const std::pair<Ref<Transform>, Ref<Text>> numbers[] = {{hud->iconGold, hud->txtGold},
                                                            {hud->iconGem, hud->txtGem}};
    // Ensure finds the IconScale added by the loop above and links it to the number's CountUpText.
    // A missing icon or text skips the pair.
    for (const auto& [target, text] : numbers)
        if (IconScale* bounce = Ensure<IconScale>(target.Get()); bounce && text)
            bounce->counter = Ensure<CountUpText>(text->transform());

    // Made last, the bursts become the HUD's last children and so are drawn over the elements
    // already there.
    fx->goldFxUI =
        BuildHudBurst("GoldFxUI", hud->transform(), hud->iconGold.Get(), Sprite::Icon(UiStyle::Icons::Gold));
    fx->expFxUI = BuildHudBurst("ExpFxUI", hud->transform(), hud->iconExp.Get(), Sprite::Icon(kStar));
    fx->gemFxUI =
        BuildHudBurst("GemFxUI", hud->transform(), hud->iconGem.Get(), Sprite::Icon(UiStyle::Icons::Gem));
    return fx;
}

}  // namespace hm
