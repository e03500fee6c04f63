/*
 * Builds a canvas of sample widgets and a few text labels that stand in the 3D scene. Each section
 * has its own function that hangs its elements under the canvas root at fixed offsets, so changing
 * one section's height means moving its neighbours by hand. Hud returns the experience bar's
 * parts, which BuildGalleryWidgets puts in shared ownership and passes to Buttons, where the
 * Harvest click updates them. Hud therefore has to run before Buttons. The volume slider is the
 * other live part, and it rewrites its own caption.
 */
#include "app/engine-gallery/GalleryWidgets.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/WorldText.h"

using namespace hm;
namespace F = hm::UiFactory;

namespace {

// The gallery's own colours, in the look of the widgets it shows.
constexpr glm::vec4 kCreamOutline{0.55f, 0.38f, 0.22f, 1.f};
constexpr glm::vec4 kGreen{0.38f, 0.75f, 0.29f, 1.f};
constexpr glm::vec4 kInk{0.29f, 0.2f, 0.13f, 1.f};
constexpr glm::vec4 kRed{0.9f, 0.32f, 0.27f, 1.f};
constexpr glm::vec4 kShadow{0.f, 0.f, 0.f, 0.28f};
constexpr glm::vec4 kYellow{1.f, 0.8f, 0.18f, 1.f};

// Anchors are fractions of the parent, x from left to right and y from bottom to top. A negative y
// offset from a top anchor therefore moves down, and a negative x offset from a right anchor moves
// inwards.
constexpr glm::vec2 kTopLeft{0.f, 1.f};
constexpr glm::vec2 kTop{0.5f, 1.f};
constexpr glm::vec2 kTopRight{1.f, 1.f};
constexpr glm::vec2 kCenter{0.5f, 0.5f};
constexpr glm::vec2 kLeft{0.f, 0.5f};
constexpr glm::vec2 kRight{1.f, 0.5f};
const glm::vec4 kBlue{0.30f, 0.62f, 0.95f, 1.f};
const glm::vec4 kTrack{0.86f, 0.80f, 0.68f, 1.f};

// A pill-shaped counter with an icon on its left: the HUD's gold and gem displays.
void Counter(Transform* parent, glm::vec2 position, const char* icon, const char* amount) {
    Image* pill =
        F::CreateImage("Counter", parent, kTopLeft, {300.f, 96.f}, position, {0.22f, 0.16f, 0.11f, 0.78f});
    // Half of the 96 height, which makes the ends full half circles. The experience bar does the
    // same with 28 for a height of 56.
    pill->cornerRadius = 48.f;
    pill->outlineWidth = 5.f;
    pill->outlineColor = {1.f, 1.f, 1.f, 0.9f};
    Image* picture = F::CreateImage("Icon", pill->transform(), kLeft, {100.f, 100.f}, {8.f, 2.f});
    // With the pivot on the left edge, the offset of 8 is the gap between the pill's edge and the
    // icon, whatever the icon's width. Other elements below set their pivots for the same reason.
    picture->rectTransform()->SetPivot({0.f, 0.5f});
    picture->sprite = Sprite::Icon(icon);
    picture->preserveAspect = true;
    // The pill is 300 wide, so a 180 wide box moved 50 right of the centre covers 110 to 290. The
    // icon covers 8 to 108, and the two don't meet.
    Text* text = F::CreateText("Amount", pill->transform(), kCenter, {180.f, 80.f}, amount, 58.f,
                               glm::vec4(1.f), {50.f, 0.f});
    text->bold = true;
    text->wrap = false;
    text->bestFit = true;
    text->outlineWidth = 4.f;
    text->outlineColor = {0.1f, 0.07f, 0.04f, 1.f};
}

// What the buttons of the gallery move: the experience bar and its text.
struct Experience {
    Image* fill = nullptr;
    Text* text = nullptr;
    // Must agree with what Hud draws at first, a fill of 0.6 and the text "60/100", or the first
    // click would make the bar jump.
    int points = 60;
};

// Creates the counters, the level star and the experience bar, and hands back the two widgets that
// change later. The pointers in the result don't own anything; the widgets belong to the canvas
// tree.
Experience Hud(Transform* root) {
    Counter(root, {40.f, -50.f}, "🪙", "12.5K");
    Counter(root, {380.f, -50.f}, "💎", "350");

    // Level badge: a star with the level in it, and the experience bar beside it.
    Image* star = F::CreateImage("Level", root, kTopRight, {150.f, 150.f}, {-300.f, -25.f}, kYellow);
    star->rectTransform()->SetPivot({0.5f, 1.f});
    star->sprite = Sprite::Shape(SpriteShape::Star);
    star->outlineWidth = 6.f;
    star->outlineColor = {0.72f, 0.45f, 0.05f, 1.f};
    Text* level = F::CreateText("Number", star->transform(), kCenter, {120.f, 80.f}, "7", 60.f,
                                glm::vec4(1.f), {0.f, -6.f});
    level->bold = true;
    level->outlineWidth = 5.f;
    level->outlineColor = {0.6f, 0.32f, 0.02f, 1.f};

    Image* bar = F::CreateImage("ExpBar", root, kTopRight, {230.f, 56.f}, {-30.f, -70.f}, kTrack);
    bar->rectTransform()->SetPivot({1.f, 1.f});
    bar->cornerRadius = 28.f;
    bar->outlineWidth = 5.f;
    bar->outlineColor = kCreamOutline;
    // The fill has the full size of its track and is cut off by fillAmount, not resized, so its
    // rounded shape stays the same at any value.
    Image* fill = F::CreateImage("Fill", bar->transform(), kCenter, {230.f, 56.f}, {0.f, 0.f}, kBlue);
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillOrigin = FillOrigin::Left;
    fill->fillAmount = 0.6f;
    fill->cornerRadius = 28.f;
    fill->outlineWidth = 5.f;
    fill->outlineColor = {0.16f, 0.36f, 0.6f, 1.f};
    Text* exp =
        F::CreateText("Exp", bar->transform(), kCenter, {230.f, 56.f}, "60/100", 36.f, glm::vec4(1.f));
    exp->bold = true;
    exp->outlineWidth = 3.f;
    exp->outlineColor = {0.1f, 0.2f, 0.35f, 1.f};
    // Sets just the two pointers; points keeps its default of 60.
    return {fill, exp};
}

// Shows the text features: a title on a ribbon, then a body with inline styling, accented letters
// and several lines. The ribbon's offset of +40 lifts it over the panel's top edge.
void TextPanel(Transform* root) {
    Image* panel = F::CreatePanel("Texts", root, kTop, {1000.f, 360.f}, {0.f, -210.f});
    Image* ribbon = F::CreateImage("Title", panel->transform(), kTop, {520.f, 96.f}, {0.f, 40.f}, kGreen);
    ribbon->cornerRadius = 30.f;
    ribbon->outlineWidth = 6.f;
    ribbon->outlineColor = {0.2f, 0.45f, 0.15f, 1.f};
    ribbon->shadowColor = kShadow;
    Text* title = F::CreateText("Label", ribbon->transform(), kCenter, {500.f, 90.f}, "Thu hoạch", 56.f,
                                glm::vec4(1.f));
    title->bold = true;
    title->outlineWidth = 5.f;
    title->outlineColor = {0.18f, 0.38f, 0.12f, 1.f};

    // The last line is malformed on purpose: it has a bold tag that is never closed and a closing
    // colour tag that was never opened, to show that such tags appear as ordinary text. Correcting
    // it would remove the sample.
    Text* body = F::CreateText("Body", panel->transform(), kTop, {920.f, 270.f},
                               "Harvest ripe wheat and sell it for <color=#D08A00><b>+25</b></color> gold.\n"
                               "Tiếng Việt: Gieo hạt, tưới nước, thu hoạch và bán hàng.\n"
                               "<size=34>Bad <b>tags stay plain</color> text.</size>",
                               40.f, kInk, {0.f, -66.f});
    body->alignment = TextAnchor::UpperLeft;
    body->lineSpacing = 1.1f;
}

// Harvest fills the experience bar by a tenth, with a tween.
void Buttons(Transform* root, std::shared_ptr<Experience> exp) {
    // The row is a bare element that gives the three buttons a common parent, so they can be
    // placed against its left edge, centre and right edge.
    RectTransform* row = F::CreateElement("Buttons", root, kTop, {1000.f, 150.f}, {0.f, -600.f});
    Button* normal = F::CreateButton("Harvest", row, kLeft, {290.f, 130.f}, "Harvest", kYellow, {40.f, 0.f});
    // The cast is unchecked and relies on the factory giving the button a RectTransform. The same
    // holds for the casts on sliders, switches and other buttons below.
    static_cast<RectTransform*>(normal->transform())->SetPivot({0.f, 0.5f});
    // The listener holds the shared pointer by value, so the experience state lives on after
    // BuildGalleryWidgets has returned. A captured reference would dangle by the time of the first
    // click.
    normal->onClick.AddListener([exp] {
        // The remainder is by 110, not 100, so that a full bar can be seen: 90 goes to 100, and
        // the next click makes 110, which wraps to 0. Starting at 60, the points stay multiples of
        // ten from 0 to 100.
        exp->points = (exp->points + 10) % 110;
        exp->text->text = std::to_string(exp->points) + "/100";
        // The text changes at once while the bar glides to the same value, so the two differ for
        // the length of the tween.
        UiTween::Fill(exp->fill, float(exp->points) / 100.f, 0.4f);
    });
    Button* pressed = F::CreateButton("Sell", row, kCenter, {290.f, 130.f}, "Bán", kGreen);
    // Shown held down: the pressed tint as its resting colour.
    pressed->normalColor = pressed->pressedColor;
    Button* disabled = F::CreateButton("No", row, kRight, {290.f, 130.f}, "No", kRed, {-40.f, 0.f});
    static_cast<RectTransform*>(disabled->transform())->SetPivot({1.f, 0.5f});
    disabled->interactable = false;
}

// Three ring gauges and a pie, all drawn by the radial fill. The labels are fixed strings next to
// fixed amounts; nothing counts down.
void Fills(Transform* root) {
    Image* panel = F::CreatePanel("Fills", root, kTop, {1000.f, 230.f}, {0.f, -1000.f});
    const float amounts[] = {0.25f, 0.6f, 1.f};
    const char* labels[] = {"0:45", "2:30", "OK"};
    for (int i = 0; i < 3; ++i) {
        // Left edges are at 60, 260 and 460. With a width of 176 that leaves 24 between gauges,
        // and the last one ends at 636, clear of the pie, which starts at 760 in the 1000 wide
        // panel.
        const glm::vec2 at{60.f + float(i) * 200.f, 0.f};
        Image* back = F::CreateImage("Ring", panel->transform(), kLeft, {176.f, 176.f}, at, kTrack);
        back->rectTransform()->SetPivot({0.f, 0.5f});
        back->sprite = Sprite::Shape(SpriteShape::Circle);
        back->outlineWidth = 5.f;
        back->outlineColor = kCreamOutline;
        // The ring is 150 wide inside a 176 disc, which leaves a 13 wide rim of track colour
        // around it. The third gauge, the full one, is green.
        Image* ring = F::CreateImage("Fill", back->transform(), kCenter, {150.f, 150.f}, {0.f, 0.f},
                                     i == 2 ? kGreen : kYellow);
        ring->sprite = Sprite::Shape(SpriteShape::Ring);
        ring->ringWidth = 26.f;
        ring->fillMethod = FillMethod::Radial360;
        ring->fillAmount = amounts[i];
        Text* t = F::CreateText("Time", back->transform(), kCenter, {130.f, 60.f}, labels[i], 38.f, kInk);
        t->bold = true;
    }
    // A pie: the radial fill of a plain disc.
    Image* pie = F::CreateImage("Pie", panel->transform(), kRight, {180.f, 180.f}, {-60.f, 0.f}, kBlue);
    // The right pivot makes the offset of -60 the gap to the panel's right edge, matching the 60
    // on the left of the first gauge.
    pie->rectTransform()->SetPivot({1.f, 0.5f});
    pie->sprite = Sprite::Shape(SpriteShape::Circle);
    pie->fillMethod = FillMethod::Radial360;
    pie->fillAmount = 0.7f;
    pie->outlineWidth = 5.f;
    pie->outlineColor = {0.16f, 0.36f, 0.6f, 1.f};
}

// A volume slider with a live caption, and two switches, one on and one off. Neither switch has a
// listener here, so they change nothing but themselves.
void Controls(Transform* root) {
    Image* panel = F::CreatePanel("Controls", root, kTop, {1000.f, 200.f}, {0.f, -1250.f});
    Slider* slider = F::CreateSlider("Volume", panel->transform(), kLeft, {520.f, 70.f}, {50.f, 20.f});
    static_cast<RectTransform*>(slider->transform())->SetPivot({0.f, 0.5f});
    // Set before the listener is attached, so this change doesn't reach the caption. That is why
    // describe is called once by hand below.
    slider->SetValue(0.65f);
    Text* caption =
        F::CreateText("Caption", panel->transform(), kLeft, {520.f, 50.f}, "", 34.f, kInk, {50.f, -50.f});
    caption->rectTransform()->SetPivot({0.f, 0.5f});
    caption->alignment = TextAnchor::MiddleLeft;
    // Captures the caption pointer by value because the slider calls this long after Controls has
    // returned. The caption has to live as long as the slider; both sit in the same panel.
    auto describe = [caption](float v) {
        // Adding 0.5 before the cut to int rounds to the nearest percent: 0.656 gives 65.6, then
        // 66.1, then 66. This works for values of zero and above.
        caption->text = "Âm lượng " + std::to_string(int(v * 100.f + 0.5f)) + "%";
    };
    describe(slider->value());
    slider->onValueChanged.AddListener(describe);
    Toggle* on = F::CreateSwitch("Music", panel->transform(), kRight, {150.f, 76.f}, {-230.f, 0.f});
    on->SetIsOn(true);
    Toggle* off = F::CreateSwitch("Sound", panel->transform(), kRight, {150.f, 76.f}, {-50.f, 0.f});
    // With right pivots the two 150 wide switches end 230 and 50 from the panel's edge, which
    // leaves a gap of 30 between them.
    static_cast<RectTransform*>(on->transform())->SetPivot({1.f, 0.5f});
    static_cast<RectTransform*>(off->transform())->SetPivot({1.f, 0.5f});
    off->SetIsOn(false);
}

// Fills a scrolling list with six rows. At 110 each they need at least 660 of height in a 380 high
// view, so there is always something to scroll.
void StorageList(Transform* root) {
    Image* panel = F::CreatePanel("Storage", root, kTop, {600.f, 420.f}, {-200.f, -1480.f});
    ScrollRect* list = F::CreateScrollList("List", panel->transform(), kCenter, {560.f, 380.f}, 14.f);
    // The three arrays are read by the same index and must stay in step, with the loop bound of 6
    // matching their length.
    const char* icons[] = {"🌾", "🥚", "🥛", "🍞", "🪙", "💎"};
    const char* names[] = {"Wheat", "Trứng", "Milk", "Bánh mì", "Coins", "Gems"};
    const int counts[] = {12, 5, 3, 7, 250, 40};
    for (int i = 0; i < 6; ++i) {
        // The rows are parented to the list's content and all have the same offset of zero;
        // placing them one under another is left to the list.
        Image* row = F::CreateImage("Row", list->content->transform(), kTop, {540.f, 110.f}, {0.f, 0.f},
                                    {1.f, 1.f, 1.f, 0.85f});
        row->cornerRadius = 24.f;
        row->outlineWidth = 3.f;
        row->outlineColor = {0.8f, 0.7f, 0.55f, 1.f};
        Text* name =
            F::CreateText("Name", row->transform(), kLeft, {220.f, 60.f}, names[i], 38.f, kInk, {110.f, 0.f});
        name->rectTransform()->SetPivot({0.f, 0.5f});
        name->alignment = TextAnchor::MiddleLeft;
        Image* icon = F::CreateImage("Icon", row->transform(), kLeft, {84.f, 84.f}, {14.f, 0.f});
        icon->rectTransform()->SetPivot({0.f, 0.5f});
        icon->sprite = Sprite::Icon(icons[i]);
        icon->preserveAspect = true;
        // In the 540 wide row the count ends at 390 and the button covers 406 to 526, so longer
        // numbers grow to the left, away from the button.
        Text* count = F::CreateText("Count", row->transform(), kRight, {110.f, 60.f},
                                    std::to_string(counts[i]), 44.f, kInk, {-150.f, 0.f});
        count->bold = true;
        count->alignment = TextAnchor::MiddleRight;
        count->rectTransform()->SetPivot({1.f, 0.5f});
        Button* sell =
            F::CreateButton("Sell", row->transform(), kRight, {120.f, 74.f}, "Sell", kGreen, {-14.f, 0.f});
        static_cast<RectTransform*>(sell->transform())->SetPivot({1.f, 0.5f});
    }
}

// Two grids in one panel, picture icons above and drawn shapes below. The grid component on each
// parent places the children, so the loops pass no positions of their own.
void IconsAndShapes(Transform* root) {
    Image* panel = F::CreatePanel("Icons", root, kTopRight, {360.f, 420.f}, {-30.f, -1480.f});
    panel->rectTransform()->SetPivot({1.f, 1.f});
    RectTransform* icons =
        F::CreateElement("IconGrid", panel->transform(), kTop, {320.f, 200.f}, {0.f, -20.f});
    auto* grid = icons->gameObject()->AddComponent<GridLayoutGroup>();
    // Three columns of 100 with two gaps of 8 take 316 of the 320 width, and two rows of 96 with a
    // gap of 6 take 198 of the 200 height. A seventh icon would start a row that doesn't fit.
    grid->cellSize = {100.f, 96.f};
    grid->spacing = {8.f, 6.f};
    grid->columnCount = 3;
    grid->childAlignment = TextAnchor::UpperCenter;
    for (const char* e : {"🌾", "🥚", "🥛", "🍞", "🪙", "💎"}) {
        Image* icon = F::CreateImage("Icon", icons, kCenter, {96.f, 96.f});
        icon->sprite = Sprite::Icon(e);
        icon->preserveAspect = true;
    }
    RectTransform* shapes =
        F::CreateElement("ShapeGrid", panel->transform(), kTop, {320.f, 180.f}, {0.f, -228.f});
    auto* grid2 = shapes->gameObject()->AddComponent<GridLayoutGroup>();
    // The same sum for the shapes: 308 of 320 across and 176 of 180 down.
    grid2->cellSize = {96.f, 84.f};
    grid2->spacing = {10.f, 8.f};
    grid2->columnCount = 3;
    grid2->childAlignment = TextAnchor::UpperCenter;
    const SpriteShape kinds[] = {SpriteShape::Heart, SpriteShape::Check, SpriteShape::Cross,
                                 SpriteShape::Plus,  SpriteShape::Arrow, SpriteShape::Triangle};
    // Colours pair with the shapes above by index, so both arrays need the same order and length.
    const glm::vec4 colors[] = {kRed, kGreen, kRed, kGreen, kBlue, kYellow};
    for (int i = 0; i < 6; ++i) {
        Image* s = F::CreateImage("Shape", shapes, kCenter, {80.f, 80.f}, {0.f, 0.f}, colors[i]);
        s->sprite = Sprite::Shape(kinds[i]);
        s->outlineWidth = 4.f;
        s->outlineColor = {0.25f, 0.18f, 0.12f, 1.f};
    }
}

// Creates labels as plain scene objects, not under the canvas, so their positions are in the 3D
// space of the gallery. It relies on the build scope opened by its caller.
void WorldLabels() {
    struct Label {
        glm::vec3 at;
        const char* text;
        const char* icon;
        glm::vec4 color;
    };
    const Label labels[] = {
        {{3.4f, 0.9f, 3.6f}, "5", "💎", glm::vec4(1.f)},
        {{-1.9f, 0.6f, 3.6f}, "1.2K", "🪙", {1.f, 0.92f, 0.4f, 1.f}},
        {{0.6f, 1.2f, 3.2f}, "+1", nullptr, {0.55f, 1.f, 0.45f, 1.f}},
    };
    for (const Label& l : labels) {
        GameObject* o = GameObject::Create("WorldText");
        o->transform()->SetPosition(l.at);
        WorldText* t = o->AddComponent<WorldText>();
        t->text = l.text;
        // The "+1" label has a null icon, and the test keeps that null from reaching Sprite::Icon.
        if (l.icon) t->icon = Sprite::Icon(l.icon);
        t->color = l.color;
        t->size = 0.7f;
    }
}

}  // namespace

// Sets up in a fixed order: the scope before any object, the canvas before its children, and the
// experience state before the buttons that change it.
void BuildGalleryWidgets(World& world) {
    World::BuildScope build(world);
    Canvas* canvas = F::CreateCanvas("Canvas");
    Transform* root = canvas->transform();
    auto exp = std::make_shared<Experience>(Hud(root));
    TextPanel(root);
    Buttons(root, exp);
    Fills(root);
    Controls(root);
    StorageList(root);
    IconsAndShapes(root);
    WorldLabels();
}
