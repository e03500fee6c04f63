/*
 * Follows one notice line through its drift from posFrom to posTo and its fade, and checks what a
 * second notice does during and after that. ShowNoti starts the motion, isShowNoti stays true
 * while it runs, and the tests sample position and colour between timed runs.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/prefabs/ui/NoticePrefab.h"
#include "game/presentation/NotiManager.h"
#include "tests/game/ui/UiTestWorld.h"

namespace hm {
namespace {

class NotiManagerTest : public test::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        noti = Build(&NoticePrefab::Build)->GetComponent<NotiManager>();
        line = noti->txtDes.Get();
        Step();
        from = noti->posFrom->position();
        to = noti->posTo->position();
    }
    float Y() const { return line->transform()->position().y; }
    void ExpectAtStart() const {
        const glm::vec3 at = line->transform()->position();
        EXPECT_NEAR(at.x, from.x, 1e-3f);
        EXPECT_NEAR(at.y, from.y, 1e-3f);
    }

    NotiManager* noti = nullptr;
    Text* line = nullptr;
    glm::vec3 from{0.f}, to{0.f};
};

// The samples fall at 0.9 s, before the fade; at 1.2 s, in the middle of it; and at 1.55 s, when
// drift and fade are both over.
TEST_F(NotiManagerTest, ANoticeDriftsUpAndFades) {
    ASSERT_EQ(NotiManager::instance.Get(), noti);
    ASSERT_GT(to.y, from.y);
    noti->ShowNoti("Not enough gems!");
    EXPECT_EQ(line->text, "Not enough gems!");
    EXPECT_TRUE(noti->isShowNoti);
    ExpectAtStart();
    EXPECT_EQ(line->color, glm::vec4(1.f));

    RunFor(0.9f);
    EXPECT_GT(Y(), from.y);
    EXPECT_LT(Y(), to.y);
    EXPECT_FLOAT_EQ(line->color.a, 1.f) << "the fade waits 1 s";
    RunFor(0.3f);
    EXPECT_LT(line->color.a, 1.f);
    EXPECT_GT(line->color.a, 0.f);
    EXPECT_LT(line->outlineColor.a, 1.f) << "the rim fades with the letters";
    RunFor(0.35f);
    EXPECT_FALSE(noti->isShowNoti);
    EXPECT_NEAR(Y(), to.y, 1e-3f);
    EXPECT_FLOAT_EQ(line->color.a, 0.f);
    EXPECT_FLOAT_EQ(line->outlineColor.a, 0.f);
    EXPECT_FLOAT_EQ(line->shadowColor.a, 0.f);

    // The next notice starts over, opaque, from the start point.
    noti->ShowNoti("Not enough products!");
    ExpectAtStart();
    EXPECT_FLOAT_EQ(line->color.a, 1.f);
    EXPECT_FLOAT_EQ(line->outlineColor.a, 1.f);
}

TEST_F(NotiManagerTest, ANoticeDuringADriftOnlyReplacesTheText) {
    noti->ShowNoti("first");
    RunFor(0.7f);
    const float yBefore = Y();
    noti->ShowNoti("second");
    EXPECT_EQ(line->text, "second");
    EXPECT_FLOAT_EQ(Y(), yBefore) << "the drift is not restarted";
    Step();
    EXPECT_GT(Y(), yBefore);
    // Together with the 0.7 s and the single Step, this passes 1.55 s since the first notice but
    // only about 0.87 s since the second, so a restarted drift would still be running.
    RunFor(0.85f);
    EXPECT_FALSE(noti->isShowNoti) << "the first notice's drift ends on time";
    EXPECT_FLOAT_EQ(line->color.a, 0.f) << "and so does its fade";
    EXPECT_EQ(line->text, "second");
}

}  // namespace
}  // namespace hm
