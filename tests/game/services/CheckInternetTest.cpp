/*
 * Checks that a watchdog covers the screen and stops game time when the network goes, and undoes
 * both when it returns. The test flips one flag that the installed reachability object reads, then
 * steps frames until the overlay's scale changes. A button beneath the overlay shows whether
 * touches get through.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Device.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/prefabs/ui/NoConnectionPrefab.h"
#include "game/services/CheckInternet.h"
#include "tests/game/ui/UiTestWorld.h"

using namespace hm;

namespace {

class SwitchedNetwork : public Reachability {
public:
    // Holds a pointer to the fixture's flag, so a test switches the network without installing a
    // new object. The flag must outlive this object.
    explicit SwitchedNetwork(bool* online) : online_(online) {}
    bool IsReachable() override { return *online_; }

private:
    bool* online_;
};

class CheckInternetTest : public hm::test::UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        Device::SetReachability(std::make_unique<SwitchedNetwork>(&online));
        button = UiFactory::CreateButton("Beneath", canvas->transform(), {0.5f, 0.5f}, {400.f, 400.f}, "Sow",
                                         {1.f, 0.8f, 0.2f, 1.f}, {0.f, 0.f});
        button->onClick.AddListener([this] { ++presses; });
        watchdog = NoConnectionPrefab::Build();
    }
    void TearDown() override {
        // Reachability and the time scale are static state that outlives the world, so both are
        // put back for the next test, even one that failed while paused.
        Device::SetReachability(nullptr);
        Time::SetTimeScale(1.f);
        UiTestWorld::TearDown();
    }
    bool Shown() const { return watchdog->transform()->localScale() == glm::vec3(1.f); }
    // Frames until the overlay shows (or hides), at most two seconds' worth.
    int FramesUntil(bool shown) {
        for (int frame = 1; frame <= 120; ++frame) {
            Step();
            if (Shown() == shown) return frame;
        }
        return -1;
    }

    bool online = true;
    Button* button = nullptr;
    int presses = 0;
    CheckInternet* watchdog = nullptr;
};

TEST_F(CheckInternetTest, LosingTheNetworkPausesTheGameWithinASecondAndItsReturnResumesIt) {
    EXPECT_FALSE(Shown()) << "hidden before the first check";
    // Longer than the 61 frames allowed for a check further down, so the overlay has had its
    // chance to appear.
    Step(70);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Time::timeScale(), 1.f);

    online = false;
    const int lost = FramesUntil(true);
    ASSERT_GT(lost, 0);
    // With 120 frames to two seconds, one second is 60 frames, and one more is allowed for the
    // edge.
    EXPECT_LE(lost, 61);
    EXPECT_EQ(Time::timeScale(), 0.f);
    const float before = Time::time();
    Step(30);
    EXPECT_EQ(Time::time(), before) << "no game time passes while offline";
    Tap(button);
    EXPECT_EQ(presses, 0) << "the overlay takes the touches";

    online = true;
    // The time scale is still 0 here, so the watchdog has to notice the return without any game
    // time passing.
    const int back = FramesUntil(false);
    ASSERT_GT(back, 0);
    EXPECT_LE(back, 61);
    EXPECT_EQ(Time::timeScale(), 1.f);
    Tap(button);
    EXPECT_EQ(presses, 1);
}

}  // namespace
