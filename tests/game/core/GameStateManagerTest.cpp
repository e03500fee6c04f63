/*
 * Checks that each state change updates the current and last state and tells the subscribers in
 * order, with both states as arguments. GameStateManager is all static, so its state and
 * subscriptions outlive a test and the fixture resets them. Two Recorders append to one shared
 * log, which makes the order between subscribers visible.
 */
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "game/core/GameStateManager.h"

using namespace hm;

namespace {

using Change = std::tuple<char, GameState, GameState>;

// Logs each call as its id, the new state and the state before, then runs an optional reaction
// inside the notification.
struct Recorder {
    char id;
    std::vector<Change>* log;
    std::function<void()> reaction;
    void OnStateChanged(GameState current, GameState last, hm::Object*) {
        log->emplace_back(id, current, last);
        if (reaction) reaction();
    }
    // Builds a new delegate at each call. Remove still finds the subscription, because delegates
    // bound to the same object and method compare equal.
    GameStateManager::StateDelegate Handler() {
        return GameStateManager::StateDelegate::Bind<&Recorder::OnStateChanged>(this);
    }
};

class GameStateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameStateManager::OnStateChanged.Clear();
        GameStateManager::ResetState();
    }
    // The delegates point at a and b, which die with the fixture, so none may stay subscribed
    // after the test.
    void TearDown() override { GameStateManager::OnStateChanged.Clear(); }

    std::vector<Change> log;
    Recorder a{'a', &log, {}};
    Recorder b{'b', &log, {}};
};

// b subscribes before a, so the expected order cannot come from sorting by id.
TEST_F(GameStateManagerTest, HandlersHearEveryChangeInSubscriptionOrder) {
    GameStateManager::OnStateChanged.Add(b.Handler());
    GameStateManager::OnStateChanged.Add(a.Handler());
    GameStateManager::LoadMain(nullptr);
    GameStateManager::SceneFarm(nullptr);
    EXPECT_EQ(log, (std::vector<Change>{{'b', GameState::LoadMain, GameState::None},
                                        {'a', GameState::LoadMain, GameState::None},
                                        {'b', GameState::SceneFarm, GameState::LoadMain},
                                        {'a', GameState::SceneFarm, GameState::LoadMain}}));
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::SceneFarm);
    EXPECT_EQ(GameStateManager::LastState(), GameState::LoadMain);
}

// The state is entered once before subscribing, so the log holds just the repeated entry, with
// current and last the same. Handlers that act on a real change must compare the two themselves.
TEST_F(GameStateManagerTest, EnteringTheSameStateNotifiesAgain) {
    GameStateManager::SceneFarm(nullptr);
    GameStateManager::OnStateChanged.Add(a.Handler());
    GameStateManager::SceneFarm(nullptr);
    EXPECT_EQ(log, (std::vector<Change>{{'a', GameState::SceneFarm, GameState::SceneFarm}}));
}

TEST_F(GameStateManagerTest, RoomAndBackAsSubscribersSeeIt) {
    GameStateManager::SceneFarm(nullptr);
    GameStateManager::OnStateChanged.Add(a.Handler());
    GameStateManager::SceneDecoRoom(nullptr);
    GameStateManager::SceneFarm(nullptr);
    EXPECT_EQ(log, (std::vector<Change>{{'a', GameState::SceneDecorRoom, GameState::SceneFarm},
                                        {'a', GameState::SceneFarm, GameState::SceneDecorRoom}}));
}

TEST_F(GameStateManagerTest, NoSubscriberIsSilentlySkipped) {
    GameStateManager::LoadMain(nullptr);
    EXPECT_EQ(GameStateManager::CurrentState(), GameState::LoadMain);
    EXPECT_EQ(GameStateManager::OnStateChanged.Count(), 0);
}

// The list a, b, a becomes a, b: the later a goes. After one more removal only b is left, and a
// further one has no effect.
TEST_F(GameStateManagerTest, UnsubscribeRemovesTheLastSubscriptionOnly) {
    GameStateManager::OnStateChanged.Add(a.Handler());
    GameStateManager::OnStateChanged.Add(b.Handler());
    GameStateManager::OnStateChanged.Add(a.Handler());
    GameStateManager::OnStateChanged.Remove(a.Handler());
    GameStateManager::LoadMain(nullptr);
    EXPECT_EQ(log, (std::vector<Change>{{'a', GameState::LoadMain, GameState::None},
                                        {'b', GameState::LoadMain, GameState::None}}));
    GameStateManager::OnStateChanged.Remove(a.Handler());
    GameStateManager::OnStateChanged.Remove(a.Handler());  // nothing left to remove
    EXPECT_EQ(GameStateManager::OnStateChanged.Count(), 1);
}

// Both recorders hear the first change although a has already removed b. This differs from the
// event bus, where a listener removed before its turn is skipped. The second change finds nobody,
// so the log stays at two.
TEST_F(GameStateManagerTest, UnsubscribingDuringANotificationDoesNotDisturbIt) {
    a.reaction = [this] {
        GameStateManager::OnStateChanged.Remove(a.Handler());
        GameStateManager::OnStateChanged.Remove(b.Handler());
    };
    GameStateManager::OnStateChanged.Add(a.Handler());
    GameStateManager::OnStateChanged.Add(b.Handler());
    GameStateManager::LoadMain(nullptr);
    EXPECT_EQ(log.size(), 2u);
    GameStateManager::SceneFarm(nullptr);
    EXPECT_EQ(log.size(), 2u);
}

}  // namespace
