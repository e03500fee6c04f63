/*
 * Builds the notice line and hands its parts to a NotiManager on the stretched root. Two small
 * elements mark where the line starts and ends, and the text is stored beside them for the manager
 * to move.
 */
#include "game/prefabs/ui/NoticePrefab.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prefabs/ui/UiStyle.h"
#include "game/presentation/NotiManager.h"

namespace hm {

GameObject* NoticePrefab::Build(const Template& /*values*/, Transform* parent) {
    RectTransform* root = UiFactory::CreateElement("NotiManager", parent, {0.5f, 0.5f}, {0.f, 0.f});
    root->Stretch();
    NotiManager* manager = root->gameObject()->AddComponent<NotiManager>();
    manager->posFrom = UiFactory::CreateElement("PosFrom", root, {0.5f, 0.5f}, {10.f, 10.f}, {0.f, 150.f});
    manager->posTo = UiFactory::CreateElement("PosTo", root, {0.5f, 0.5f}, {10.f, 10.f}, {0.f, 400.f});
    // Placed at the same 150 offset as PosFrom; PosTo at 400 leaves a rise of 250.
    Text* line = UiStyle::Number("TxtDes", root, {0.5f, 0.5f}, {1000.f, 130.f}, "", 72.f, {0.f, 150.f});
    line->color = glm::vec4(1.f, 1.f, 1.f, 0.f);
    line->wrap = true;
    manager->txtDes = line;
    return root->gameObject();
}

}  // namespace hm
