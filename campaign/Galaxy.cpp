/*
 * Builds the campaign's grid and scatters its population by drawing random coordinates until they
 * land on a sector that holds nothing. Forces are placed before starbases, and each placement
 * makes its sector count as occupied, which keeps later draws off it. Lookup by coordinates is one
 * bounds-checked function that both at() overloads share.
 */
#include "campaign/Galaxy.h"

#include "engine/log/Log.h"
#include "engine/random/Random.h"

#include <algorithm>
#include <stdexcept>
#include <string>

Galaxy::Galaxy(int across, int down) { InitGame(across, down); }

void Galaxy::InitGame(int across, int down) {
    // The two counts add up to 15, so a 4 by 4 grid is accepted and a 5 by 3 one throws. The test
    // comes before any member is touched, so a refused call leaves an existing grid as it was.
    if (across <= 0 || down <= 0 || across * down <= EnemyForces + Starbases)
        throw std::invalid_argument("Galaxy.InitGame(" + std::to_string(across) + ", " + std::to_string(down) +
                                    "): too few sectors for the enemy forces and starbases.");
    xSectors_ = across;
    ySectors_ = down;
    Sectors.clear();
    Sectors.reserve(static_cast<size_t>(across * down));
    for (int y = 0; y < down; ++y)
        for (int x = 0; x < across; ++x) Sectors.push_back(std::make_unique<GalaxySector>(x, y));

    for (int i = 0; i < EnemyForces; ++i) {
        GalaxySector* sector = ChooseRandomEmptySector();
        // Taking the smaller draw favours weak forces: of the nine possible pairs, five give 1,
        // three give 2 and one gives 3.
        const int r1 = engine::Random::IntBelow(1, MaxForceSize + 1);
        const int r2 = engine::Random::IntBelow(1, MaxForceSize + 1);
        sector->EnemyCount = std::min(r1, r2);
    }
    for (int i = 0; i < Starbases; ++i) ChooseRandomEmptySector()->StarbaseCount = 1;
}

GalaxySector* Galaxy::at(int x, int y) {
    return const_cast<GalaxySector*>(static_cast<const Galaxy*>(this)->at(x, y));
}

const GalaxySector* Galaxy::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= xSectors_ || y >= ySectors_) return nullptr;
    return Sectors[static_cast<size_t>(y * xSectors_ + x)].get();
}

void Galaxy::SelectPlayerPosition(int& x, int& y) const {
    x = engine::Random::IntBelow(0, xSectors_);
    y = engine::Random::IntBelow(0, ySectors_);
}

GalaxySector* Galaxy::ChooseRandomEmptySector() {
    // InitGame leaves room for every placement, so the search always ends; on a full grid it never would.
    ENGINE_ASSERT("campaign", std::any_of(Sectors.begin(), Sectors.end(), [](const auto& s) { return !s->IsOccupied(); }));
    for (;;) {
        const int x = engine::Random::IntBelow(0, xSectors_);
        const int y = engine::Random::IntBelow(0, ySectors_);
        GalaxySector* sector = at(x, y);
        if (!sector->IsOccupied()) return sector;
    }
}
