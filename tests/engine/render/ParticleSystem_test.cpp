/*
 * Runs particle systems through simulated frames and checks how many particles live, where they
 * are and how they look. Most tests take a deliberately quiet system from the fixture, change a
 * few fields before the first frame, then advance time and read the particle list. Expected counts
 * follow from rate, lifetime and burst times, while Emit adds particles without waiting for a
 * frame. Emission and particle life are separate matters: a stopped system can still hold living
 * particles, and a playing one can be empty.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Asset.h"
#include "engine/time/Time.h"
#include "fixture/EngineFixture.h"

#include <glm/gtc/epsilon.hpp>

using engine::Object;
using engine::ParticleSystem;
using engine::SimulationSpace;

namespace {

// A system that stays put: particles live long and do not move unless a test says so.
class ParticleTest : public EngineTest {
protected:
    // The component is added first and configured afterwards, so tests rely on settings still
    // taking effect up to the first frame. The long duration keeps a looping cycle from restarting
    // unless a test shortens it.
    ParticleSystem* MakeSystem(float rate, float lifetime = 100.0f) {
        Object* o = engine::CreateObject("emitter");
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->rateOverTime = rate;
        ps->startLifetime = lifetime;
        ps->startSpeed = 0.0f;
        ps->duration = 100.0f;
        return ps;
    }
};

TEST_F(ParticleTest, RateOverTimeEmitsThatManyPerSecond) {
    const float rates[] = {10.0f, 60.0f, 250.0f};
    for (float rate : rates) {
        ParticleSystem* ps = MakeSystem(rate);
        RunSeconds(1.0f);
        // One particle of slack covers an emission that falls right at the end of the second.
        EXPECT_NEAR(ps->particleCount(), rate, 1.0f) << "rate " << rate;
        EXPECT_TRUE(ps->isPlaying());
        engine::Destroy(ps->GetObject());
        // Gives the destroyed system a frame to go before the next rate is tried.
        RunFrames(1);
    }
}

TEST_F(ParticleTest, BurstsFireOncePerCycleAndEmitAddsAtOnce) {
    ParticleSystem* ps = MakeSystem(0.0f);
    ps->duration = 1.0f;
    // Particles live 100 seconds here, so counts only add up. Time 0 gives 30, just before 0.5 it
    // is still 30, just after it 40, and passing 1.0 starts a new cycle with 30 more, making 70.
    ps->bursts = {{0.0f, 30}, {0.5f, 10}};
    RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 30);
    RunSeconds(0.45f);
    EXPECT_EQ(ps->particleCount(), 30);
    RunSeconds(0.1f);
    EXPECT_EQ(ps->particleCount(), 40);
    RunSeconds(0.5f);  // the loop comes round: time 0 fires again
    EXPECT_EQ(ps->particleCount(), 70);
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 75);
}

TEST_F(ParticleTest, StopKeepsLivingParticlesUntilTheirLifetimeEnds) {
    ParticleSystem* ps = MakeSystem(60.0f, 0.5f);
    RunSeconds(1.0f);
    EXPECT_NEAR(ps->particleCount(), 30, 1);  // rate x lifetime once steady
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    const int before = ps->particleCount();
    RunFrames(1);
    // One frame is far shorter than the half-second lifetime, so stopping must not wipe the
    // particles at once; the count may only fall from here.
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LE(ps->particleCount(), before);
    EXPECT_TRUE(ps->IsAlive());
    // Slightly longer than the lifetime, so even a particle born just before Stop has expired.
    RunSeconds(0.55f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, OneShotCycleEndsAndTheSystemStopsPlaying) {
    // The lifetime is shorter than the cycle on purpose. At about 0.4 s the burst has died but the
    // 0.5 s cycle still runs, so an empty system counts as playing; by about 0.6 s the cycle is
    // over.
    ParticleSystem* ps = MakeSystem(0.0f, 0.3f);
    ps->looping = false;
    ps->duration = 0.5f;
    ps->bursts = {{0.0f, 20}};
    RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 20);
    RunSeconds(0.4f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());  // the cycle is still running
    RunSeconds(0.2f);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    RunSeconds(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);  // no second burst
    // Play after a finished cycle starts again from time 0, so the burst at 0 fires once more.
    ps->Play();
    RunFrames(1);
    EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(ParticleTest, PlayOnAwakeOffWaitsForPlay) {
    ParticleSystem* ps = MakeSystem(60.0f);
    // Cleared after the component was added, so the flag has to be read no earlier than the first
    // frame.
    ps->playOnAwake = false;
    RunSeconds(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    RunSeconds(0.5f);
    EXPECT_NEAR(ps->particleCount(), 30, 1);
}

TEST_F(ParticleTest, ZeroTimeScaleFreezesParticles) {
    ParticleSystem* ps = MakeSystem(60.0f, 1.0f);
    ps->startSpeed = 2.0f;
    RunSeconds(0.5f);
    // A copy, not a reference, since the comparison below needs the state from before the freeze.
    const std::vector<engine::Particle> before = ps->particles();
    engine::Time::SetTimeScale(0.0f);
    // Twice the particles' lifetime: had they kept ageing, those in the snapshot would all be
    // gone.
    RunSeconds(2.0f);
    ASSERT_EQ(ps->particleCount(), static_cast<int>(before.size()));
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(ps->particles()[i].position, before[i].position);
        EXPECT_EQ(ps->particles()[i].age, before[i].age);
    }
}

TEST_F(ParticleTest, MaxParticlesCapsTheCountAndStorageStaysPut) {
    ParticleSystem* ps = MakeSystem(1000.0f, 0.2f);
    // Set before Emit, so the request for 80 is cut to 50 straight away.
    ps->maxParticles = 50;
    ps->Emit(80);
    EXPECT_EQ(ps->particleCount(), 50);
    // 1000 per second times 0.2 s of life would settle at 200, four times the cap, so the limit is
    // under constant pressure.
    RunSeconds(0.5f);  // the rate wants 200 alive
    EXPECT_LE(ps->particleCount(), 50);
    EXPECT_GT(ps->particleCount(), 0);
    // Once reserved, emitting and dying reuse the same storage.
    const engine::Particle* storage = ps->particles().data();
    RunSeconds(0.5f);
    // An unchanged address shows that the vector did not reallocate while particles were dying and
    // being replaced.
    EXPECT_EQ(ps->particles().data(), storage);
}

TEST_F(ParticleTest, WorldSpaceParticlesStayWhileLocalOnesFollowTheEmitter) {
    const SimulationSpace spaces[] = {SimulationSpace::World, SimulationSpace::Local};
    for (SimulationSpace space : spaces) {
        ParticleSystem* ps = MakeSystem(0.0f);
        ps->simulationSpace = space;
        ps->shape = engine::ParticleShape::Sphere;
        // Zero radius makes the particle start exactly at the emitter, so its expected position is
        // known.
        ps->radius = 0.0f;
        Object* emitter = ps->GetObject();
        emitter->transform().SetPosition({5, 0, 0});
        ps->Emit(1);
        // Moving the emitter after the particle exists is what separates the two spaces: a World
        // particle stays at (5, 0, 0), a Local one is carried to (5, 0, 10).
        emitter->transform().SetPosition({5, 0, 10});
        RunFrames(1);
        // Positions are stored in simulation space; converting them lets one comparison serve both
        // cases.
        const glm::vec3 world = glm::vec3(ps->simulationToWorld() * glm::vec4(ps->particles()[0].position, 1.0f));
        const glm::vec3 expected = space == SimulationSpace::World ? glm::vec3(5, 0, 0) : glm::vec3(5, 0, 10);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(world, expected, 1e-4f))) << "space " << static_cast<int>(space);
        engine::Destroy(emitter);
        RunFrames(1);
    }
}

TEST_F(ParticleTest, ParticlesMoveWithSpeedAndForceAndFadeOverLifetime) {
    ParticleSystem* ps = MakeSystem(0.0f, 2.0f);
    ps->shape = engine::ParticleShape::Cone;
    // With no opening angle and no radius the start point and direction are free of randomness, so
    // exact motion can be expected.
    ps->coneAngle = 0.0f;
    ps->radius = 0.0f;
    ps->startSpeed = 3.0f;
    ps->forceOverLifetime = {0, -1, 0};
    ps->startColor = glm::vec4(1, 0.5f, 0, 1);
    ps->colorOverLifetime.enabled = true;
    ps->sizeOverLifetime.enabled = true;
    ps->Emit(1);
    // Half of the 2 s lifetime. Speed 3 gives z = 3, and the force of -1 gives a y velocity of -1.
    RunSeconds(1.0f);
    ASSERT_EQ(ps->particleCount(), 1);
    const engine::Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.position.z, 3.0f, 1e-3f);  // a cone heads along the emitter's +z
    EXPECT_NEAR(p.velocity.y, -1.0f, 1e-3f);
    // Constant acceleration gives about -0.5. The bound is looser because the sum over frames
    // depends on the step size.
    EXPECT_LT(p.position.y, -0.4f);
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f);  // half its life: half faded
    EXPECT_NEAR(p.color.g, 0.5f, 1e-3f);
    EXPECT_NEAR(p.size, 0.5f, 0.02f);
}

// No frame runs in this test, so positions are those at birth and can be measured from the
// emitter's centre. Thickness 0 confines births to the surface or rim, while 1 allows the inside
// as well.
TEST_F(ParticleTest, StartRangesStayInsideAndShapesKeepTheirExtent) {
    ParticleSystem* ps = MakeSystem(0.0f);
    ps->startSize = {0.5f, 2.0f};
    ps->startLifetime = {1.0f, 3.0f};
    ps->startSpeed = 0.0f;
    struct Case { engine::ParticleShape shape; float thickness; };
    const Case cases[] = {{engine::ParticleShape::Sphere, 1.0f}, {engine::ParticleShape::Sphere, 0.0f},
                          {engine::ParticleShape::Circle, 1.0f}, {engine::ParticleShape::Circle, 0.0f}};
    for (const Case& c : cases) {
        // Without this, particles from the previous shape would stay in the list and be judged by
        // the new shape's rules.
        ps->Clear();
        ps->shape = c.shape;
        ps->radius = 2.0f;
        ps->radiusThickness = c.thickness;
        ps->Emit(200);
        // Starting values lie outside the 0.5 to 2.0 range on the opposite ends, so the first
        // particle replaces both.
        float minSize = 10, maxSize = 0;
        for (const engine::Particle& p : ps->particles()) {
            const float r = glm::length(p.position);
            EXPECT_LE(r, 2.0f + 1e-4f);
            if (c.thickness == 0.0f) {
                EXPECT_NEAR(r, 2.0f, 1e-3f);
            }
            if (c.shape == engine::ParticleShape::Circle) {
                EXPECT_EQ(p.position.z, 0.0f);
            }
            EXPECT_GE(p.lifetime, 1.0f);
            EXPECT_LE(p.lifetime, 3.0f);
            minSize = std::min(minSize, p.size);
            maxSize = std::max(maxSize, p.size);
        }
        EXPECT_GE(minSize, 0.5f);
        EXPECT_LE(maxSize, 2.0f);
        // The range is 1.5 wide, and 200 random sizes are all but certain to span more than 1.0 of
        // it.
        EXPECT_GT(maxSize - minSize, 1.0f);  // actually spread over the range
    }
}

TEST_F(ParticleTest, EachSystemOwnsAnAdditiveMaterial) {
    ParticleSystem* a = MakeSystem(0.0f);
    ParticleSystem* b = MakeSystem(0.0f);
    ASSERT_TRUE(a->material && b->material);
    EXPECT_NE(a->material, b->material);
    EXPECT_EQ(a->material->blend, engine::BlendMode::Additive);
    EXPECT_EQ(a->material->shader, "particle-additive");
    ASSERT_TRUE(a->material->mainTexture);
    EXPECT_EQ(a->material->mainTexture, b->material->mainTexture);  // the sprite itself is shared
    // Tinting one system must leave the other at its default tint, although both point to the same
    // sprite.
    a->material->tintColor = glm::vec4(1, 0, 0, 1);
    EXPECT_EQ(b->material->tintColor, glm::vec4(0.5f));
}

}  // namespace
