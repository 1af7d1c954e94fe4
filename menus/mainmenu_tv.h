#pragma once

#include "engine/context/Context.h"
#include "game/SceneNames.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class MOTDStrings;
class uisounds;

namespace engine::ui {
class RectTransform;
struct Sprite;
class Text;
}  // namespace engine::ui

enum class mainmenu_tv_mode : int { MAINMENU = 0, OPTIONS = 1, QUITAPP = 2, PAUSED = 3, QUITGAME = 4, MAXIMUM = 5 };

// Whether the television menu shows as the pause overlay: the run's (a slot of the current context).
struct TelevisionMenuMode {
    static TelevisionMenuMode& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<TelevisionMenuMode, Member>;

    bool UseForPauseOverlay = false;
};

// The television main menu and pause overlay: one cursor list of up to five entries, driven by a
// game pad. Loaded alone (with its camera scene) it is the main menu; added over the play scene
// it is the pause overlay.
//
// Rules:
//   - up/down move the cursor (a held direction repeats); past either end it stays and the
//     end-cursor clip plays instead of the move-cursor clip
//   - accept and back act by mode and entry (ProcessAccept, ProcessBack), then play the accept clip
//   - entering OPTIONS, QUITAPP or QUITGAME saves the cursor; entering MAINMENU or PAUSED restores it
//   - over a paused game the questions lead back to the pause list, never to the main list, so
//     nothing there can start, drop or alter the running game
//   - left alone for IdleReturnSeconds of game time the main menu returns to the intro; the pause
//     overlay never does (its clock is stopped)
//   - once play is chosen the menu freezes until the game scene loads
class mainmenu_tv : public engine::Component {
public:
    static constexpr const char* s_SceneName       = SceneNames::MainmenuTV;
    static constexpr const char* s_CameraSceneName = SceneNames::MainmenuTVCamera;
    static constexpr int         MaxEntries        = 6;
    static constexpr const char* s_ControlsEntry   = "CONTROLS";  // of OPTIONS: the controls screen
    static constexpr float       IdleReturnSeconds = 20.0f;
    static constexpr float       PlayDelay         = 0.5f;   // seconds from "PLAY!" to the game's load
    static constexpr float       ChosenScale       = 1.5f;

    static const glm::vec4 ChosenColor;    // the entry that starts the game, once chosen
    static const glm::vec4 UnchosenColor;  // the others then

    // How the next loaded instance starts: as the pause overlay (true) or the main menu.
    static constexpr TelevisionMenuMode::Field<&TelevisionMenuMode::UseForPauseOverlay> UseForPauseOverlay{};

    // Registers "mainmenu_tv", "mainmenu_tv_camera" and "mainmenu_tv_ControlsExplanation", and
    // hands the play scene's pause to the overlay on television devices.
    static void RegisterScenes();

    static void ActivateForMainmenu();      // replaces every scene, then adds the camera scene
    static void ActivateForPauseOverlay();  // stops the game clock and adds the menu over play
    static void Dismiss();                  // unloads the menu when loaded; starts the game clock

    // Set in the scene: the two places the entries line up with (centred, or beside the score box),
    // the title, the game-mode line under the list, the entry every list entry is copied from (it is
    // destroyed once copied), the menu's clips, and the dimmer shown over a paused game.
    engine::Ref<engine::ui::RectTransform> rtAlignCenter;
    engine::Ref<engine::ui::RectTransform> rtAlignOffset;
    engine::Ref<engine::ui::Text>          theTitle;
    engine::Ref<engine::ui::Text>          theGameMode;
    engine::Ref<engine::ui::Text>          theListExemplar;
    engine::Ref<uisounds>                  UI_Sounds;
    engine::ObjectRef                      theDimmer;

    std::vector<engine::Ref<engine::ui::Text>> theList;  // MaxEntries copies of the exemplar

    static void BuildScene();

    mainmenu_tv_mode mode             = mainmenu_tv_mode::MAINMENU;
    int              cursor           = 0;
    int              saveCursor       = 0;
    int              numEntries       = 0;
    int              AudioButtonIndex   = -1;
    static constexpr int MusicButtonIndex = 1;  // in OPTIONS, under the sound level
    int              ControlButtonIndex = -1;
    bool             GoingToPlay      = false;
    float            dwellTimer       = 0.0f;
    MOTDStrings*     motd             = nullptr;

    // What the list shows now.
    struct EntryLook {
        std::string text;       // "" for an entry beyond numEntries
        glm::vec3   scale;
        glm::vec4   color;
        bool        selected;
    };
    const std::string& title() const { return title_; }
    const std::string& gameModeLine() const { return gameModeLine_; }
    EntryLook          Look(int index) const;
    bool               AlignedOffset() const;  // entries at the offset position, beside the score box

    void EnterMode(mainmenu_tv_mode next);
    void MoveCursor(int delta);
    void ProcessAccept();
    void ProcessBack();


    void Start() override;
    void Update() override;
    void OnGui() override;

private:
    void StartAsMainmenu();
    void RefreshEntries();
    mainmenu_tv_mode HomeMode() const;  // the list the questions return to
    void Resume();
    void UpdateGameModeLine();
    void HandleInput();
    void BuildList();
    void ShowList();
    void GuiArcadeSummary() const;

    std::string                          title_;
    std::string                          gameModeLine_;
    std::array<std::string, MaxEntries>  entries_{};
    std::shared_ptr<engine::ui::Sprite>  panelPlain_;
    std::shared_ptr<engine::ui::Sprite>  panelLit_;
    bool                                 pauseUse_  = false;
    float                                sceneTime_ = 0.0f;
};
