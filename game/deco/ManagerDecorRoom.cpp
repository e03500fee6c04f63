/*
 * Compares the two cameras with the state of the decoration screen each frame and switches one
 * only when it differs. A missing screen counts as closed.
 */
#include "game/deco/ManagerDecorRoom.h"

#include "engine/core/GameObject.h"
#include "engine/render/VirtualCamera.h"
#include "game/core/SCR_Pool.h"
#include "game/deco/UIDecoController.h"

namespace hm::DecoHouse {

void ManagerDecorRoom::Start() {
    SCR_Pool::Flush();
}

void ManagerDecorRoom::Update() {
    const UIDecoController* screen = UIDecoController::instance.Get();
    const bool open = screen && screen->isOpening;
    if (GameObject* o = camOpen.Get()) {
        if (o->activeSelf() != open) o->SetActive(open);
        const int room = screen ? screen->roomShown() : 0;
        // A room index outside the array leaves the camera following its previous target.
        if (VirtualCamera* view = o->GetComponent<VirtualCamera>();
            view && room >= 0 && size_t(room) < rooms.size())
            view->follow = rooms[size_t(room)];
    }
    if (GameObject* c = camClose.Get(); c && c->activeSelf() == open) c->SetActive(!open);
}

}  // namespace hm::DecoHouse
