/*
 * Checks the typed key-value store Bundle and the reordering of tabs by TabController. The Bundle
 * tests read values back through the getter for their type, then provoke the exceptions for
 * missing keys, wrong types and repeated keys. The tab test compares the order of the child
 * objects after each call.
 */
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/ui/Bundle.h"
#include "game/ui/TabController.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

TEST(BundleTest, ValuesComeBackAsTheyWereAdded) {
    int target = 7;
    // The string literal given here and the std::string added below are both read with
    // getValueStr.
    Bundle bundle("url", "https://example.org/wall?id=1");
    bundle.addKey("open", true);
    bundle.addKey("count", 3);
    bundle.addKey("ratio", 0.5f);
    bundle.addKey("name", std::string("gems"));
    bundle.addKey("target", &target);

    EXPECT_EQ(bundle.getValueStr("url"), "https://example.org/wall?id=1");
    EXPECT_TRUE(bundle.getValueBool("open"));
    EXPECT_EQ(bundle.getValueInt("count"), 3);
    EXPECT_FLOAT_EQ(bundle.getValueFloat("ratio"), 0.5f);
    EXPECT_EQ(bundle.getValueStr("name"), "gems");
    // The object getter returns a std::any, so the caller must cast to the exact type that was
    // stored, here int*.
    EXPECT_EQ(std::any_cast<int*>(bundle.getValueObject("target")), &target);
    EXPECT_TRUE(bundle.IsContainKey("count"));
    EXPECT_FALSE(bundle.IsContainKey("Count"));
    EXPECT_FALSE(Bundle().IsContainKey("url"));
}

// Getters do not convert: an int is not readable as a float, nor is the double 0.5.
TEST(BundleTest, StrictLookupsThrow) {
    Bundle bundle("count", 3);
    bundle.addKey("ratio", 0.5);  // a double, not a float
    EXPECT_THROW(bundle.getValueInt("missing"), std::out_of_range);
    EXPECT_THROW(bundle.getValueObject("missing"), std::out_of_range);
    EXPECT_THROW(bundle.getValueFloat("count"), std::bad_any_cast);
    EXPECT_THROW(bundle.getValueBool("count"), std::bad_any_cast);
    EXPECT_THROW(bundle.getValueStr("count"), std::bad_any_cast);
    EXPECT_THROW(bundle.getValueFloat("ratio"), std::bad_any_cast);
    EXPECT_THROW(bundle.addKey("count", 4), std::invalid_argument);
    EXPECT_EQ(bundle.getValueInt("count"), 3) << "a refused add keeps the first value";
}

class TabControllerTest : public test::WorldTest {};

TEST_F(TabControllerTest, TheChosenTabMovesToTheFrontPosition) {
    GameObject* tabs = GameObject::Create("Tabs");
    std::vector<GameObject*> pages;
    for (const char* name : {"Back", "A", "B", "C"})
        pages.push_back(GameObject::Create(name, tabs->transform()));
    auto* controller = tabs->AddComponent<TabController>();
    controller->tabCount = 3;
    // Lists the children from first to last, each name followed by a space.
    auto order = [&] {
        std::string names;
        for (int i = 0; i < tabs->transform()->childCount(); ++i)
            names += tabs->transform()->GetChild(i)->gameObject()->name + " ";
        return names;
    };
    // With tabCount 3 the chosen tab goes to index 3 and those after it move down one: Back A B C
    // becomes Back B C A. Back keeps index 0.
    controller->SetTabFront(pages[1]);
    EXPECT_EQ(order(), "Back B C A ");
    controller->SetTabFront(pages[2]);
    EXPECT_EQ(order(), "Back C A B ");
    // A null tab leaves the order as it was.
    controller->SetTabFront(nullptr);
    EXPECT_EQ(order(), "Back C A B ");
}

}  // namespace
}  // namespace hm
