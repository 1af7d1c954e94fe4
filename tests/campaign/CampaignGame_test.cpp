#include "CampaignFixture.h"

#include "campaign/CampaignRules.h"
#include "game/AlienTypeZunnSaucerController.h"
#include "game/InteractionManager.h"

namespace {

// The galaxy as a game, in a bare play world with the ship in.
class CampaignGameTest : public CampaignTest {
protected:
    SkarversGameController* Campaign() {
        BuildBareWorld();
        KeepWaveGoingFromAfar();
        BringInShip();
        return SkarversGameController::Create();
    }
    // From the map into another sector: a fresh play world, its ship set up with no shields, as the
    // play scene does; the sector applies what it gives over that.
    void Travel(SkarversGameController& rgc, GalaxySector* to) {
        rgc.EnterGalaxyOverlay();
        RunFrames(1);
        rgc.EnterSector(to);
        STATE::Shields = 0.0f;
        BuildBareWorld();
        KeepWaveGoingFromAfar();
        BringInShip();
    }
    static std::vector<AlienTypeZunnSaucerController*> Saucers() {
        std::vector<AlienTypeZunnSaucerController*> found;
        for (AlienTypeZunnSaucerController* s : engine::FindComponents<AlienTypeZunnSaucerController>())
            if (!s->GetObject()->IsDestroyed()) found.push_back(s);
        return found;
    }
    // Shoots every saucer as soon as it is in, for `seconds` of game time.
    void ShootSaucersFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            for (AlienTypeZunnSaucerController* s : Saucers()) s->YouWereShot();
            STATE::Shields = STATE::MaxShields;  // bombs in flight are not what this is about
            RunFrames(1);
        }
    }
};

TEST_F(CampaignGameTest, ATaskForceSectorKeepsItsGateShutUntilTheForceIsDestroyed) {
    SkarversGameController* rgc = Campaign();
    GalaxySector* sector = FirstSector(*rgc, [](const GalaxySector& s) { return s.EnemyCount > 0; });
    ASSERT_NE(sector, nullptr);
    sector->EnemyCount = 3;
    const int force = 3 * CampaignRules::SaucersPerForceUnit;
    rgc->EnterSector(sector);
    RunFrames(1);
    ASSERT_TRUE(SC()->HasArrived());
    EXPECT_EQ(SC()->ForceLeft(), force);

    // Left alone the force never goes, and the gate never opens; saucers keep coming, a few at a time.
    // (The ship is phased out meanwhile, so that none rams it.)
    STATE::pc1->GetObject()->SetActive(false);
    size_t most = 0;
    for (int i = 0; i < 30 * 60; ++i) {
        RunFrames(1);
        most = std::max(most, Saucers().size());
    }
    STATE::pc1->GetObject()->SetActive(true);
    EXPECT_EQ(Gate(), nullptr) << "shut while the force is there";
    EXPECT_GE(most, 1u);
    EXPECT_LE(most, static_cast<size_t>(CampaignRules::SaucersAtOnce));
    EXPECT_EQ(SC()->ForceLeft(), force) << "saucers that flew off unshot come back";

    const int scoreBefore = STATE::score;
    ShootSaucersFor(1.0f);
    EXPECT_LT(SC()->ForceLeft(), force);
    EXPECT_EQ(Gate(), nullptr) << "still shut with part of the force left";
    int frames = 0;
    while (SC() && SC()->ForceLeft() > 0 && frames++ < 60 * 60) ShootSaucersFor(1.0f / 60.0f);
    ASSERT_EQ(SC()->ForceLeft(), 0);
    RunFrames(2);
    EXPECT_NE(Gate(), nullptr) << "the force is gone: the gate opens";
    EXPECT_TRUE(rgc->IsCleared(sector->x, sector->y));
    EXPECT_EQ(SkarversGameController::sectorsCleared, 1);
    EXPECT_EQ(rgc->ForcesLeft(), Galaxy::EnemyForces - 1);
    EXPECT_GE(STATE::score - scoreBefore, force * AlienFactory::kLargePoints + 3 * CampaignRules::ClearedPointsPerForceUnit)
        << "the saucers and the cleared sector score";

    // Back in the cleared sector: no force, the gate opens on the usual time.
    Travel(*rgc, sector);
    RunSeconds(SectorController::WarpgateDelay + 0.2f);
    EXPECT_TRUE(Saucers().empty());
    EXPECT_NE(Gate(), nullptr);
}

