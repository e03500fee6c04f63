/*
 * Builds the settings popup and the gear that opens it. SwitchRow makes one row and puts the two
 * looks of its switch into the array passed in, drawing them with SwitchLook; Build stores buttons
 * and looks in the UISetting on the popup's root and ties the clicks to its methods.
 * BuildGearButton takes that UISetting, so the panel has to be built before the gear.
 */
#include "game/prefabs/ui/SettingsPanelPrefab.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/presentation/SoundClick.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UISetting.h"

namespace hm {
namespace {

using namespace UiStyle;

constexpr glm::vec2 kSwitchSize{230.f, 100.f};

// One look of a switch: its track, the knob on the lit or unlit side and the word.
GameObject* SwitchLook(Transform* parent, bool on) {
    const glm::vec4 color = on ? kGreen : kGrey;
    Image* track =
        UiFactory::CreateImage(on ? "On" : "Off", parent, {0.5f, 0.5f}, kSwitchSize, {0.f, 0.f}, color);
    track->rectTransform()->Stretch();
    // Half the height, which turns the track into a pill.
    track->cornerRadius = kSwitchSize.y * 0.5f;
    track->outlineWidth = 6.f;
    track->outlineColor = Darker(color, 0.6f);
    track->raycastTarget = false;
    const float knob = kSwitchSize.y - 18.f;
    // How far the knob's centre moves from the middle. For 230 by 100 the knob is 82 wide and
    // shifts by 65, so its edge reaches 106 of the half width 115: a gap of 9, the same as above
    // and below it.
    const float side = (kSwitchSize.x - kSwitchSize.y) * 0.5f;
    Image* dot = UiFactory::CreateImage("Knob", track->transform(), {0.5f, 0.5f}, {knob, knob},
                                        {on ? side : -side, 0.f}, kWhite);
    dot->sprite = Sprite::Shape(SpriteShape::Circle);
    dot->outlineWidth = 4.f;
    dot->outlineColor = Darker(color, 0.6f);
    dot->shadowColor = kShadow;
    dot->shadowOffset = {0.f, -4.f};
    dot->shadowSoftness = 6.f;
    dot->raycastTarget = false;
    // The word takes the side the knob leaves free: with the knob at 65 it sits at -48.75.
    Text* word = Number("Text", track->transform(), {0.5f, 0.5f}, {120.f, 80.f}, on ? "On" : "Off", 44.f,
                        {on ? -side * 0.75f : side * 0.75f, 0.f}, on ? 6 : 7);
    word->outlineColor = Darker(color, 0.45f);
    return track->gameObject();
}

// A row of the panel: icon, name and switch. Returns the switch.
Button* SwitchRow(Transform* panel, const char* name, char32_t icon, const char* text, int languageRow,
                  float y, std::array<Ref<GameObject>, 2>& looks) {
    Image* row = Inset(name, panel, {0.5f, 0.5f}, {740.f, 150.f}, {0.f, y});
    Icon("Icon", row->transform(), {0.f, 0.5f}, {100.f, 100.f}, Sprite::Icon(icon), {40.f, 0.f});
    Text* label =
        Label("Label", row->transform(), {0.f, 0.5f}, {280.f, 100.f}, text, 54.f, {170.f, 0.f}, languageRow);
    label->alignment = TextAnchor::MiddleLeft;
    // The whole switch takes the tap; its looks only show.
    Image* hit = UiFactory::CreateImage("Switch", row->transform(), {1.f, 0.5f}, kSwitchSize, {-40.f, 0.f},
                                        glm::vec4(0.f));
    Button* button = hit->gameObject()->AddComponent<Button>();
    hit->gameObject()->AddComponent<SoundClick>();
    // Index 0 is off and index 1 is on, and creating them in this order gives them the same child
    // positions. Both are left active here, so the choice between them is up to UISetting.
    looks[0] = SwitchLook(hit->transform(), false);
    looks[1] = SwitchLook(hit->transform(), true);
    return button;
}

}  // namespace

GameObject* SettingsPanelPrefab::Build(const Template& /*values*/, Transform* parent) {
    Popup popup = PopupWindow("UISetting", parent, {860.f, 960.f});
    popup.ui->isChangeControl = true;
    UISetting* settings = popup.root->gameObject()->AddComponent<UISetting>();
    Transform* panel = popup.panel->transform();

    TitleRibbon(popup.panel, "Settings", 2);
    Button* close = CloseButton(popup);
    close->onClick.AddListener([ui = Ref<BaseUI>(popup.ui)] {
        if (ui) ui->HidePopup(true);
    });

    // The rows are 180 apart and 150 high, which leaves 30 between them.
    settings->btnMusic = SwitchRow(panel, "Music", Icons::Music, "Music", 3, 220.f, settings->objMusic);
    settings->btnSound = SwitchRow(panel, "Sound", Icons::Sound, "Sound", 4, 40.f, settings->objSound);
    settings->btnVibration =
        SwitchRow(panel, "Vibration", Icons::Vibration, "Vibration", 5, -140.f, settings->objVibration);

    Button* quit =
        RefusalButton("BtnQuit", panel, {0.5f, 0.5f}, {520.f, 140.f}, "Quit game", {0.f, -330.f}, 159);
    // The caption is found as the button's first child, so this relies on RefusalButton creating
    // it before anything else. The margins make room for the door icon added next on the left.
    if (auto* caption = quit->transform()->GetChild(0)->GetComponent<RectTransform>())
        caption->Stretch(150.f, 8.f, 40.f, 8.f);
    Icon("Icon", quit->transform(), {0.f, 0.5f}, {90.f, 90.f}, Sprite::Icon(Icons::Door), {50.f, 0.f});
    settings->btnQuit = quit;
    // The switches are read back from the fields, so these lines must follow the SwitchRow
    // assignments above.
    OnClick<&UISetting::ChangeMusic>(settings->btnMusic.Get(), settings);
    OnClick<&UISetting::ChangeSound>(settings->btnSound.Get(), settings);
    OnClick<&UISetting::ChangeVibration>(settings->btnVibration.Get(), settings);
    OnClick<&UISetting::QuitGame>(quit, settings);
    return popup.root->gameObject();
}

// The button is returned so that the caller can place or change it further; the click is already
// connected.
Button* SettingsPanelPrefab::BuildGearButton(Transform* canvas, UISetting* settings) {
    Button* gear = RoundButton("BtnSetting", canvas, {1.f, 1.f}, 130.f, kRibbon, Sprite::Icon(Icons::Gear),
                               {-40.f, -40.f});
    OnClick<&UISetting::ShowUI>(gear, settings);
    return gear;
}

}  // namespace hm
