/*
 * Turns posted action records into configured buttons and shows or hides the popup that holds
 * them. OnShowUIAction decides whether to clear the row, then Configure looks up the action's rule
 * in kRules and sets the button's listeners, icon and text from it. The buttons are reused between
 * records, so each configuration replaces the listeners left by the one before.
 */
#include "game/ui/UIAction.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/PlayerPrefSave.h"
#include "game/presentation/IconSprite.h"
#include "game/ui/BaseUI.h"

namespace hm {

namespace {

enum class IconUse { None, Set, SetNativeSize };
enum class TextUse { None, Stock, Price };

// Links an action to its button and to the parts of it that need filling. Table position and
// button index differ: action value 4 reads the fourth row, which uses button 7.
struct ButtonRule {
    int index;     // in listBtnAction
    IconUse icon;  // child 0
    TextUse text;  // child 1 (stock) or child 2 (price)
    // Hide before the action, so a record the action posts stays on screen.
    bool hideFirst;
};

// By AllActionPlayer value - 1.
constexpr std::array<ButtonRule, UIAction::kButtonCount> kRules{{
    {0, IconUse::SetNativeSize, TextUse::None, false},  // Seed
    {1, IconUse::None, TextUse::Price, false},          // Water
    {2, IconUse::None, TextUse::None, false},           // Harvest
    {7, IconUse::None, TextUse::None, false},           // HarvestAds
    {3, IconUse::Set, TextUse::Stock, true},            // AnimalEat
    {4, IconUse::Set, TextUse::None, false},            // AnimalHarvest
    {5, IconUse::Set, TextUse::Price, false},           // ReduceTimeAnimalGem
    {8, IconUse::Set, TextUse::None, false},            // ReduceTimeAnimalAds
    {6, IconUse::None, TextUse::None, false},           // HarvestTree
    {9, IconUse::None, TextUse::Price, true},           // ReduceTimeFruitGem
    {10, IconUse::None, TextUse::None, false},          // ReduceTimeFruitAds
}};

// Gives null when the child is missing, so callers test the result. The button itself must not be
// null.
template <class T>
T* ChildComponent(Button* button, int child) {
    Transform* t = button->transform();
    return child < t->childCount() ? t->GetChild(child)->GetComponent<T>() : nullptr;
}

}  // namespace

void UIAction::Awake() {
    popup = GetComponent<BaseUI>();
}

void UIAction::OnEnable() {
    listeners_.Add<EventID::OnShowUIAction, &UIAction::OnShowUIAction>(this);
}

void UIAction::OnDisable() {
    listeners_.Clear();
}

void UIAction::HideAllButtons() {
    for (const Ref<Button>& button : listBtnAction)
        if (Button* b = button.Get()) b->gameObject()->SetActive(false);
}

void UIAction::OnShowUIAction(const MessageUIAction& message) {
    BaseUI* ui = popup.Get();
    if (!message.isShow) {
        HideAllButtons();
        if (ui) ui->HidePopup(false);
        return;
    }
    // Without isShowOne the buttons already active stay, which lets several records build up one
    // row.
    if (message.isShowOne) HideAllButtons();
    Configure(message);
    if (ui) ui->ShowPopup(false);
}

void UIAction::Configure(const MessageUIAction& message) {
    const int value = int(message.actionPlayer);
    // Values run from 1 to kButtonCount, and row value - 1 is read below. Anything outside leaves
    // the row as it is.
    if (value < 1 || value > kButtonCount) return;
    const ButtonRule& rule = kRules[size_t(value - 1)];
    Button* button =
        rule.index < int(listBtnAction.size()) ? listBtnAction[size_t(rule.index)].Get() : nullptr;
    if (!button) return;

    button->gameObject()->SetActive(true);
    // Without this, a press would also run the actions of earlier records.
    button->onClick.RemoveAllListeners();
    // The record is gone once this returns: the button keeps its own copy of the action.
    auto action = [call = message.action] {
        if (call) call();
    };
    // The listener outlives this call, so it holds a Ref and does nothing if the panel is gone. It
    // closes the popup only; the buttons stay active until a record clears them.
    auto hide = [self = Ref<UIAction>(this)] {
        if (UIAction* panel = self.Get())
            if (BaseUI* ui = panel->popup.Get()) ui->HidePopup(false);
    };
    if (rule.hideFirst) {
        button->onClick.AddListener(hide);
        button->onClick.AddListener(action);
    } else {
        button->onClick.AddListener(action);
        button->onClick.AddListener(hide);
    }

    if (rule.icon != IconUse::None) {
        Image* image = ChildComponent<Image>(button, 0);
        if (const auto icon = IconSprite(message.icon)) {
            if (image) {
                image->sprite = *icon;
                if (rule.icon == IconUse::SetNativeSize) image->SetNativeSize();
            }
        } else {
            Log::Warn("OnShowUIAction: the icon \"", message.icon, "\" of action ", value,
                      " is not an emoji code point in hex; the button keeps its picture");
        }
    }
    // Stock reads as held over needed: 3 in storage with a count of 5 shows "3/5". A price shows
    // the count alone.
    if (rule.text == TextUse::Stock) {
        if (Text* stock = ChildComponent<Text>(button, 1))
            stock->text = std::to_string(PlayerPrefSave::GetTotalProduct(message.idProduct)) + "/" +
                          std::to_string(message.count);
    } else if (rule.text == TextUse::Price) {
        if (Text* price = ChildComponent<Text>(button, 2)) price->text = std::to_string(message.count);
    }
}

}  // namespace hm
