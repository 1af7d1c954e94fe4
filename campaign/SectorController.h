#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

#include <vector>

class GalaxySector;

// The sector being played. It lives under the campaign controller's object, so it survives the load
// of the play scene, and opens the way out, a warp gate, WarpgateDelay seconds of game time after it
// starts. Only one may exist at a time: a second is a programming error (std::logic_error).
//
// Once the play scene is up the sector greets the ship: the shields it brought from the last sector
// (a new ship's own after a loss), a starbase's repairs, or the enemy force it has to destroy. An enemy
// sector sends its saucers in (CampaignRules) and keeps its gate shut until the force is gone.
class SectorController : public engine::Component {
public:
    static constexpr float WarpgateDelay = 10.0f;
    static constexpr const char* s_ObjectName = "SectorController.Create();";

    GalaxySector* sector = nullptr;  // owned by the campaign's galaxy

    static SectorController* Create(GalaxySector* sector);
    void DestroyThyself();  // its timer stops with it

    // The force still to destroy here: saucers not yet shot, 0 in a sector without one (or cleared).
    int  ForceLeft() const;
    int  ForceSize() const { return forceTotal_; }  // saucers the force began with
    bool HasArrived() const { return arrived_; }
    bool ClearedThisVisit() const { return clearedHere_; }

    void Start() override;
    void Update() override;

private:
    engine::Routine OpenWarpgateLater();
    void Arrive();
    void SendSaucers(float dt);
    int  SaucersShot() const;

    bool  arrived_ = false;
    bool  clearedHere_ = false;
    int   forceTotal_ = 0;
    int   shotAtArrival_ = 0;
    float sinceSaucer_ = 0.0f;
    std::vector<engine::ObjectRef> saucers_;
};
