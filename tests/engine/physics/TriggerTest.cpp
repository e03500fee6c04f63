/*
 * Checks when trigger callbacks are delivered, to whom and in what order. TriggerLog components on
 * zones and occupants append each callback to one shared log, so a test can count entries and
 * compare their order across objects. The usual pattern is to build a scene, step until the
 * overlaps are established, empty the log with Take, make one change and read what that change
 * alone produced. Later tests change or destroy objects while callbacks are being delivered.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Time.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

// Shared by all TriggerLog components, so the order of entries is the order of delivery across
// objects. It outlives a single test and has to be cleared before each one.
std::vector<std::string> gLog;

// Records "<self> <Enter|Stay|Exit> <other object>[ <other tag>]" for every trigger callback.
class TriggerLog : public Component {
public:
    void OnTriggerEnter(Collider& other) override { Record("Enter", other); }
    void OnTriggerStay(Collider& other) override { Record("Stay", other); }
    void OnTriggerExit(Collider& other) override { Record("Exit", other); }

    // Optional hook that lets a test act from inside a callback. It may be left empty.
    std::function<void(const char*, Collider&)> react;

private:
    void Record(const char* kind, Collider& other) {
        // An overlap seen by a zone reads like "field Enter farmer", and the farmer's own side of
        // it like "farmer Enter field". The entry is written before react runs, so callbacks
        // caused by the reaction appear after the one that caused them.
        gLog.push_back(name() + " " + kind + " " + other.name());
        // Kept as the last action: a reaction may deactivate this very object, and nothing here
        // touches the component afterwards.
        if (react) react(kind, other);
    }
};

// Walks at a constant velocity through the character controller, with a little gravity.
class Walker : public Component {
public:
    glm::vec3 velocity{0.f};
    void Update() override {
        // The downward part is a constant 2 units/s and does not accumulate, unlike real gravity;
        // it just keeps the controller pressed to the ground.
        GetComponent<CharacterController>()->Move((velocity + glm::vec3(0, -2.f, 0)) * Time::deltaTime());
    }
};

class TriggerTest : public test::WorldTest {
protected:
    void SetUp() override { gLog.clear(); }

    GameObject* Zone(const std::string& name, const glm::vec3& center, const glm::vec3& size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(center);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        go->AddComponent<TriggerLog>();
        return go;
    }
    // Has a TriggerLog but nothing that moves it, so it stays where it is placed until a test adds
    // a Walker or sets its position.
    GameObject* Farmer(const glm::vec3& at) {
        GameObject* go = GameObject::Create("farmer");
        go->tag = "MainPlayer";
        go->transform()->SetPosition(at);
        go->AddComponent<CharacterController>();
        go->AddComponent<TriggerLog>();
        return go;
    }
    // Returns the entries so far and empties the log, so the next call sees just what happened in
    // between. Calling it without using the result discards the setup's events.
    std::vector<std::string> Take() {
        auto out = gLog;
        gLog.clear();
        return out;
    }
    static int Count(const std::vector<std::string>& log, const std::string& entry) {
        return int(std::count(log.begin(), log.end(), entry));
    }
    // Position of the first match, or -1 if there is none. Check for -1 before comparing two
    // positions, as -1 sorts before everything.
    static int IndexOf(const std::vector<std::string>& log, const std::string& entry) {
        auto it = std::find(log.begin(), log.end(), entry);
        return it == log.end() ? -1 : int(it - log.begin());
    }
};

TEST_F(TriggerTest, WalkingThroughAZoneEntersStaysEachStepThenExits) {
    Zone("field", {5, 1, 0}, {2, 2, 2});
    GameObject* farmer = Farmer({0, 0, 0});
    farmer->AddComponent<Walker>()->velocity = {3, 0, 0};
    std::string seenTag;
    GameObject::Find("field")->GetComponent<TriggerLog>()->react = [&](const char* kind, Collider& other) {
        // Turned into a std::string because == on two char pointers would compare addresses, not
        // text.
        if (std::string(kind) == "Enter") seenTag = other.tag();
    };
    RunFor(4.f);
    const auto log = Take();

    // Keeps the entries whose receiver is the zone. The prefix test leaves out lines such as
    // "farmer Enter field", where the zone is the other party.
    std::vector<std::string> zoneSide;
    for (const auto& e : log)
        if (e.rfind("field ", 0) == 0) zoneSide.push_back(e);
    ASSERT_FALSE(zoneSide.empty());
    EXPECT_EQ(zoneSide.front(), "field Enter farmer");
    EXPECT_EQ(zoneSide.back(), "field Exit farmer");
    EXPECT_EQ(Count(zoneSide, "field Enter farmer"), 1);
    EXPECT_EQ(Count(zoneSide, "field Exit farmer"), 1);
    // The capsule (1 wide) overlaps the 2-wide zone over 3 units: one second at 3 units/s, 50 steps.
    EXPECT_NEAR(Count(zoneSide, "field Stay farmer"), 50, 3);
    EXPECT_EQ(seenTag, "MainPlayer");

    // The farmer's own components hear the same story.
    EXPECT_EQ(Count(log, "farmer Enter field"), 1);
    EXPECT_EQ(Count(log, "farmer Exit field"), 1);
    EXPECT_EQ(Count(log, "farmer Stay field"), Count(zoneSide, "field Stay farmer"));
}

TEST_F(TriggerTest, StandingStillStaysOnEveryFixedStep) {
    Zone("pen", {0, 1, 0}, {4, 2, 4});
    Farmer({0, 0, 0});
    // Three frames last 0.05 s, which spans at least two fixed steps of 0.02 s, so the enter is
    // delivered and thrown away before counting starts.
    Step(3);
    Take();
    RunFor(1.f);  // 60 frames, 50 fixed steps
    const auto log = Take();
    // 50 rather than 60 shows that Stay follows the fixed step and not the frame.
    EXPECT_EQ(Count(log, "pen Stay farmer"), 50);
    EXPECT_EQ(Count(log, "pen Enter farmer"), 0);
}

TEST_F(TriggerTest, LeavingOneZoneIsReportedBeforeEnteringTheNext) {
    Zone("a", {0, 1, 0}, {2, 2, 2});
    Zone("b", {10, 1, 0}, {2, 2, 2});
    GameObject* farmer = Farmer({0, 0, 0});
    Step(3);
    Take();
    // The jump takes the farmer straight from one zone into the other, so the exit and the enter
    // are found together.
    farmer->transform()->SetPosition({10, 0, 0});
    Step(3);
    const auto log = Take();
    const int exitA = IndexOf(log, "a Exit farmer");
    const int enterB = IndexOf(log, "b Enter farmer");
    // Without these two checks a missing exit would be -1 and would pass the comparison below.
    ASSERT_GE(exitA, 0);
    ASSERT_GE(enterB, 0);
    EXPECT_LT(exitA, enterB);
}

TEST_F(TriggerTest, DisablingAnOccupiedZoneExitsAtOnce) {
    GameObject* zone = Zone("field", {0, 1, 0}, {4, 2, 4});
    Farmer({0, 0, 0});
    Step(3);
    Take();
    // Only the collider is switched off. The zone's TriggerLog stays enabled and can still record
    // the exit.
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    // Delivered from the disabling call itself, before any further step.
    const auto now = Take();
    EXPECT_EQ(Count(now, "field Exit farmer"), 1);
    EXPECT_EQ(Count(now, "farmer Exit field"), 1);
    Step(10);
    EXPECT_TRUE(Take().empty());

    // Since the pair was dropped on disabling, the same farmer in the same place counts as a fresh
    // enter.
    zone->GetComponent<BoxCollider>()->SetEnabled(true);
    Step(3);
    EXPECT_EQ(Count(Take(), "field Enter farmer"), 1);
}

TEST_F(TriggerTest, DeactivatingTheOccupantExitsAndReactivatingEntersAgain) {
    Zone("field", {0, 1, 0}, {4, 2, 4});
    GameObject* farmer = Farmer({0, 0, 0});
    Step(3);
    Take();
    farmer->SetActive(false);
    EXPECT_EQ(Count(Take(), "field Exit farmer"), 1);
    Step(5);
    // The exit came from SetActive itself; further steps must not repeat it or send a Stay for an
    // inactive object.
    EXPECT_TRUE(Take().empty());
    farmer->SetActive(true);
    Step(3);
    EXPECT_EQ(Count(Take(), "field Enter farmer"), 1);
}

TEST_F(TriggerTest, DeactivatingAParentExitsTheZonesOfItsChildren) {
    GameObject* field = Zone("field", {0, 1, 0}, {6, 2, 6});
    GameObject* cell = GameObject::Create("cell", field->transform());
    // Puts the cell in the middle of the field, so the farmer stands in both triggers at once.
    cell->transform()->SetLocalPosition({0, 0, 0});
    auto* box = cell->AddComponent<BoxCollider>();
    box->isTrigger = true;
    cell->AddComponent<TriggerLog>();
    Farmer({0, 0, 0});
    Step(3);
    Take();
    // The cell is not touched directly; it goes inactive through its parent. Both exits are read
    // from the farmer's side, which remains active, and before any further step.
    field->SetActive(false);
    const auto log = Take();
    EXPECT_EQ(Count(log, "farmer Exit field"), 1);
    EXPECT_EQ(Count(log, "farmer Exit cell"), 1);
}

TEST_F(TriggerTest, DestroyingAnObjectExitsOnceAndNothingFollows) {
    GameObject* zone = Zone("field", {0, 1, 0}, {4, 2, 4});
    Farmer({0, 0, 0});
    Step(3);
    Take();
    Destroy(zone);
    Step(5);
    auto log = Take();
    EXPECT_EQ(Count(log, "farmer Exit field"), 1);
    // IndexOf gives the first match, so being equal to the last index means that the log ends with
    // this exit. Stays recorded before it are allowed.
    EXPECT_EQ(IndexOf(log, "farmer Exit field"), int(log.size()) - 1) << "no stay after the exit";

    GameObject* other = Zone("other", {0, 1, 0}, {4, 2, 4});
    Step(3);
    Take();
    // Here the exit must be delivered before the call returns, as Take follows with no step
    // between.
    DestroyImmediate(other);
    EXPECT_EQ(Count(Take(), "farmer Exit other"), 1);
    Step(3);
    EXPECT_TRUE(Take().empty());
}

TEST_F(TriggerTest, AChildColliderReportsToItsOwnObject) {
    // The farmer's tool: a trigger on a child, in front of the farmer, touching a cell trigger.
    GameObject* farmer = Farmer({0, 0, 0});
    GameObject* tool = GameObject::Create("tool", farmer->transform());
    tool->tag = "MainPlayer";
    tool->transform()->SetLocalPosition({0, 0.2f, 2});
    auto* sphere = tool->AddComponent<SphereCollider>();
    sphere->radius = 0.4f;
    sphere->isTrigger = true;
    tool->AddComponent<TriggerLog>();
    // The cell covers y = 0 to 0.2 and z = 1.5 to 2.5. The tool's sphere, centred at (0, 0.2, 2),
    // reaches into it, while the farmer's capsule ends at z = 0.5. An entry for the farmer would
    // therefore mean that the child's callback had been passed up to the parent.
    Zone("cell", {0, 0.1f, 2}, {1, 0.2f, 1});
    Step(3);
    const auto log = Take();
    EXPECT_EQ(Count(log, "cell Enter tool"), 1);
    EXPECT_EQ(Count(log, "tool Enter cell"), 1);
    EXPECT_EQ(Count(log, "farmer Enter cell"), 0) << "the farmer's capsule does not reach the cell";
    EXPECT_EQ(Count(log, "farmer Enter tool"), 0) << "a child's collider is not an overlap of its parent";
}

TEST_F(TriggerTest, SolidsAndCollidersOfOneObjectReportNothing) {
    GameObject* crate = GameObject::Create("crate");
    crate->AddComponent<BoxCollider>()->size = {2, 2, 2};
    crate->AddComponent<TriggerLog>();
    // The crate now has a solid box and a trigger sphere at the same spot. They belong to one
    // object and must not report each other.
    auto* inner = crate->AddComponent<SphereCollider>();
    inner->isTrigger = true;
    GameObject* rock = GameObject::Create("rock");
    rock->transform()->SetPosition({0.5f, 0, 0});
    rock->AddComponent<SphereCollider>();
    rock->AddComponent<TriggerLog>();
    Step(3);
    const auto log = Take();
    // Three pairs overlap here: box and inner sphere, box and rock, inner sphere and rock. Just
    // the last has a trigger and two different owners.
    EXPECT_EQ(Count(log, "crate Enter crate"), 0);
    EXPECT_EQ(Count(log, "rock Enter crate"), 1) << "the crate's trigger touches the rock";
    // The four kinds of entry must make up the whole log, so an exit or any other unexpected
    // callback fails the test as well.
    EXPECT_EQ(int(log.size()), Count(log, "rock Enter crate") + Count(log, "crate Enter rock") +
                                   Count(log, "rock Stay crate") + Count(log, "crate Stay rock"));
}

TEST_F(TriggerTest, CallbacksMayDisableAndDestroyOtherZones) {
    GameObject* a = Zone("a", {0, 1, 0}, {4, 2, 4});
    GameObject* b = Zone("b", {0, 1, 0}, {4, 2, 4});
    GameObject* c = Zone("c", {0, 1, 0}, {4, 2, 4});
    Farmer({0, 0, 0});
    bool once = false;
    a->GetComponent<TriggerLog>()->react = [&](const char* kind, Collider&) {
        if (once || std::string(kind) != "Enter") return;
        // Set before the calls below, because they raise exits of their own and may lead back into
        // a callback. It also keeps c from being destroyed a second time through a pointer that is
        // no longer valid.
        once = true;
        b->GetComponent<BoxCollider>()->SetEnabled(false);
        DestroyImmediate(c);
        // The zone deactivates itself from inside its own callback, so delivery has to cope with
        // the receiver going inactive midway.
        a->SetActive(false);
    };
    Step(5);
    const auto log = Take();
    // Whatever was entered is left exactly once; nothing is heard after a zone is gone.
    for (const std::string zone : {"a", "b", "c"}) {
        // Whether b and c were entered before a reacted depends on the order of delivery, so the
        // test does not fix a number; it asks that exits match enters, even if both are 0.
        const int enters = Count(log, "farmer Enter " + zone);
        EXPECT_EQ(Count(log, "farmer Exit " + zone), enters) << zone;
        EXPECT_EQ(Count(log, "farmer Stay " + zone), 0) << zone;
    }
    // Pairs left behind by a zone that went away during delivery would show up here.
    EXPECT_EQ(World::Current().GetSystem<PhysicsWorld>()->overlapCount(), 0);
}

}  // namespace
}  // namespace hm
