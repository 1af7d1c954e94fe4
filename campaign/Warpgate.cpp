/*
 * Builds the gate object, decides on every long enough frame whether the player's ship is inside
 * the circle, and carries out the warp. Create ends in Initialize, which needs psRing in place to
 * make the flow emitter. After that Update drives everything: it picks a status from the ship's
 * distance, lets Attract raise it to ATTRACT and change the ship's velocity, and then advances the
 * warp count from the resulting status. Both timers live on the gate, so their progress carries
 * over from frame to frame.
 */
#include "campaign/Warpgate.h"

#include "campaign/SkarversGameController.h"
#include "game/PlaneOfActionManager.h"
#include "game/PlayerController1.h"
#include "game/STATE.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace {

const char* const kBareName = "Warpgate_prefab";
const char* const kFlowName = "psFlow";
const glm::vec4 kFlowColor{0.0f, 1.0f, 1.0f, 1.0f};
constexpr float kFlowSpeed = -2.0f;                  // inward
const glm::vec3 kFlowForce{0.0f, 0.0f, -2.0f};       // along the emitter's depth axis

// A second emitter beside the first with the same settings and placement.
engine::ParticleSystem* CopyEmitter(const engine::ParticleSystem& from) {
    const engine::Object* source = from.GetObject();
    engine::Object* copy = engine::CreateObject(kFlowName);
    // The parent is set first because the local position, rotation and scale copied below are
    // relative to it.
    copy->SetParent(source->parent(), false);
    copy->transform().SetLocalPosition(source->transform().localPosition());
    copy->transform().SetLocalRotation(source->transform().localRotation());
    copy->transform().SetLocalScale(source->transform().localScale());
    auto* ps = copy->AddComponent<engine::ParticleSystem>();
    ps->duration = from.duration;
    ps->looping = from.looping;
    ps->playOnAwake = from.playOnAwake;
    ps->maxParticles = from.maxParticles;
    ps->simulationSpace = from.simulationSpace;
    ps->startLifetime = from.startLifetime;
    ps->startSpeed = from.startSpeed;
    ps->startSize = from.startSize;
    ps->startColor = from.startColor;
    ps->emissionEnabled = from.emissionEnabled;
    ps->rateOverTime = from.rateOverTime;
    ps->bursts = from.bursts;
    ps->shape = from.shape;
    ps->radius = from.radius;
    ps->radiusThickness = from.radiusThickness;
    ps->coneAngle = from.coneAngle;
    ps->forceOverLifetime = from.forceOverLifetime;
    ps->colorOverLifetime = from.colorOverLifetime;
    ps->sizeOverLifetime = from.sizeOverLifetime;
    ps->material = from.material;
    return ps;
}

// The ship clears its commanded inputs once it has flown them, and the gate is made after the ship,
// so the ship's own record of this frame's thrust is what tells whether the player is thrusting.
bool IsThrusting(const PlayerController1& ship) { return STATE::IsCommandingThrust() || ship.thrustCommanded; }

}  // namespace

Warpgate* Warpgate::Create() {
    const glm::vec3 at = PlaneOfActionManager::GenerateRandomEdgePosition(STATE::ExtraPercentageForLargeWrap);
    const auto prefab = engine::Resources::Load<engine::Prefab>(s_TemplateName);
    engine::Object* object = prefab ? prefab->Instantiate() : nullptr;
    // psRing is null on this bare object, so Initialize makes no flow and the pull and warp run
    // without any emitter.
    if (!object) object = engine::CreateObject(kBareName);  // a gate without its look still works
    object->transform().SetPosition(at);
    object->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    Warpgate* gate = object->GetComponent<Warpgate>();
    // A component that came with the prefab is kept, since it holds the psRing reference; a fresh
    // one is added only where there is none.
    if (!gate) gate = object->AddComponent<Warpgate>();
    gate->Initialize();
    return gate;
}

void Warpgate::Initialize() {
    if (engine::ParticleSystem* ring = psRing.Get()) {
        ring->radius = CircleRadius;
        // A second call resizes the ring again but adds no second flow emitter.
        if (!psFlow) {
            engine::ParticleSystem* flow = CopyEmitter(*ring);
            flow->startColor = kFlowColor;
            flow->startSpeed = kFlowSpeed;
            flow->forceOverLifetime = kFlowForce;
            psFlow = flow;
        }
    }
    // Applies the present status to the new flow, which has just copied the ring's own emission
    // setting; a gate that is OFF starts with its flow off.
    Setstatus(_status);
}

