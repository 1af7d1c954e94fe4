#pragma once

#include "game/SceneNames.h"

#include "engine/core/Component.h"

#include <string_view>

class Varpod;

// The mode selection screen with the campaign switched on: a grid of the four combinations of game
// mode (rows: arcade, campaign) and view mode (columns: basic, mosh pit), a description of the chosen
// pair and a PLAY button, on a retained canvas. The screen's buttons signal their names through the
// intent "UserIntent"; this script turns the names into mode changes and writes the screen's
// observables ("gameoptions2/...") that the canvas's bound elements show. Television boxes move a
// cursor over the grid with the pad instead.
class gameoptions2 : public engine::Component {
public:
    static constexpr const char* s_SceneName  = SceneNames::Gameoptions2;
    static constexpr const char* s_CanvasName = "Canvas_gameoptions2";
    static constexpr float       PlayDelay    = 0.5f;  // seconds from the choice to loading the game
    static constexpr int         CursorPlay   = 4;     // the television cursor on the PLAY button
    static constexpr int         CursorOff    = -1;    // no television cursor on this device
    static constexpr int         ReferenceShortSide = 600;  // canvas units along the shorter screen side

    bool GoingToPlay = false;  // once set, every further input is ignored

    // The scene's objects: a "Main Camera", a "Directional light", the canvas and the script object.
    static void BuildScene();

    void DriveUISelections();        // the five observables from the current settings
    void OnUserIntent(Varpod& ds);   // a button's name: a mode change or play
    void DoPlay();                   // "initgame" after PlayDelay
    void AdjustCanvasForOrientation();
    void UpdateCursorNavigation();   // television only
    void GuiDisplayControllerButtons();
    void FollowFocus();              // off television: the focused cell is the chosen mode

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnGui() override;

private:
    static engine::Object* PanelButton(std::string_view intent);

    bool navigationWas_ = true;
};
