/*
 * Pins down the event bus: which parameter types an event accepts at compile time, and at run time
 * the order of calls, changes to the listener list during a post, and the lifetime of the single
 * bus object. Listener components write their name into one log owned by the fixture, so most
 * tests compare that log with an expected sequence. A listener's reaction runs inside its handler,
 * which is how tests add, remove or post in the middle of a post. The bus is made on the first
 * Instance call, so tests about its absence must not ask for it earlier.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/core/EventDispatcher.h"
#include "game/core/EventDispatcherExtension.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/WorldTest.h"

using namespace hm;
using hm::Observer::EventDispatcher;
using hm::Observer::EventDispatcherExtension;

namespace {

// Compile-time rules of the parameter table: exactly the event's type, never a converted number.
static_assert(Postable<EventID::OnChangeExp, float>);
static_assert(Postable<EventID::OnChangeExp, const float&>);
// A double or an int would convert to float silently in a plain call; here both are refused, so a
// caller must write 12.5f and not 12.5.
static_assert(!Postable<EventID::OnChangeExp, double>);
static_assert(!Postable<EventID::OnChangeExp, int>);
static_assert(!Postable<EventID::OnShowUITree, int>);
static_assert(!Postable<EventID::OnShowUIDeco, bool>);
static_assert(!Postable<EventID::OnChangeAnimPlayer, int>);
static_assert(!Postable<EventID::OnShowLoading, bool>);
static_assert(!Postable<EventID::OnShowLoading, MessageUIAction>);
static_assert(!Postable<EventID::OnChangeGold, std::nullptr_t>);
static_assert(Postable<EventID::OnShowUIOder, std::nullptr_t>);
// This event takes nullptr itself, and a typed object pointer does not match.
static_assert(!Postable<EventID::OnShowUIOder, GameObject*>);
static_assert(Postable<EventID::ViewCameraFollowName, const char*>);
static_assert(!Postable<EventID::ViewCameraFollowName, int>);
static_assert(PostableWithoutParam<EventID::OnChangeGold>);
static_assert(PostableWithoutParam<EventID::OnRewardGem>);
// An event that carries a parameter cannot be posted without one, so its handlers never run with a
// made-up value.
static_assert(!PostableWithoutParam<EventID::OnUpdateMission>);
static_assert(!PostableWithoutParam<EventID::OnChangeExp>);

// Sample signatures for the HandlerFits checks below. The bodies stay empty because only the
// member pointer types are looked at.
struct Handlers {
    void Gold() {}
    void Exp(float) {}
    void ExpByRef(const float&) {}
    void ExpAsDouble(double) {}
    void Mission(const MessageMission&) {}
};
static_assert(event_detail::HandlerFits<void, decltype(&Handlers::Gold)>());
static_assert(!event_detail::HandlerFits<void, decltype(&Handlers::Exp)>());
static_assert(event_detail::HandlerFits<float, decltype(&Handlers::Exp)>());
// Taking the parameter by value or by const reference both fit, as the type underneath is the
// same.
static_assert(event_detail::HandlerFits<float, decltype(&Handlers::ExpByRef)>());
static_assert(!event_detail::HandlerFits<float, decltype(&Handlers::ExpAsDouble)>());
// A handler cannot leave out the parameter: an event with a float needs a handler that takes it.
static_assert(!event_detail::HandlerFits<float, decltype(&Handlers::Gold)>());
static_assert(event_detail::HandlerFits<MessageMission, decltype(&Handlers::Mission)>());

// Writes its name into a shared log each time it hears OnChangeGold, then runs its reaction.
class Listener : public Component {
public:
    // Must be set before the first gold or gem event arrives, since those handlers use it
    // unchecked; Make does this.
    std::vector<std::string>* log = nullptr;
    std::string id;
    std::function<void()> reaction;
    std::vector<float> exps;
    std::vector<const MessageMission*> missions;

    void OnChangeGold() {
        // The name goes in before the reaction runs, so whatever a nested post logs comes after
        // it.
        log->push_back(id);
        // Calling an empty std::function throws, so a listener without a reaction has to be
        // skipped here.
        if (reaction) reaction();
    }
    void OnChangeGem() { log->push_back(id + ":gem"); }
    void OnChangeExp(float v) { exps.push_back(v); }
    // Keeps the address and not a copy, so a test can tell whether the very same object was
    // delivered. The pointer is good only as long as the posted message lives.
    void OnUpdateMission(const MessageMission& m) { missions.push_back(&m); }

    void Listen() { bus()->RegisterListener<EventID::OnChangeGold, &Listener::OnChangeGold>(this); }
    // Names the same event, method and target as Listen, because a registration is matched by all
    // three.
    void Unlisten() { bus()->RemoveListener<EventID::OnChangeGold, &Listener::OnChangeGold>(this); }
    static EventDispatcher* bus() { return EventDispatcher::Instance(); }
};

class EventDispatcherTest : public hm::test::WorldTest {
protected:
    // Gives each listener its own GameObject, so a test can destroy one without touching the
    // others.
    Listener* Make(const std::string& id) {
        auto* l = GameObject::Create(id)->AddComponent<Listener>();
        l->log = &log;
        l->id = id;
        return l;
    }
    void PostGold() { EventDispatcher::Instance()->PostEvent<EventID::OnChangeGold>(); }

    std::vector<std::string> log;
};

using Calls = std::vector<std::string>;

TEST_F(EventDispatcherTest, TwiceRegisteredRunsTwiceAndOneRemovalLeavesOne) {
    Listener* a = Make("A");
    a->Listen();
    a->Listen();
    PostGold();
    EXPECT_EQ(log, (Calls{"A", "A"}));
    log.clear();
    a->Unlisten();
    PostGold();
    EXPECT_EQ(log, (Calls{"A"}));
}

// The list is A, B, A before the removal. Dropping the last A leaves A, B; dropping the first
// would leave B, A and change the order of calls.
TEST_F(EventDispatcherTest, RemovalTakesTheLastOccurrence) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    a->Listen();
    b->Listen();
    a->Listen();
    a->Unlisten();
    PostGold();
    EXPECT_EQ(log, (Calls{"A", "B"}));
}

// Removing the last listener leaves an empty entry behind, and the next post erases it. HasKey can
// therefore be true with nobody listening. A later registration makes the entry anew.
TEST_F(EventDispatcherTest, EmptyEntryStaysUntilThePostThatDropsIt) {
    EventDispatcher* bus = EventDispatcher::Instance();
    Listener* a = Make("A");
    a->Listen();
    a->Unlisten();
    EXPECT_TRUE(bus->HasKey(EventID::OnChangeGold));
    PostGold();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(bus->HasKey(EventID::OnChangeGold));
    PostGold();
    EXPECT_FALSE(bus->HasKey(EventID::OnChangeGold));
    a->Listen();
    PostGold();
    EXPECT_EQ(log, (Calls{"A"}));
}

TEST_F(EventDispatcherTest, RemovingFromAnEventWithoutEntryAddsNone) {
    EventDispatcher* bus = EventDispatcher::Instance();
    Make("A")->Unlisten();
    EXPECT_FALSE(bus->HasKey(EventID::OnChangeGold));
    PostGold();
    EXPECT_FALSE(bus->HasKey(EventID::OnChangeGold));
}

TEST_F(EventDispatcherTest, ListenersOfOtherEventsAndOtherMethodsAreApart) {
    Listener* a = Make("A");
    a->Listen();
    EventDispatcher::Instance()->RegisterListener<EventID::OnChangeGem, &Listener::OnChangeGem>(a);
    // Same target, other method: not the registration being removed.
    EventDispatcher::Instance()->RemoveListener<EventID::OnChangeGold, &Listener::OnChangeGem>(a);
    PostGold();
    EventDispatcher::Instance()->PostEvent<EventID::OnChangeGem>();
    EXPECT_EQ(log, (Calls{"A", "A:gem"}));
}

// During a post of A, B, C, D the listener `remover` removes `removed`: every other listener of
// that post runs exactly once, the removed one runs only if it already had its turn.
struct RemovalCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // characters allowed there.
    const char* name;
    // Indexes into the four listeners, 0 for A up to 3 for D; both are the same when a listener
    // removes itself.
    int remover;
    int removed;
    Calls expected;
};

class RemovalDuringPost : public EventDispatcherTest, public ::testing::WithParamInterface<RemovalCase> {};

// Two posts per case: the first with the removal happening inside it, the second to show that
// exactly the removed listener is gone. With B removing C, the first logs A, B, D. With C removing
// A, the first still logs all four, so D must not be lost when the entries before it shrink.
TEST_P(RemovalDuringPost, NoListenerSkippedOrCalledTwice) {
    const RemovalCase& c = GetParam();
    std::vector<Listener*> ls = {Make("A"), Make("B"), Make("C"), Make("D")};
    for (Listener* l : ls) l->Listen();
    Listener* victim = ls[size_t(c.removed)];
    // Captures the pointer by value, so the reaction does not depend on the loop or the vector.
    ls[size_t(c.remover)]->reaction = [victim] { victim->Unlisten(); };
    PostGold();
    EXPECT_EQ(log, c.expected);
    log.clear();
    // Without this the second post would try the removal again.
    ls[size_t(c.remover)]->reaction = nullptr;
    PostGold();
    Calls after = {"A", "B", "C", "D"};
    std::erase(after, ls[size_t(c.removed)]->id);
    EXPECT_EQ(log, after);
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovalDuringPost,
                         ::testing::Values(RemovalCase{"ItselfFirst", 0, 0, {"A", "B", "C", "D"}},
                                           RemovalCase{"ItselfMiddle", 1, 1, {"A", "B", "C", "D"}},
                                           RemovalCase{"AnEarlierOne", 2, 0, {"A", "B", "C", "D"}},
                                           RemovalCase{"TheNextOne", 1, 2, {"A", "B", "D"}},
                                           RemovalCase{"TheLastOne", 0, 3, {"A", "B", "C"}},
                                           RemovalCase{
                                               "LastRemovesAnEarlierOne", 3, 1, {"A", "B", "C", "D"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// B joins while A is being called, yet is not reached in that post. This keeps a post finite even
// if its handlers go on registering.
TEST_F(EventDispatcherTest, ListenerAddedDuringAPostWaitsForTheNext) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    a->Listen();
    a->reaction = [b] { b->Listen(); };
    PostGold();
    EXPECT_EQ(log, (Calls{"A"}));
    log.clear();
    // Otherwise the second post would register B once more.
    a->reaction = nullptr;
    PostGold();
    EXPECT_EQ(log, (Calls{"A", "B"}));
}

// A post from inside a handler finishes before the outer one goes on. A logs and posts gem, giving
// B:gem; the nested gold post gives A, B; then the outer post reaches its own B.
TEST_F(EventDispatcherTest, NestedPostsRunAtOnce) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    a->Listen();
    b->Listen();
    EventDispatcher::Instance()->RegisterListener<EventID::OnChangeGem, &Listener::OnChangeGem>(b);
    int depth = 0;
    a->reaction = [&] {
        // Lets only the first call post again; without the guard A would recurse without end.
        if (depth++ == 0) {
            EventDispatcher::Instance()->PostEvent<EventID::OnChangeGem>();
            PostGold();  // the same event again, from inside its own post
        }
    };
    PostGold();
    EXPECT_EQ(log, (Calls{"A", "B:gem", "A", "B", "B"}));
}

// B removes C and posts again while the outer post is still under way. The nested post gives A, B
// and the outer one then finds C gone, so C is heard in neither. The count of 2 shows that the
// removed registration does not linger once both posts are over.
TEST_F(EventDispatcherTest, RemovalInsideANestedPostOfTheSameEvent) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    Listener* c = Make("C");
    for (Listener* l : {a, b, c}) l->Listen();
    int depth = 0;
    b->reaction = [&] {
        if (depth++ == 0) {
            c->Unlisten();
            PostGold();
        }
    };
    PostGold();
    EXPECT_EQ(log, (Calls{"A", "B", "A", "B"}));
    EXPECT_EQ(EventDispatcher::Instance()->ListenerCount(EventID::OnChangeGold), 2);
}

TEST_F(EventDispatcherTest, ParametersArriveAsPosted) {
    Listener* a = Make("A");
    EventDispatcher* bus = EventDispatcher::Instance();
    bus->RegisterListener<EventID::OnChangeExp, &Listener::OnChangeExp>(a);
    bus->RegisterListener<EventID::OnUpdateMission, &Listener::OnUpdateMission>(a);
    // 12.5 is exact in binary, so the plain comparison below needs no tolerance.
    EventDispatcherExtension::PostEvent<EventID::OnChangeExp>(a, 12.5f);
    const MessageMission mission{3, 1};
    EventDispatcherExtension::PostEvent<EventID::OnUpdateMission>(a, mission);
    EXPECT_EQ(a->exps, (std::vector<float>{12.5f}));
    ASSERT_EQ(a->missions.size(), 1u);
    EXPECT_EQ(a->missions[0], &mission);  // handed over, not copied
}

// A was registered first, so B being called also shows that a dead target does not stop the post.
TEST_F(EventDispatcherTest, ListenerDestroyedWithoutRemovingIsSkipped) {
    Listener* a = Make("A");
    Listener* b = Make("B");
    a->Listen();
    b->Listen();
    DestroyImmediate(a->gameObject());
    PostGold();
    EXPECT_EQ(log, (Calls{"B"}));
}

TEST_F(EventDispatcherTest, InstanceMakesExactlyOneBus) {
    EventDispatcher* first = EventDispatcher::Instance();
    EventDispatcher* second = EventDispatcher::Instance();
    // Lets the world run a step first, so a duplicate that appears or goes away late is counted
    // correctly.
    Step();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->gameObject()->name, "Singleton - EventDispatcher");
    // Counts over the roots of every loaded scene, because the bus need not sit in the scene the
    // test started with.
    int buses = 0;
    for (Scene* s : world->LoadedScenes())
        for (GameObject* root : s->GetRootGameObjects())
            buses += int(root->GetComponentsInChildren<EventDispatcher>(true).size());
    EXPECT_EQ(buses, 1);
    EXPECT_TRUE(EventDispatcher::HasInstance());
}

TEST_F(EventDispatcherTest, SecondBusDestroysItselfAndTheFirstKeepsItsListeners) {
    EventDispatcher* first = EventDispatcher::Instance();
    Make("A")->Listen();
    // A Ref turns false when its object is destroyed, whereas a plain pointer would dangle after
    // the step.
    Ref<GameObject> other = GameObject::Create("Placed bus");
    other->AddComponent<EventDispatcher>();
    Step();
    EXPECT_FALSE(other);
    EXPECT_EQ(EventDispatcher::Instance(), first);
    PostGold();
    EXPECT_EQ(log, (Calls{"A"}));
}

// An existing bus component is taken up as the instance, so Instance makes one only when there is
// none.
TEST_F(EventDispatcherTest, ABusPlacedFirstIsTheInstance) {
    GameObject* placed = GameObject::Create("Placed bus");
    EventDispatcher* bus = placed->AddComponent<EventDispatcher>();
    EXPECT_EQ(EventDispatcher::Instance(), bus);
}

// Registrations live in the bus object and die with it. Listeners that should survive such a
// change have to register again with the new bus.
TEST_F(EventDispatcherTest, DestroyedBusLeavesAFreshEmptyOne) {
    EventDispatcher* first = EventDispatcher::Instance();
    Make("A")->Listen();
    DestroyImmediate(first->gameObject());
    EXPECT_FALSE(EventDispatcher::HasInstance());
    EventDispatcher* fresh = EventDispatcher::Instance();
    EXPECT_FALSE(fresh->HasKey(EventID::OnChangeGold));
    PostGold();
    EXPECT_TRUE(log.empty());
}

// Instance would create a bus just to remove nothing from it, for example while objects are being
// torn down. The listener is made without touching the bus, so HasInstance is still false at the
// end.
TEST_F(EventDispatcherTest, RemovalThroughTheExtensionNeverMakesABus) {
    Listener* a = Make("A");
    EventDispatcherExtension::RemoveListener(
        a, EventCallback<EventID::OnChangeGold>::Bind<&Listener::OnChangeGold>(a));
    EXPECT_FALSE(EventDispatcher::HasInstance());
}

// Two events of different parameter types are filled, to show that clearing is not limited to one
// of them. The key is looked up after a post, which would by itself drop an empty entry.
TEST_F(EventDispatcherTest, ClearAllListenerEmptiesEveryEvent) {
    Listener* a = Make("A");
    a->Listen();
    EventDispatcher::Instance()->RegisterListener<EventID::OnChangeExp, &Listener::OnChangeExp>(a);
    EventDispatcher::Instance()->ClearAllListener();
    PostGold();
    EventDispatcher::Instance()->PostEvent<EventID::OnChangeExp>(1.f);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(a->exps.empty());
    EXPECT_FALSE(EventDispatcher::Instance()->HasKey(EventID::OnChangeGold));
}

TEST_F(EventDispatcherTest, PostingAllocatesNothing) {
    std::vector<Listener*> ls;
    for (int i = 0; i < 10; ++i) {
        ls.push_back(Make("L"));
        EventDispatcher::Instance()->RegisterListener<EventID::OnChangeExp, &Listener::OnChangeExp>(
            ls.back());
        // Room is made beforehand so that push_back in the handler does not allocate and spoil the
        // count.
        ls.back()->exps.reserve(4);
    }
    // Fetched before the scope opens, so that only the posts themselves are measured.
    EventDispatcher* bus = EventDispatcher::Instance();
    hm::test::AllocationScope scope;
    bus->PostEvent<EventID::OnChangeExp>(2.f);
    // This event and the next have no listeners here, which covers the path without an entry as
    // well.
    bus->PostEvent<EventID::OnShowUIOder>(nullptr);
    bus->PostEvent<EventID::OnChangeGold>();
    EXPECT_EQ(scope.count(), 0u);
    // Makes sure the post really reached the last listener, as a post that did nothing would also
    // allocate nothing.
    EXPECT_EQ(ls[9]->exps.size(), 1u);
}

}  // namespace
