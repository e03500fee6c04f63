/*
 * Checks the decoration rooms in the scene: which model stands in a room, how it drops in and
 * which camera object is active. A test saves choices through PlayerPrefSave, builds the rooms
 * with BuildRooms(), then runs frames or posts OnChangeDeco and reads back what the rooms show.
 * Saving and posting are separate steps: the first stores the item's number, the second tells
 * which room to refresh.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/DataManager.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/data/GameDataLoader.h"
#include "game/deco/AnimAppearDeco.h"
#include "game/deco/ItemDecoOnRoom.h"
#include "game/deco/ManagerDecorRoom.h"
#include "game/deco/UIDecoController.h"
#include "game/prefabs/DecoModels.h"
#include "game/prefabs/DecoRoomPrefab.h"
#include "tests/game/farm/FarmFixture.h"

namespace hm::test {
namespace {

using DecoHouse::ItemDecoOnRoom;
using DecoHouse::ManagerDecorRoom;
using DecoHouse::UIDecoController;
using Observer::EventDispatcherExtension;

// The room scene built from the shipped catalogue, with the rooms' screen (no layout) to follow.
class DecoRoomTest : public FarmTest {
protected:
    DecoRoomTest() {
        GameDataLoad load = LoadGameData(HM_CONTENT_DIR);
        EXPECT_TRUE(load.ok());
        DataManager::instance->DataDeco = load.data.DataDeco;
        screen = GameObject::Create("UIDeco")->AddComponent<UIDecoController>();
    }
    // Kept out of the constructor so that a test can save choices before the rooms first read
    // them. Shown() needs this call first, since the pointers in rooms are null until then.
    void BuildRooms() {
        DecoRoomPrefab::Build(&DataManager::instance->DataDeco);
        manager = GameObject::Find("ManagerDecorRoom")->GetComponent<ManagerDecorRoom>();
        for (int i = 0; i < 5; ++i)
            rooms[size_t(i)] = manager->rooms[size_t(i)]->gameObject()->GetComponent<ItemDecoOnRoom>();
        Step();
    }
    std::string Shown(int room) const {
        const GameObject* o = rooms[size_t(room)]->shown();
        return o ? o->name : "";
    }

    UIDecoController* screen = nullptr;
    ManagerDecorRoom* manager = nullptr;
    std::array<ItemDecoOnRoom*, 5> rooms{};
};

// Catalogue entries are built with their own model and colour, the names in kDecoModels with plain
// white, and an unknown name must give null.
TEST_F(DecoRoomTest, EveryCatalogueItemHasItsModel) {
    for (const ItemRoom& room : DataManager::instance->DataDeco.listItemDeco)
        for (const ItemDeco& item : room.listDeco)
            EXPECT_NE(DecoModels::Build(item.model, item.color), nullptr) << item.name;
    for (const char* model : kDecoModels) EXPECT_NE(DecoModels::Build(model, 0xFFFFFF), nullptr) << model;
    EXPECT_EQ(DecoModels::Build("hammock", 0xFFFFFF), nullptr);
}

// A fresh game shows empty rooms; a choice in one room changes only that room's anchor, and
// choosing the shown item again drops it in anew.
TEST_F(DecoRoomTest, AChoiceShowsInItsRoomOnly) {
    BuildRooms();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Shown(i), "") << i;

    PlayerPrefSave::SetDecoCurrent(1, 2);
    EventDispatcherExtension::PostEvent<EventID::OnChangeDeco>(nullptr, 1);
    EXPECT_EQ(Shown(1), "mirror");
    for (int i : {0, 2, 3, 4}) EXPECT_EQ(Shown(i), "") << i;
    GameObject* mirror = rooms[1]->shown();
    Step();
    // A frame of the fall has already run, so the height is compared within half a unit.
    EXPECT_NEAR(mirror->transform()->localPosition().y, AnimAppearDeco::kDropHeight, 0.5f) << "dropping in";
    RunFor(1.05f);
    EXPECT_NEAR(mirror->transform()->localPosition().y, 0.f, 1e-3f) << "landed";

    EventDispatcherExtension::PostEvent<EventID::OnChangeDeco>(nullptr, 1);
    EXPECT_EQ(rooms[1]->shown(), mirror) << "the pooled model again";
    Step();
    EXPECT_GT(mirror->transform()->localPosition().y, 10.f) << "its drop plays again";
    // The replay must not leave a second model standing: exactly one child of the anchor may be
    // active.
    int active = 0;
    for (int i = 0; i < rooms[1]->transform()->childCount(); ++i)
        active += rooms[1]->transform()->GetChild(i)->gameObject()->activeSelf();
    EXPECT_EQ(active, 1);
}

// Coming back to the rooms shows every saved choice at once, each dropping in, its effect due
// 0.8 s later.
TEST_F(DecoRoomTest, ReenteringShowsTheSavedChoices) {
    PlayerPrefSave::SetDecoCurrent(0, 0);
    PlayerPrefSave::SetDecoCurrent(4, 1);
    BuildRooms();
    EXPECT_EQ(Shown(0), "sofa");
    EXPECT_EQ(Shown(4), "bookshelf");
    EXPECT_EQ(Shown(2), "");
    auto* drop = rooms[4]->shown()->GetComponent<AnimAppearDeco>();
    ASSERT_NE(drop, nullptr);
    // The frame run by BuildRooms() counts too, so the two checks fall a little after 0.7 s and
    // 0.85 s, on either side of the 0.8 s delay.
    RunFor(0.7f);
    EXPECT_TRUE(drop->IsInvoking("showFX"));
    RunFor(0.15f);
    EXPECT_FALSE(drop->IsInvoking("showFX"));
}

// The list starts closed and OpenPopup() toggles it, so three calls give open, closed, open, with
// one of the two camera objects active each time.
TEST_F(DecoRoomTest, TheViewFollowsTheListsOpenState) {
    BuildRooms();
    for (bool open : {true, false, true}) {
        screen->OpenPopup();
        Step();
        EXPECT_EQ(screen->isOpening, open);
        EXPECT_EQ(manager->camOpen->activeSelf(), open);
        EXPECT_EQ(manager->camClose->activeSelf(), !open);
    }
}

}  // namespace
}  // namespace hm::test
