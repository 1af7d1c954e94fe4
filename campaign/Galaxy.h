#pragma once

#include "campaign/GalaxySector.h"

#include <memory>
#include <vector>

// The campaign's grid of sectors and its random population. Every draw comes from the engine's one
// generator, so a seed gives the same galaxy.
//
//   Galaxy(across, down)          makes the grid and populates it (InitGame)
//   InitGame(across, down)        a fresh grid: 12 enemy forces, then 3 starbases, all on distinct sectors
//   at(x, y)                      the sector there, or null outside the grid
//   SelectPlayerPosition(x, y)    a starting sector, occupied or not
//   ChooseRandomEmptySector()     a random sector holding nothing
//
// A galaxy needs more sectors than it places forces and starbases; a smaller one is refused with
// std::invalid_argument rather than searched for an empty sector for ever.
class Galaxy {
public:
    static constexpr int EnemyForces = 12;
    static constexpr int Starbases   = 3;
    static constexpr int MaxForceSize = 3;  // a force is the smaller of two draws of 1 .. MaxForceSize

    Galaxy(int across, int down);

    void InitGame(int across, int down);

    int xSectors() const { return xSectors_; }
    int ySectors() const { return ySectors_; }
    int numSectors() const { return xSectors_ * ySectors_; }

    GalaxySector*       at(int x, int y);
    const GalaxySector* at(int x, int y) const;

    void SelectPlayerPosition(int& x, int& y) const;
    GalaxySector* ChooseRandomEmptySector();

private:
    int xSectors_ = 0;
    int ySectors_ = 0;
    std::vector<std::unique_ptr<GalaxySector>> Sectors;  // row by row: [y * xSectors + x]
};
