#include "game/ui/BackKey.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/services/AdManager.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UILoading.h"
#include "game/ui/UISetting.h"
#include "game/ui/WebViewOfferWall.h"

namespace hm {
namespace {

template <class T>
std::vector<T*> InLoadedScenes() {
    std::vector<T*> out;
    for (Scene* scene : World::Current().LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            for (T* t : root->GetComponentsInChildren<T>()) out.push_back(t);
    return out;
}

// A finger could press it: shown, interactable and the topmost thing at its centre.
bool Reachable(Button* button) {
    const EventSystem* events = EventSystem::current();
    const auto* rect = button ? dynamic_cast<const RectTransform*>(button->transform()) : nullptr;
    if (!events || !rect || !button->gameObject()->activeInHierarchy() || !button->IsInteractable())
        return false;
    const auto corners = rect->GetWorldCorners();
    for (const GameObject* o = events->Raycast(glm::vec2(corners[0] + corners[2]) * 0.5f).object; o;
         o = o->parentObject())
        if (o == button->gameObject()) return true;
    return false;
}

}  // namespace

void BackKey::Update() {
    if (Input::BackPressed()) Back();
}

bool BackKey::Back() {
    // An advertisement over the game is closed first, and nothing behind it hears the key.
    if (const AdManager* ads = AdManager::Instance.Get())
        if (AdNetwork* network = ads->network.Get(); network && network->Back()) return true;
    // An open offerwall steps back through its pages, then closes.
    if (WebViewOfferWall* wall = WebViewOfferWall::instance.Get(); wall && wall->Back()) return true;
    for (const UILoading* loading : InLoadedScenes<UILoading>())
        if (const BaseUI* ui = loading->popup.Get(); ui && ui->IsShown()) return false;
    if (Button* button = TopmostBackButton()) {
        button->Click();
        return true;
    }
    if (Button* back = screenBack.Get()) {
        if (Reachable(back)) back->Click();
        return true;
    }
    for (UISetting* settings : InLoadedScenes<UISetting>()) {
        settings->ShowUI();
        return true;
    }
    return false;
}

Button* BackKey::TopmostBackButton() {
    // Only the panel on top has its back button under nothing else.
    for (const BaseUI* panel : InLoadedScenes<BaseUI>())
        if (Button* button = panel->backButton.Get(); panel->IsShown() && Reachable(button)) return button;
    return nullptr;
}

}  // namespace hm
