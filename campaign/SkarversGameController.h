#pragma once

#include "engine/context/Context.h"
#include "campaign/Galaxy.h"
#include "game/SceneNames.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

#include <memory>
#include <vector>

class GalaxySector;
class SectorController;

// The campaign's figures for the run summary: the run's (a slot of the current context).
struct CampaignTally {
    static CampaignTally& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<CampaignTally, Member>;

    int campaignsStarted = 0;
    int sectorsEntered = 0;
    int warps = 0;
    int shipsLost = 0;
    int sectorsCleared = 0;
    int wins = 0;
};

// Runs one campaign: owns the galaxy and the player's sector, outlives the scene changes between the
// galaxy map and the play scene, and starts and ends the play of each sector. Reached as STATE::RGC().
//
//   Create()             replaces any campaign with a new one: a 7 x 7 galaxy and a random start sector
//   DestroyThyself()     ends the campaign and its sector, if there is one
//   EnterSector(s)       a sector controller for s; the player is now at s
//   EnterGalaxyOverlay() ends the sector being played and opens the galaxy map
//
// The galaxy as a game (the numbers are CampaignRules'): a sector whose force was destroyed stays
// cleared, and destroying the last force wins the campaign: the victory bonus, then after the victory
// screen the campaign ends through the common game over. The shields go from sector to sector.
//
//   IsCleared(x, y), ForcesLeft()   the enemy sectors cleared, and those still to clear
//   ClearSector(s)                  the force of s destroyed: its points; the last one wins
//   CarriedShields()                what the next sector's ship starts with
//   TakeStarbaseShips()             the ships a starbase visit gives now (and counts them given)
//   FuelBonus()                     the points for the fuel left, on leaving a sector cleared on this visit
//   PilotsNextSector()              the autopilot's choice on the map
class SkarversGameController : public engine::Component {
public:
    static constexpr int   GalaxyAcross = 7;
    static constexpr int   GalaxyDown   = 7;
    static constexpr const char* s_ObjectName = "SkarversGameController.Create();";
    static constexpr const char* s_GalaxyOverlayScene = SceneNames::GalaxyOverlay;

    engine::Ref<SectorController> SC;  // the sector being played, if any

    static SkarversGameController* Create();
    static void DestroyThyself();

    void EnterSector(GalaxySector* sector);  // null (outside the galaxy) is ignored
    void EnterGalaxyOverlay();

    GalaxySector* GetSector(int x, int y) const;
    GalaxySector* GetCurrentSector() const;

    Galaxy* TheGalaxy() const { return galaxy_.get(); }
    void    SetTheGalaxy(std::unique_ptr<Galaxy> galaxy) { galaxy_ = std::move(galaxy); }
    // The player's position lives in STATE, where the rest of the game reads it.
    int  PlayerSectorX() const;
    int  PlayerSectorY() const;
    void SetPlayerSectorX(int x);
    void SetPlayerSectorY(int y);

    bool  IsCleared(int x, int y) const;
    int   ForcesLeft() const;
    void  ClearSector(GalaxySector* sector);
    bool  Won() const { return won_; }
    float CarriedShields() const { return carriedShields_; }
    int   TakeStarbaseShips();
    int   FuelBonus() const;
    int   GatesOpened() const { return gatesOpened_; }
    void  CountGateOpened() { gatesOpened_ += 1; }
    GalaxySector* PilotsNextSector() const;

    // Counts of this process, for run summaries.
    static constexpr CampaignTally::Field<&CampaignTally::campaignsStarted> campaignsStarted{};
    static constexpr CampaignTally::Field<&CampaignTally::sectorsEntered> sectorsEntered{};
    static constexpr CampaignTally::Field<&CampaignTally::warps> warps{};
    static constexpr CampaignTally::Field<&CampaignTally::shipsLost> shipsLost{};
    static constexpr CampaignTally::Field<&CampaignTally::sectorsCleared> sectorsCleared{};
    static constexpr CampaignTally::Field<&CampaignTally::wins> wins{};

    void OnCreate() override;
    void OnDestroy() override;


private:
    engine::Routine EndInVictory();

    std::unique_ptr<Galaxy> galaxy_;
    std::vector<char> cleared_;  // [y * across + x]
    float carriedShields_ = 0.0f;
    int   gatesOpened_ = 0;
    int   starbaseVisitsRewarded_ = 0;  // the visits that gave ships
    bool  won_ = false;
};
