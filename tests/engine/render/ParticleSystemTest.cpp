/*
 * Checks when a particle system emits, how its particles move, age and die, and how play, stop and
 * activation change its state. Make builds a quiet system that emits nothing by itself, and each
 * test adds only the rate, burst or manual emission it needs before stepping the world. Counts
 * follow from time at 60 steps a second and a lifetime of one second. Particles are read and
 * written as copies through GetParticles and SetParticles.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

class ParticleSystemTest : public test::WorldTest {
protected:
    // Each call makes a new object and points ps at it, while systems made earlier stay in the
    // world. The settings are written after AddComponent but before the first step, and the fixed
    // seed makes random shapes repeatable.
    ParticleSystem* Make(bool playOnAwake = true) {
        GameObject* go = GameObject::Create("Fx");
        ps = go->AddComponent<ParticleSystem>();
        ps->randomSeed = 1234;
        ps->main.playOnAwake = playOnAwake;
        ps->main.startLifetime = 1.f;
        ps->main.startSpeed = 2.f;
        ps->emission.rateOverTime = 0.f;
        return ps;
    }
    ParticleSystem* ps = nullptr;
};

TEST_F(ParticleSystemTest, SimulatesWithNoRendererPresent) {
    ASSERT_EQ(Renderer::Current(), nullptr);
    Make();
    ps->emission.rateOverTime = 30.f;
    RunFor(0.5f);
    EXPECT_TRUE(ps->isPlaying());
    // 30 a second for half a second is 15, and the margin of one covers a particle due right at
    // the last frame.
    EXPECT_NEAR(ps->particleCount(), 15, 1);
}

TEST_F(ParticleSystemTest, BurstsEmitTheirCountAtTheirTime) {
    Make();
    ps->main.duration = 2.f;
    ps->main.looping = false;
    // The second burst emits 5 particles twice, 0.25 s apart, so at 0.5 s and 0.75 s. The run ends
    // at 0.77 s, before anything reaches its lifetime of one second, so the counts only add up:
    // 12, 17, 22.
    ps->emission.bursts = {{0.f, 12}, {0.5f, 5, 2, 0.25f}};
    Step();
    EXPECT_EQ(ps->particleCount(), 12);
    Step(28);  // 0.48 s
    EXPECT_EQ(ps->particleCount(), 12);
    Step(2);  // 0.52 s
    EXPECT_EQ(ps->particleCount(), 17);
    Step(15);  // 0.77 s: the second cycle of the repeating burst
    EXPECT_EQ(ps->particleCount(), 22);
}

TEST_F(ParticleSystemTest, BurstsRepeatEveryLoop) {
    Make();
    ps->main.duration = 0.5f;
    // A lifetime longer than the whole run keeps all four bursts alive: 4 * 3 = 12.
    ps->main.startLifetime = 5.f;
    ps->emission.bursts = {{0.f, 3}};
    RunFor(1.6f);  // loops at 0, 0.5, 1.0 and 1.5
    EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    Make();
    ps->main.maxParticles = 20;
    ps->Emit(50);
    EXPECT_EQ(ps->particleCount(), 20);
    std::vector<Particle> many(30);
    // The cap also holds for particles written from outside: 20 of the 30 are kept.
    ps->SetParticles(many.data(), 30);
    EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(ParticleSystemTest, ReadWriteRoundTripAndDeathByLifetime) {
    Make(false);
    ps->Emit(4);
    // A buffer of maxParticles entries can hold whatever the system has alive.
    std::vector<Particle> buf(ps->main.maxParticles);
    int n = ps->GetParticles(buf.data(), int(buf.size()));
    ASSERT_EQ(n, 4);
    // The return value is the number copied, limited by the size the caller gives, not the number
    // alive.
    EXPECT_EQ(ps->GetParticles(buf.data(), 2), 2);

    buf[0].position = {5.f, 6.f, 7.f};
    buf[0].velocity = glm::vec3(0.f);
    buf[1].remainingLifetime = 0.f;  // killed by the caller
    ps->SetParticles(buf.data(), n);
    Particle check[4];
    // A particle with no lifetime left still counts right after SetParticles. It is removed by the
    // next step, which leaves 3.
    ASSERT_EQ(ps->GetParticles(check, 4), 4);
    EXPECT_EQ(check[0].position, glm::vec3(5.f, 6.f, 7.f));

    Step();
    Particle after[4];
    ASSERT_EQ(ps->GetParticles(after, 4), 3);
    EXPECT_EQ(after[0].position, glm::vec3(5.f, 6.f, 7.f));  // order kept, still at rest
    RunFor(1.1f);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesMoveWithSpeedAndGravity) {
    Make(false);
    ps->shape.enabled = false;  // straight along +Z
    ps->main.gravityModifier = 1.f;
    ps->Emit(1);
    RunFor(0.5f);
    Particle p;
    ASSERT_EQ(ps->GetParticles(&p, 1), 1);
    // At speed 2 for 0.5 s the particle travels 1 along Z.
    EXPECT_NEAR(p.position.z, 1.f, 0.02f);
    // The exact fall is 0.5 * 9.81 * 0.5 * 0.5 = 1.23. Adding gravity once a frame can differ from
    // that by about 0.04, hence the wider margin.
    EXPECT_NEAR(p.position.y, -0.5f * 9.81f * 0.25f, 0.06f);
    EXPECT_NEAR(p.remainingLifetime, 0.5f, 0.02f);
}

TEST_F(ParticleSystemTest, LocalParticlesMoveWithTheEmitterWorldOnesDoNot) {
    for (auto space : {ParticleSystem::SimulationSpace::Local, ParticleSystem::SimulationSpace::World}) {
        Make(false);
        ps->main.simulationSpace = space;
        // With no speed of its own, a particle can change its world position only through the
        // emitter.
        ps->main.startSpeed = 0.f;
        ps->shape.enabled = false;
        ps->Emit(1);
        ps->transform()->SetPosition({10.f, 0.f, 0.f});
        Step();
        Particle p;
        ASSERT_EQ(ps->GetParticles(&p, 1), 1);
        // Stored positions are in simulation space, so they need this matrix before they can be
        // compared. The local particle stays at 0 in its own space and lands at 10 in the world,
        // while the other stays at 0.
        glm::vec3 world = glm::vec3(ps->SimulationToWorld() * glm::vec4(p.position, 1.f));
        float expected = space == ParticleSystem::SimulationSpace::Local ? 10.f : 0.f;
        EXPECT_NEAR(world.x, expected, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, StopKeepsLiveParticlesUnlessCleared) {
    Make();
    ps->emission.rateOverTime = 60.f;
    RunFor(0.5f);
    int live = ps->particleCount();
    ASSERT_GT(live, 20);
    ps->Stop();
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->isEmitting());
    Step();
    EXPECT_EQ(ps->particleCount(), live);  // none new; none old enough to die yet
    // The youngest particle was emitted before the stop, so another second outlasts the lifetime
    // of them all.
    RunFor(1.f);
    EXPECT_EQ(ps->particleCount(), 0);

    ps->Play();
    RunFor(0.2f);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop(true);
    // Clearing takes effect inside Stop, with no step needed.
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, AOneShotStopsAfterItsLastParticle) {
    Make();
    ps->main.looping = false;
    ps->main.duration = 0.2f;
    ps->emission.bursts = {{0.f, 5}};
    RunFor(0.5f);
    EXPECT_TRUE(ps->isPlaying());  // finished emitting, particles still alive
    EXPECT_FALSE(ps->isEmitting());
    // The run is now 1.1 s long, past the lifetime of the particles born at the start. Only then
    // does the system count as stopped.
    RunFor(0.6f);
    EXPECT_TRUE(ps->isStopped());
    ps->Play();
    Step();
    // Play starts again from time zero, so the burst at 0 fires once more.
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticleSystemTest, SwitchingOffClearsAndSwitchingOnReplays) {
    Make();
    ps->emission.bursts = {{0.f, 8}};
    Step();
    ASSERT_EQ(ps->particleCount(), 8);
    ps->gameObject()->SetActive(false);
    // The particles are gone as soon as the object is off. Switching it on again restarts the
    // system because playOnAwake is set.
    EXPECT_EQ(ps->particleCount(), 0);
    ps->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(ps->particleCount(), 8);
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheLifetimeModules) {
    Make(false);
    ps->main.startSize = 2.f;
    ps->sizeOverLifetime = {true, 1.f, 0.f};
    ps->colorOverLifetime = {true, glm::vec4(1.f), glm::vec4(1.f, 1.f, 1.f, 0.f)};
    ps->Emit(1);
    RunFor(0.25f);
    Particle p;
    ASSERT_EQ(ps->GetParticles(&p, 1), 1);
    // After a quarter of its life the size factor is 0.75 on the way from 1 to 0, and 2 * 0.75 =
    // 1.5. The alpha falls in the same way.
    EXPECT_NEAR(ps->CurrentSize(p), 1.5f, 0.05f);
    EXPECT_NEAR(ps->CurrentColor(p).a, 0.75f, 0.03f);
}

TEST_F(ParticleSystemTest, ASeedGivesTheSameBurstTwice) {
    auto positions = [&] {
        Make(false);
        ps->shape.type = ParticleSystem::ShapeModule::Type::Sphere;
        ps->Emit(5);
        std::vector<Particle> out(5);
        ps->GetParticles(out.data(), 5);
        return out;
    };
    auto a = positions(), b = positions();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a[size_t(i)].position, b[size_t(i)].position);
    // The particles within one burst must differ, or a generator that returns a constant would
    // pass the comparison above.
    EXPECT_NE(a[0].position, a[1].position);
}

TEST_F(ParticleSystemTest, ATimeScaleOfZeroFreezesParticles) {
    Make();
    ps->emission.rateOverTime = 30.f;
    RunFor(0.3f);
    int n = ps->particleCount();
    // The time scale is global, so it is set back to 1 before the check and cannot freeze later
    // tests. At normal speed the half second would have added about 15 particles.
    Time::SetTimeScale(0.f);
    RunFor(0.5f);
    Time::SetTimeScale(1.f);
    EXPECT_EQ(ps->particleCount(), n);
}

}  // namespace
}  // namespace hm
