#pragma once

#include "game/Autopilot.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}
class PlayerController1;

// The way out of a campaign sector. It floats on the play plane and wraps like everything else; a
// ship that coasts into its circle is pulled toward the middle, and after timeToWarp seconds of pull
// the warp happens: one ship back to the reserve and the galaxy map again.
//
//   Create()      a gate at a random place on the edge of the play area, from "Warpgate/Warpgate_prefab"
//   Initialize()  sizes the ring and makes the inward flow psFlow from it
//   status        OFF, ACTIVE (inside, flow on) or ATTRACT (coasting inside, pulling)
//   DoWarp()      ships + 1, the fuel bonus of a sector cleared on this visit, the gate gone, the map
//
// Thrusting inside the circle restarts the pull; leaving the circle restarts the warp count.
class Warpgate : public engine::Component {
public:
    enum class Status { OFF = 0, ACTIVE = 1, ATTRACT = 2 };

    static constexpr const char* s_TemplateName = "Warpgate/Warpgate_prefab";
    static constexpr float CircleRadius          = 5.0f;
    static constexpr float timeToWarp            = 2.0f;
    static constexpr float timeToStartAttract    = 0.5f;
    static constexpr float timeToMaxAttract      = 1.0f;
    static constexpr float BaseAttractiveForce   = 25.0f;
    static constexpr float DampingWhenAttracting = 5.0f;   // per second
    static constexpr float MinimumTimeStep       = 0.01f;  // shorter frames (and pause) leave the gate as it is

    engine::Ref<engine::ParticleSystem> psRing;  // the ring that marks the circle; set by the template
    engine::Ref<engine::ParticleSystem> psFlow;  // the inward flow, made from psRing
    float warpCountupTimer    = 0.0f;  // seconds in ATTRACT since the count last restarted
    float attractCountupTimer = 0.0f;  // seconds coasted inside since the last thrust there

    static Warpgate* Create();
    void Initialize();

    Status status() const { return _status; }
    void   Setstatus(Status status);

    void DoWarp();

    // The open gate, for the autopilot: coast in from well inside the circle.
    static bool FindWayOut(Autopilot::WayOut& way);
    static constexpr float AutopilotCoastRadius = CircleRadius - 1.5f;

    void Update() override;

private:
    void Attract(PlayerController1& ship, float dt);

    Status _status = Status::OFF;
};
