#pragma once

#include "game/SceneNames.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

class GalaxySector;
class SectorDisplayElement;
class uisounds;
namespace engine::ui {
class GridLayoutGroup;
class RectTransform;
class Text;
}  // namespace engine::ui

// The galaxy map between sectors, scene "galaxy_overlay": one cell per sector showing enemy forces and
// starbases, the player's sector (cyan) and the cursor (white, pulsing), and a line of arrow marks
// marching from the player's sector to the cursor. The first click on a cell moves the cursor there, a
// second one enters it; "ButtonWarp" enters the sector under the cursor; the keyboard's focus starts on
// the player's sector and the cursor follows it, so arrows and Return choose and enter; on television
// the directional input moves the cursor and A enters. Back (the button, Escape, B) asks once, then ends
// the campaign with its score and leaves for the main menu. A cleared sector shows as cleared. The game
// is paused while the map shows; the map's animation runs on real time.
//
//   Activate()                       loads the map in place of the current scene
//   BuildScene()                     its builder: camera and sky, canvas, grid, cell template, arrow
//                                    template, info, legend, "ButtonWarp", and this script's object
//   EnterSector()                    into the sector under the cursor, then the play scene (once)
//   OnClickedSectorDisplayElement(s) select, or enter when it is the cursor's cell
//   SetCellSizes()                   the grid's cells share its rect
//
// With the autopilot flying, the map chooses for it: after AutopilotDwell seconds the cursor moves to
// the campaign's choice for its pilot, and as long again later the sector is entered.
class galaxy_overlay : public engine::Component {
public:
    static constexpr const char* s_SceneName = SceneNames::GalaxyOverlay;
    static constexpr const char* s_GridName = "GridLayoutGroup";
    static constexpr const char* s_ArrowTemplateName = "Image_Arrow_Half";
    static constexpr const char* s_WarpIntent = "ButtonWarp";
    static constexpr float OneArrowDistance = 50.0f;  // canvas units per arrow mark
    static constexpr float ArrowSize = 0.15f;
    static constexpr float ShortSide = 600.0f;        // canvas units along the shorter screen side
    static constexpr float AutopilotDwell = 1.0f;     // seconds of real time
    static constexpr float ConfirmEndSeconds = 3.0f;  // real time for the second Back press

    engine::Ref<uisounds> UI_Sounds;
    engine::Ref<engine::ui::GridLayoutGroup> GridLG;
    engine::ObjectRef Arrow_Half_Template;
    std::vector<engine::Ref<SectorDisplayElement>> DisplayCells;  // [y * columns + x]
    int cursorX = 0;
    int cursorY = 0;
    engine::Ref<engine::ui::RectTransform> rtGrid;
    engine::Ref<engine::ui::RectTransform> rtPlayer, rtCursor;
    std::vector<engine::Ref<engine::ui::RectTransform>> ArrowPieces;

    static void Activate();
    static void BuildScene();

    void EnterSector();
    void OnClickedSectorDisplayElement(GalaxySector* sector);
    void SetCellSizes();
    void UpdateCursorHighlight();
    void RequestEnd();  // Back: the first press asks, a second within ConfirmEndSeconds ends the campaign

    SectorDisplayElement* Cell(int x, int y) const;  // null outside the grid or before set-up
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    bool ready() const { return ready_; }

    void Start() override;
    void Update() override;
    void OnGui() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine SetUp();
    void FitLayout();
    void MoveCursorByKeys();
    void ActOnKeys();
    void UpdateArrows();
    void RebuildArrows();
    void ShowSectorInfo();
    void FlyForTheAutopilot();
    void FocusOnPlayersSector();
    void FollowKeyboardFocus();
    glm::ivec2 AutopilotChoice() const;

    int  columns_ = 0, rows_ = 0;
    bool ready_ = false;
    bool entered_ = false;  // a map leads into one sector: later requests in the same frame are ignored
    bool choseForAutopilot_ = false;
    float autopilotFor_ = 0.0f;
    bool  tookPadNavigation_ = false;
    bool  padNavigationWas_ = true;
    glm::vec2 laidOutFor_{0.0f};
    engine::Ref<engine::ui::Text> info_;
    engine::ObjectRef focusSeen_;
    bool   confirmShown_ = false;
    double confirmEndUntil_ = 0.0;
};
