/*
 * Builds the boot interface on two canvases, mostly by running each builder through a short-lived
 * Template. The settings panel and its gear are built directly inside one build scope instead,
 * because the gear takes a pointer to the panel's component.
 */
#include "game/prefabs/ui/UiPrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/prefabs/ui/ActionPanelPrefab.h"
#include "game/prefabs/ui/LoadingScreenPrefab.h"
#include "game/prefabs/ui/NoticePrefab.h"
#include "game/prefabs/ui/SettingsPanelPrefab.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/ui/UISetting.h"

namespace hm {

namespace {

constexpr int kOverlaySortingOrder = 100;

GameObject* Make(const char* name, PrefabBuilder builder, Transform* parent) {
    return Template(name, std::move(builder)).Instantiate(parent);
}

}  // namespace

void BuildBootInterface(Transform* canvas) {
    Make(ActionPanelPrefab::kName, &ActionPanelPrefab::Build, canvas);
    // The gear and the panel are built together: the gear needs the panel to open.
    World::BuildScope build;
    GameObject* settings = SettingsPanelPrefab::Build(Template(), canvas);
    SettingsPanelPrefab::BuildGearButton(canvas, settings->GetComponent<UISetting>());
    // The gear is built after the panel, so it would draw over the open popup; moving the panel
    // last puts it back on top.
    settings->transform()->SetAsLastSibling();
    build.Close();

    Canvas* overlay = UiStyle::GameCanvas("OverlayCanvas", kOverlaySortingOrder);
    Make(NoticePrefab::kName, &NoticePrefab::Build, overlay->transform());
    // Built after the notice line so that it draws over it.
    Make(LoadingScreenPrefab::kName, &LoadingScreenPrefab::Build, overlay->transform());
}

}  // namespace hm
