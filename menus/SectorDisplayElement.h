#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>

class GalaxySector;
namespace engine {
class Object;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

// One cell of the galaxy map: what the sector holds and whether the player or the cursor is there.
// Its parts are children found by name: "FogOfWar" (nothing there), the markers "Image_EnemyFleet"
// (never shown), "Image_EnemyPatrol" (a force of 1 or 2), "Image_EnemyTaskforce" (3), "Image_Starbase",
// and the frame "Cursor", cyan on the player's sector, white on the cursor's, pulsing on the cursor's.
//
//   Build(parent, name)           a cell's objects: the cell picture and button, then the parts
//   SetGalaxySector(sector)       shows the sector's contents
//   SetCursorState(player, cursor)
//   SetCleared(cleared)           a sector whose force was destroyed
//   SetOnClick(callback)          a click on the cell calls back with its sector
class SectorDisplayElement : public engine::Component {
public:
    static constexpr const char* s_TemplateName = "SectorDisplayElement";
    static constexpr float PulseAmount = 0.05f;
    static constexpr float PulseRate   = 10.0f;  // radians per second of real time

    engine::ObjectRef FogOfWar, EnemyFleet, EnemyPatrol, EnemyTaskforce, Starbase, CursorGO;
    engine::ObjectRef ClearedLabel;  // "Text_Cleared", made on first use
    engine::Ref<engine::ui::Image>  CursorImage;
    engine::Ref<engine::ui::Button> button;
    GalaxySector* sector = nullptr;
    bool pulse = false;

    static SectorDisplayElement* Build(engine::Object* parent, const std::string& name);
    void FindParts();

    void SetGalaxySector(GalaxySector* s);
    void SetCursorState(bool isPlayer, bool isCursor);
    void SetCleared(bool cleared);  // the force's marker dimmed and "CLEARED" over it
    void SetOnClick(std::function<void(GalaxySector*)> callback);

    void Update() override;
};
