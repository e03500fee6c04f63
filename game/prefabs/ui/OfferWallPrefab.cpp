/*
 * Builds the offerwall screen and gives its WebViewOfferWall the settings, the widgets and a
 * callback for an offerwall that is not set up. The exit button calls back into the same
 * component. Backdrop, bar and button are switched off at the end, while the root stays active.
 */
#include "game/prefabs/ui/OfferWallPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiFactory.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/presentation/LanguageManager.h"
#include "game/presentation/NotiManager.h"
#include "game/ui/WebViewOfferWall.h"

namespace hm {

WebViewOfferWall* OfferWallPrefab::Build(Transform* parent, const OfferwallSettings& settings) {
    World::BuildScope build;
    RectTransform* root = UiFactory::CreateElement(kName, parent, {0.5f, 0.5f}, {0.f, 0.f});
    root->Stretch();
    auto* wall = root->gameObject()->AddComponent<WebViewOfferWall>();
    wall->settings = settings;

    Image* white =
        UiFactory::CreateImage("WhitePanel", root, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, UiStyle::kWhite);
    white->rectTransform()->Stretch();
    Slider* bar = UiFactory::CreateSlider("Slider", root, {0.5f, 1.f}, {1000.f, 40.f}, {0.f, -80.f});
    bar->minValue = 0.f;
    bar->maxValue = 100.f;
    // The slider serves as a progress display, so the player must not be able to drag it.
    bar->interactable = false;
    Button* exit = UiStyle::RoundButton("ExitButton", root, {1.f, 1.f}, 100.f, UiStyle::kRed,
                                        Sprite::Shape(SpriteShape::Cross), {-70.f, -160.f});
    UiStyle::OnClick<&WebViewOfferWall::OnClickExitButton>(exit, wall);
    wall->whitePanel = white->gameObject();
    wall->slider = bar->gameObject();
    wall->webViewProgressBar = bar;
    wall->exitButton = exit->gameObject();
    for (GameObject* o : {white->gameObject(), bar->gameObject(), exit->gameObject()}) o->SetActive(false);
    // Captures nothing and looks both managers up when called, so it does not matter whether they
    // exist yet while the screen is built. Without a NotiManager it does nothing; without a
    // LanguageManager it falls back to the English sentence.
    wall->notConfigured = [] {
        NotiManager* notice = NotiManager::instance.Get();
        if (!notice) return;
        LanguageManager* language = LanguageManager::instance.Get();
        notice->ShowNoti(language ? language->GetValueLanguage(kRowNotSetUp)
                                  : std::string("This offer wall is not set up in this version"));
    };
    return wall;
}

}  // namespace hm
