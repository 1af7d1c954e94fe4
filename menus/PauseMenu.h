#pragma once

#include "engine/context/Context.h"
#include "engine/core/Component.h"
#include "engine/gui/Rect.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>

namespace engine {
class Texture;
}

// The television pause overlay's hooks: the run's (a slot of the current context).
struct PauseMenuHooks {
    static PauseMenuHooks& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<PauseMenuHooks, Member>;

    std::function<void()> televisionPauseOpen{};
    std::function<void()> televisionPauseClose{};
};

// The play scene's pause screen. Whenever the game clock is stopped it draws resume, the firing and
// sound toggles, quit with confirmation and, on touch devices, the control-scheme switch. It starts the
// clock when the play scene starts, and stops it whenever the application loses or regains focus, so
// coming back to the game always finds it paused. Television devices get their own pause overlay.
class PauseMenu : public engine::Component {
public:
    using TexturePtr = std::shared_ptr<engine::Texture>;

    static constexpr const char* s_IconAutofireOn     = "Textures/uibuttons/20130911_autofire_on";
    static constexpr const char* s_IconAutofireOff    = "Textures/uibuttons/20130911_autofire";
    static constexpr const char* s_IconAutofireNone   = "Textures/uibuttons/20130911_autofire_off";
    static constexpr const char* s_IconRepeatfireOn   = "Textures/uibuttons/20130911_repeatfire_on";
    static constexpr const char* s_IconRepeatfireOff  = "Textures/uibuttons/20130911_repeatfire";
    static constexpr const char* s_IconRepeatfireNone = "Textures/uibuttons/20130911_repeatfire_off";

    static constexpr float ResumeLockout    = 0.5f;  // seconds the pause sensor ignores after a resume or quit
    static constexpr int   ResumeFontSize   = 32;
    static constexpr int   QuitFontSize     = 24;
    static constexpr int   ConfirmFontSize  = 14;
    static constexpr int   ToggleFontSize   = 10;
    static constexpr int   ControlsFontSize = 24;
    static constexpr glm::vec4 PlayFieldShade{0.0f, 0.0f, 0.0f, 0.5f};
    // The captions under the three squares, at this size and this fraction of a square's height.
    static constexpr const char* ToggleLabels[3]     = {"AUTOFIRE", "REPEAT FIRE", "SOUND"};
    static constexpr int         ToggleLabelFontSize = 9;
    static constexpr float       ToggleLabelHeight   = 0.45f;

    bool quitting    = false;  // quit was pressed once and waits for confirmation
    bool PrevRunning = false;  // the clock ran in the previous frame

    // The television pause overlay, opened once at the onset of each pause and closed when play goes
    // on. Empty until the television menus install them.
    static constexpr PauseMenuHooks::Field<&PauseMenuHooks::televisionPauseOpen> televisionPauseOpen{};
    static constexpr PauseMenuHooks::Field<&PauseMenuHooks::televisionPauseClose> televisionPauseClose{};

    void ActionResume();
    void ActionMainMenu();
    void DetectOnsetOfPause();
    static void PauseLostFocus();

    // Layout: menu row n and the squares of a row (a = 0 left, 1 centre, 2 right of `count`).
    static engine::Rect BR(int n);
    static engine::Rect SR(int n, int a, int count);

    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnGui() override;
    void OnDestroy() override;


private:
    struct FireToggle;
    static const FireToggle* Toggles();  // autofire, then repeat fire

    void GuiDimPlayField();  // a shade over the stopped play, behind the menu
    void GuiResume(const engine::Rect& r);
    void GuiFireToggle(const FireToggle& toggle, const engine::Rect& r);
    void GuiSound(const engine::Rect& r);
    static void GuiToggleLabel(const engine::Rect& square, const char* text);
    void GuiQuit(const engine::Rect& r);
    void GuiControls(const engine::Rect& r);

    int focusListener_ = -1;
    int quitListener_  = -1;
};
