#pragma once

#include <memory>

namespace engine {
class Texture;
}

// The campaign screens' pictures, painted in code: white or coloured shapes on clear, antialiased,
// square unless said. Each call makes a fresh texture; the screens share them through their sprites.
//
// The galaxy map (one cell per sector), readable at a glance: empty space is dim, enemies are red,
// starbases green, the cursor and the route bright.
//   Cell          the sector's square: deep blue with a thin lighter rim (nine-slice border 6)
//   Fog           a dark veil with faint specks over the cell: nothing there
//   EnemyPatrol   one red arrowhead;  EnemyTaskforce  three, in a wedge, hotter
//   EnemyFleet    a red diamond (the marker exists but no rule shows it)
//   Starbase      a green station: a ring with four docking arms and a bright core
//   Cursor        four white corner brackets around the cell (tinted by the screen)
//   ArrowHalf     a white chevron pointing up, one step of the route
// The campaign display:
//   BarFrame      a rounded white outline with a dark inside (nine-slice border 10), 256 x 48
//   BarFill       a white bar with a brighter top edge and tick marks every tenth, 256 x 48
//   BarArrow      a white triangle pointing right, the selection mark
//   BarTab        a solid white rounded tab that carries a bar's label (nine-slice border 8), 64 x 24
class CampaignArt {
public:
    static std::shared_ptr<engine::Texture> Cell();
    static std::shared_ptr<engine::Texture> Fog();
    static std::shared_ptr<engine::Texture> EnemyPatrol();
    static std::shared_ptr<engine::Texture> EnemyTaskforce();
    static std::shared_ptr<engine::Texture> EnemyFleet();
    static std::shared_ptr<engine::Texture> Starbase();
    static std::shared_ptr<engine::Texture> Cursor();
    static std::shared_ptr<engine::Texture> ArrowHalf();
    static std::shared_ptr<engine::Texture> BarFrame();
    static std::shared_ptr<engine::Texture> BarFill();
    static std::shared_ptr<engine::Texture> BarArrow();
    static std::shared_ptr<engine::Texture> BarTab();

    static constexpr int IconSize = 64;
    static constexpr int CellBorder = 6;
    static constexpr int BarWidth = 256, BarHeight = 48, BarBorder = 10;
    static constexpr int TabWidth = 64, TabHeight = 24, TabBorder = 8;
};