void Warpgate::Setstatus(Status status) {
    _status = status;
    // The flow emits in ACTIVE only, so it stops once the pull begins as well as when the ship is
    // gone.
    if (engine::ParticleSystem* flow = psFlow.Get()) flow->emissionEnabled = status == Status::ACTIVE;
}

// The ship award and the warp tally do not depend on a controller; the fuel bonus and the galaxy
// overlay do. The bonus is read before the overlay is entered, and a bonus of zero or less adds no
// score.
void Warpgate::DoWarp() {
    STATE::AwardWarpShip();
    SkarversGameController::warps += 1;
    engine::Destroy(GetObject());
    if (SkarversGameController* rgc = STATE::RGC().Get()) {
        if (const int fuelPoints = rgc->FuelBonus(); fuelPoints > 0) STATE::AddScore(fuelPoints);
        rgc->EnterGalaxyOverlay();
    }
}

bool Warpgate::FindWayOut(Autopilot::WayOut& way) {
    const Warpgate* gate = engine::FindComponent<Warpgate>();
    // A gate already marked destroyed does not count as a way out. On false, `way` is left
    // untouched.
    if (!gate || gate->GetObject()->IsDestroyed()) return false;
    way.position = gate->transform().position();
    way.radius = AutopilotCoastRadius;
    return true;
}

void Warpgate::Update() {
    const float dt = engine::Time::DeltaTime();
    if (dt < MinimumTimeStep) return;

    PlayerController1* ship = STATE::pc1().Get();
    // A missing or inactive ship is handled like one outside the circle: the status goes to OFF,
    // and the count is cleared further down.
    if (!ship || !ship->GetObject()->activeInHierarchy()) {
        Setstatus(Status::OFF);
    } else if (STATE::FlatDistance(transform().position(), ship->transform().position()) < CircleRadius) {
        // The status drops back to ACTIVE on each of these frames, and Attract has to raise it
        // again. Thrusting therefore ends ATTRACT in the same frame.
        Setstatus(Status::ACTIVE);
        Attract(*ship, dt);
    } else {
        Setstatus(Status::OFF);
        warpCountupTimer = 0.0f;
    }

    if (_status == Status::ATTRACT) {
        warpCountupTimer += dt;
        // Both limits matter after a thrust, which clears the coasting time but not the warp
        // count. With 1.9 s counted before the thrust, the pull resumes after 0.5 s of coasting
        // and the count reaches 2.0 about 0.1 s later, but the warp still waits until the coasting
        // time exceeds 1.0 s.
        if (warpCountupTimer >= timeToWarp && attractCountupTimer > timeToMaxAttract) {
            DoWarp();
            // The object has just been destroyed, so it must not go on to the wrap below.
            return;
        }
    } else if (_status == Status::OFF) {
        warpCountupTimer = 0.0f;
    }

    PlaneOfActionManager::TrapezoidalWrapAround(GetObject(), false, STATE::ExtraPercentageForLargeWrap);
}

void Warpgate::Attract(PlayerController1& ship, float dt) {
    if (IsThrusting(ship)) {
        attractCountupTimer = 0.0f;
        return;
    }
    attractCountupTimer += dt;
    // Up to this limit the ship coasts freely and the status stays ACTIVE.
    if (attractCountupTimer <= timeToStartAttract) return;

    Setstatus(Status::ATTRACT);
    // The pull fades in over one second: 0.9 s of coasting gives a strength of 0.4, and from 1.5 s
    // on it stays at 1.
    const float strength = std::min(attractCountupTimer - timeToStartAttract, 1.0f);
    const glm::vec3 gate = transform().position();
    const glm::vec3 at = ship.transform().position();
    glm::vec3& v = ship.velocity;
    // The offset is not normalised, so the pull grows with distance: 4 units away at full strength
    // it adds 100 units per second of speed each second. Only x and z are pulled, which keeps the
    // force in the play plane.
    v.x += (gate.x - at.x) * BaseAttractiveForce * strength * dt;
    v.z += (gate.z - at.z) * BaseAttractiveForce * strength * dt;
    // Damping comes after the pull and so acts on the updated velocity; a 0.02 s step removes a
    // tenth of it. This lets the ship settle near the middle instead of swinging through it.
    v -= v * DampingWhenAttracting * dt;
}
