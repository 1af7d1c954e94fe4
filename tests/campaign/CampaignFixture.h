#pragma once

// The play world of the rule tests in the campaign mode, with the campaign's templates and a bare
// stand-in for any scene the campaign opens that a test has not built.

#include "game/WorldFixture.h"

#include "campaign/GalaxySector.h"
#include "campaign/SectorController.h"
#include "campaign/SkarversGameController.h"
#include "campaign/Warpgate.h"

#include "engine/scene/SceneManager.h"

class CampaignTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UseCampaign();
        StandIn(SkarversGameController::s_GalaxyOverlayScene);
    }

    // A bare play world with the ship in, a campaign controller and its first empty sector entered.
    SkarversGameController* PlayInFirstSector() {
        BuildBareWorld();
        KeepWaveGoingFromAfar();
        BringInShip();  // without one the world manager would end the game
        SkarversGameController* rgc = SkarversGameController::Create();
        rgc->EnterSector(FirstSector(*rgc, [](const GalaxySector& s) { return !s.IsOccupied(); }));
        return rgc;
    }
    // The first sector in reading order that `wanted` accepts.
    template <typename Wanted>
    static GalaxySector* FirstSector(const SkarversGameController& rgc, Wanted wanted) {
        for (int y = 0; y < SkarversGameController::GalaxyDown; ++y)
            for (int x = 0; x < SkarversGameController::GalaxyAcross; ++x)
                if (GalaxySector* s = rgc.GetSector(x, y); s && wanted(*s)) return s;
        return nullptr;
    }

    static void StandIn(const std::string& scene) {
        if (!engine::SceneManager::IsRegistered(scene)) engine::SceneManager::Register(scene, [] {});
    }
    static std::string ActiveScene() { return engine::SceneManager::ActiveScene().name; }
    static SkarversGameController* RGC() { return STATE::RGC().Get(); }
    static SectorController* SC() { return RGC() ? RGC()->SC.Get() : nullptr; }
    static int LiveSectorControllers() {
        int n = 0;
        for (SectorController* sc : engine::FindComponents<SectorController>())
            if (!sc->GetObject()->IsDestroyed()) ++n;
        return n;
    }
    static Warpgate* Gate() { return engine::FindComponent<Warpgate>(); }
};
