#pragma once

#include <string>

// One cell of the galaxy: the enemy force and starbase it holds, where it lies and its backdrop.
// The counts are set when the galaxy is populated and never change afterwards.
class GalaxySector {
public:
    static constexpr int SkyboxNumbers = 200;  // SkyboxNo is drawn from 0 .. SkyboxNumbers - 1

    int EnemyCount    = 0;  // 0 none, 1 or 2 a patrol, 3 a task force
    int StarbaseCount = 0;  // 0 or 1
    int x = 0;              // column, from 0
    int y = 0;              // row, from 0
    int SkyboxNo = 0;

    GalaxySector(int x, int y);  // empty, with a freshly drawn backdrop

    bool IsOccupied() const { return EnemyCount > 0 || StarbaseCount > 0; }
    std::string ToString() const;  // "[GalaxySector:x,y]"
};