// Ships are earned by fighting: a starbase fills the shields on every visit, but gives a ship on the
// campaign's first visit and then once more for each force destroyed since, not for flying to and fro.
TEST_F(CampaignGameTest, AStarbaseFillsTheShieldsEachVisitAndGivesAShipFirstAndAfterEachForceDestroyed) {
    SkarversGameController* rgc = Campaign();
    GalaxySector* starbase = FirstSector(*rgc, [](const GalaxySector& s) { return s.StarbaseCount > 0; });
    GalaxySector* empty = FirstSector(*rgc, [](const GalaxySector& s) { return !s.IsOccupied(); });
    GalaxySector* force = FirstSector(*rgc, [](const GalaxySector& s) { return s.EnemyCount > 0; });
    ASSERT_NE(starbase, nullptr);
    ASSERT_NE(force, nullptr);
    rgc->EnterSector(empty);
    RunFrames(1);
    STATE::ships = 0;
    struct Visit {
        const char* name;
        bool        forceDestroyedBefore;
        int         shipsAfter;
    };
    const Visit visits[] = {
        {"first visit", false, 1},
        {"back again at once", false, 1},
        {"after a force", true, 2},
        {"and again", false, 2},
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.name);
        if (v.forceDestroyedBefore) rgc->ClearSector(force);
        STATE::Shields = 0.1f;
        Travel(*rgc, starbase);
        EXPECT_FLOAT_EQ(STATE::Shields, STATE::MaxShields);
        EXPECT_EQ(STATE::ships, v.shipsAfter * CampaignRules::StarbaseShips);
        RunSeconds(3.0f);
        EXPECT_EQ(STATE::ships, v.shipsAfter * CampaignRules::StarbaseShips) << "once a visit";
        Travel(*rgc, empty);
    }
}

TEST_F(CampaignGameTest, TheShieldsCarryToTheNextSectorAndALostShipsSuccessorHasItsOwn) {
    SkarversGameController* rgc = Campaign();
    auto empty = [](const GalaxySector& s) { return !s.IsOccupied(); };
    GalaxySector* sector = FirstSector(*rgc, empty);
    struct Case { bool shipLost; float left; float next; };
    const Case cases[] = {
        {false, 0.3f, 0.3f},
        {true, 0.0f, CampaignRules::NewShipShields * STATE::MaxShields},
        {false, 0.75f, 0.75f},
    };
    rgc->EnterSector(sector);
    RunFrames(1);
    EXPECT_FLOAT_EQ(STATE::Shields, CampaignRules::NewShipShields * STATE::MaxShields) << "the first ship's";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        STATE::Shields = c.left;
        if (c.shipLost) STATE::pc1 = {};
        Travel(*rgc, sector);
        EXPECT_FLOAT_EQ(STATE::Shields, c.next);
    }
}

TEST_F(CampaignGameTest, LeavingASectorClearedOnThisVisitScoresTheFuelLeft) {
    SkarversGameController* rgc = Campaign();
    GalaxySector* enemy = FirstSector(*rgc, [](const GalaxySector& s) { return s.EnemyCount > 0; });
    GalaxySector* empty = FirstSector(*rgc, [](const GalaxySector& s) { return !s.IsOccupied(); });
    struct Case { GalaxySector* sector; bool scores; };
    rgc->EnterSector(empty);
    RunFrames(1);
    for (const Case c : {Case{empty, false}, Case{enemy, true}}) {
        Travel(*rgc, c.sector);
        int frames = 0;
        while (SC()->ForceLeft() > 0 && frames++ < 60 * 60) ShootSaucersFor(1.0f / 60.0f);
        RunSeconds(SectorController::WarpgateDelay + 0.2f);
        ASSERT_NE(Gate(), nullptr);
        STATE::Fuel = 42.0f;
        const int before = STATE::score;
        STATE::SetMultiplier(1);
        Gate()->DoWarp();
        EXPECT_EQ(STATE::score - before, c.scores ? 42 * CampaignRules::FuelPointsPerUnit : 0);
        RunFrames(1);
    }
}

TEST_F(CampaignGameTest, ThePilotGoesForAStarbaseWhenWeakAndOtherwiseForTheNearestForceLeft) {
    SkarversGameController* rgc = SkarversGameController::Create();
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            rgc->GetSector(x, y)->EnemyCount = 0;
            rgc->GetSector(x, y)->StarbaseCount = 0;
        }
    rgc->GetSector(6, 6)->StarbaseCount = 1;
    rgc->GetSector(3, 4)->EnemyCount = 1;
    rgc->GetSector(1, 1)->EnemyCount = 3;
    rgc->SetPlayerSectorX(2);
    rgc->SetPlayerSectorY(2);
    struct Case { const char* name; int ships; bool clearNear; int x, y; };
    const Case cases[] = {
        {"one ship left: the starbase", 1, false, 6, 6},
        {"ships to spare: the nearest force", 3, false, 1, 1},
        {"that one cleared: the next force", 3, true, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        STATE::ships = c.ships;
        if (c.clearNear) rgc->ClearSector(rgc->GetSector(1, 1));
        const GalaxySector* pick = rgc->PilotsNextSector();
        ASSERT_NE(pick, nullptr);
        EXPECT_EQ(pick->x, c.x);
        EXPECT_EQ(pick->y, c.y);
    }
}

}  // namespace
