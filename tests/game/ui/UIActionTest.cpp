/*
 * Checks the panel of action buttons by posting MessageUIAction records as events, then reading
 * which buttons are active, what they display and what a click runs. A record with isShowOne set
 * replaces the buttons already there, one without it joins them, and one with isShow false clears
 * them all. A click hides the panel but leaves its buttons active, so panel visibility and button
 * state are asserted separately throughout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/prefabs/ui/ActionPanelPrefab.h"
#include "game/ui/BaseUI.h"
#include "game/ui/UIAction.h"
#include "tests/game/ui/UiTestWorld.h"

namespace hm {
namespace {

using Observer::EventDispatcherExtension;
using A = AllActionPlayer;

class UIActionTest : public test::UiTestWorld {
protected:
    // The base class goes first because the panel is built in the world it sets up.
    void SetUp() override {
        UiTestWorld::SetUp();
        panel = Build(&ActionPanelPrefab::Build)->GetComponent<UIAction>();
        Step();
    }
    static MessageUIAction Record(A action, bool one, std::function<void()> call = {}, std::string icon = "",
                                  int idProduct = 0, int count = 0) {
        return MessageUIAction{.isShow = true,
                               .isShowOne = one,
                               .actionPlayer = action,
                               .action = std::move(call),
                               .icon = std::move(icon),
                               .idProduct = idProduct,
                               .count = count};
    }
    // The record takes effect before this returns: tests read the panel straight after posting,
    // with no frame in between.
    void Post(const MessageUIAction& m) {
        EventDispatcherExtension::PostEvent<EventID::OnShowUIAction>(nullptr, m);
    }
    void PostHide() { Post(MessageUIAction{}); }  // isShow false

    Button* ButtonAt(int index) const { return panel->listBtnAction[size_t(index)].Get(); }
    // Reads each button's own flag, so a hidden panel doesn't change the result, and lists indexes
    // in ascending order whatever order the records came in.
    std::vector<int> ActiveButtons() const {
        std::vector<int> out;
        for (int i = 0; i < UIAction::kButtonCount; ++i)
            if (ButtonAt(i)->gameObject()->activeSelf()) out.push_back(i);
        return out;
    }
    bool Shown() const { return panel->popup->IsShown(); }
    Image* IconOf(int index) const {
        return ButtonAt(index)->transform()->GetChild(0)->GetComponent<Image>();
    }
    Text* TextOf(int index, int child) const {
        return ButtonAt(index)->transform()->GetChild(child)->GetComponent<Text>();
    }

    UIAction* panel = nullptr;
};

TEST_F(UIActionTest, StartsHiddenWithNoButton) {
    ASSERT_EQ(panel->listBtnAction.size(), 11u);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(ActiveButtons().empty());
}

TEST_F(UIActionTest, EachActionConfiguresItsButtonByTheTable) {
    struct Case {
        A action;
        int index;
        // True where the panel is already hidden when the action runs.
        bool hideFirst;
        bool setsIcon;
        // Child 0 is the icon, which leaves 0 free to mean no text.
        int textChild;  // 0: none
        std::string text;
    };
    const Case cases[] = {
        {A::Seed, 0, false, true, 0, ""},
        {A::Water, 1, false, false, 2, "7"},
        {A::Harvest, 2, false, false, 0, ""},
        {A::HarvestAds, 7, false, false, 0, ""},
        {A::AnimalEat, 3, true, true, 1, "10/7"},
        {A::AnimalHarvest, 4, false, true, 0, ""},
        {A::ReduceTimeAnimalGem, 5, false, true, 2, "7"},
        {A::ReduceTimeAnimalAds, 8, false, true, 0, ""},
        {A::HarvestTree, 6, false, false, 0, ""},
        {A::ReduceTimeFruitGem, 9, true, false, 2, "7"},
        {A::ReduceTimeFruitAds, 10, false, false, 0, ""},
    };
    // Ten held of product 4 against the record's count of 7 give AnimalEat its "10/7"; the other
    // labels show the count alone.
    PlayerPrefSave::ChangeTotalProduct(4, 10);
    const Sprite corn = Sprite::Icon(char32_t(0x1F33D));
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.action));
        const Sprite before = IconOf(c.index)->sprite;
        int runs = 0;
        bool shownDuringAction = false;
        Post(Record(
            c.action, true, [&] { ++runs, shownDuringAction = Shown(); }, "1F33D", 4, 7));
        EXPECT_TRUE(Shown());
        EXPECT_EQ(ActiveButtons(), std::vector<int>{c.index});
        EXPECT_EQ(IconOf(c.index)->sprite, c.setsIcon ? corn : before);
        if (c.textChild) {
            EXPECT_EQ(TextOf(c.index, c.textChild)->text, c.text);
        }
        // One listener for the action and one for the hide.
        EXPECT_EQ(ButtonAt(c.index)->onClick.listenerCount(), 2u);

        ButtonAt(c.index)->Click();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(shownDuringAction, !c.hideFirst) << "the order of the action and the hide";
        EXPECT_FALSE(Shown());
        EXPECT_EQ(ActiveButtons(), std::vector<int>{c.index})
            << "the button stays active in the hidden panel";
    }
}

TEST_F(UIActionTest, TheSeedIconTakesItsNativeSize) {
    Post(Record(A::Seed, true, {}, "1F33E"));
    const glm::vec2 native = Sprite::Icon(char32_t(0x1F33E)).NativeSize();
    EXPECT_EQ(IconOf(0)->rectTransform()->size(), native);
}

TEST_F(UIActionTest, AddedRecordsShowSideBySideUntilOneReplacesThem) {
    Post(Record(A::Water, false, {}, "", 0, 3));
    Post(Record(A::HarvestAds, false));
    EXPECT_EQ(ActiveButtons(), (std::vector<int>{1, 7}));
    // The buttons' positions are compared only after a frame, so that the layout has placed them.
    Step();
    EXPECT_LT(CenterOf(ButtonAt(1)).x, CenterOf(ButtonAt(7)).x);
    EXPECT_GT(std::abs(CenterOf(ButtonAt(1)).x - CenterOf(ButtonAt(7)).x),
              ActionPanelPrefab::kButtonSize * canvas->scaleFactor())
        << "apart, not overlapping";
    Post(Record(A::Harvest, true));
    EXPECT_EQ(ActiveButtons(), std::vector<int>{2});
    EXPECT_TRUE(Shown());
}

TEST_F(UIActionTest, AHideRecordClearsEverythingEvenWhenHidden) {
    Post(Record(A::Water, false));
    Post(Record(A::HarvestAds, false));
    // The click leaves buttons 1 and 7 active, so the hide record below has something to clear in
    // a panel that is already hidden.
    ButtonAt(1)->Click();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(ActiveButtons().size(), 2u);
    PostHide();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(ActiveButtons().empty());
}

TEST_F(UIActionTest, StaleButtonsComeBackNextToAnAddedRecord) {
    Post(Record(A::Harvest, true));
    ButtonAt(2)->Click();
    // An added record clears nothing, so button 2 from the finished harvest reappears beside
    // button 0.
    Post(Record(A::Seed, false, {}, "1F33E"));
    EXPECT_TRUE(Shown());
    EXPECT_EQ(ActiveButtons(), (std::vector<int>{0, 2}));
}

TEST_F(UIActionTest, ReconfiguringDropsTheOldAction) {
    std::vector<std::string> ran;
    Post(Record(A::Harvest, true, [&] { ran.push_back("old"); }));
    // Configuring button 2 again replaces its action; if actions piled up, one tap would run both.
    Post(Record(A::Harvest, true, [&] { ran.push_back("new"); }));
    Step();
    Tap(ButtonAt(2));
    EXPECT_EQ(ran, std::vector<std::string>{"new"});
    EXPECT_FALSE(Shown());
}

TEST_F(UIActionTest, ARecordPostedByTheActionStaysOnlyWhenTheHideComesFirst) {
    // Feeding hides first: the speed-up pair the pen offers next stays on screen.
    Post(Record(
        A::AnimalEat, true,
        [&] {
            // Posted from inside the click, once the panel is hidden. The first record drops
            // button 3 and shows 5 alone, the second adds 8.
            Post(Record(A::ReduceTimeAnimalGem, true, {}, "1F95A", 0, 2));
            Post(Record(A::ReduceTimeAnimalAds, false, {}, "1F95A"));
        },
        "1F33D", 4, 3));
    ButtonAt(3)->Click();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(ActiveButtons(), (std::vector<int>{5, 8}));

    // Sowing runs its action first: the Water record it posts is shown and then hidden again.
    Post(Record(
        A::Seed, true, [&] { Post(Record(A::Water, true, {}, "", 0, 4)); }, "1F33E"));
    ButtonAt(0)->Click();
    // The hide that follows the action covers the Water record too, leaving button 1 active in a
    // hidden panel.
    EXPECT_FALSE(Shown());
    EXPECT_EQ(ActiveButtons(), std::vector<int>{1});
}

TEST_F(UIActionTest, NoneShowsAnEmptyPanel) {
    Post(Record(A::Harvest, true));
    Post(Record(A::None, true));
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(ActiveButtons().empty());
    // A value outside the table's actions is treated like None: the panel shows, with no button.
    Post(Record(A(42), false));
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(ActiveButtons().empty());
}

TEST_F(UIActionTest, AButtonWithoutAnActionOnlyHides) {
    Post(Record(A::Harvest, true));
    // The record carries an empty std::function, and calling one throws, so the click has to skip
    // it.
    ButtonAt(2)->Click();
    EXPECT_FALSE(Shown());
}

TEST_F(UIActionTest, AnUnreadableIconIsReportedAndThePictureKept) {
    std::vector<std::string> lines;
    Log::Sink previous = Log::SetSink([&](LogLevel, const std::string& m) { lines.push_back(m); });
    const Sprite before = IconOf(4)->sprite;
    // "egg" is not a hexadecimal code point like the "1F95A" used above, so it yields no icon.
    Post(Record(A::AnimalHarvest, true, {}, "egg"));
    // The sink writes to a local vector, so the previous one goes back before the assertions: a
    // failed ASSERT_EQ leaves the function at once.
    Log::SetSink(previous);
    EXPECT_EQ(IconOf(4)->sprite, before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"egg\""), std::string::npos) << lines[0];
    EXPECT_TRUE(Shown());
}

}  // namespace
}  // namespace hm
