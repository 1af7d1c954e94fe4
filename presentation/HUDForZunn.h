#pragma once

#include "engine/core/Component.h"
#include "engine/gui/Rect.h"

#include <memory>
#include <string>

namespace engine {
class Texture;
}

// The arcade head-up display in the top strip: reserve ships at the left, the pause hint under them,
// the score and the multiplier at the right. Sizes are sixteenths of the panel width, so it reads the
// same on a wide desktop window and on a phone held upright. Between the loss of the last ship and the
// score list it shows "GAME OVER" and the final score on a dark panel in the middle of the field
// (a television shows its own sliding "GAME OVER!" instead).
class HUDForZunn : public engine::Component {
public:
    static constexpr const char* s_ShipIcon  = "Textures/HUD/bg17_extra_ship";
    static constexpr const char* s_PlusMark  = "Textures/HUD/plusmark";
    static constexpr float       SlotFraction   = 0.0625f;  // of the panel width
    static constexpr float       SlotOverlap    = 0.8f;     // icons overlap by a fifth
    static constexpr int         MostShipIcons  = 3;        // from five ships on: three icons and a plus
    static constexpr int         FontSizeHint   = 10;
    static constexpr int         FontSizeScore  = 18;

    std::shared_ptr<engine::Texture> t2d_zunn_ship;
    std::shared_ptr<engine::Texture> t2d_zunn_plus;

    // What goes in reserve-ship slot i of `ships`: the ship icon, the plus mark or nothing.
    enum class Slot { Empty, Ship, Plus };
    static Slot ShipSlot(int i, int ships);
    static engine::Rect PauseHintRect();
    static engine::Rect GameOverRect();
    static bool         ShowsGameOver();  // the last ship is gone and the game is about to end
    // The score with the user's thousands separator: FormatN0.
    static std::string FormatScore(int score);
    static std::string FormatMultiplier(int multiplier);  // "(2x)"

    void OnCreate() override;
    void OnGui() override;

private:
    void DrawShips(float s) const;
    static void DrawPauseHint();
    static void DrawScore(float s);
    static void DrawGameOver();
};
