/*
 * Runs the screen where the player chooses a touch scheme. Start puts the real buttons on screen,
 * and both the C key and the CHANGE button go through Advance, which stores the next scheme and
 * rebuilds them at once.
 */
#include "input/controls.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "presentation/AttractMode.h"
#include "input/ControlTypeDescriptionOverlay.h"
#include "input/MovementControlOptions.h"
#include "input/Escape.h"
#include "game/SceneHelper.h"
#include "presentation/MR.h"
#include "presentation/MenuStage.h"
#include "presentation/OurStyles.h"

std::function<void()> controls::returnDelegate() { return SceneHelper::ReturnFrom(s_SceneName); }

void controls::SetReturnDelegate(std::function<void()> action) { SceneHelper::SetReturnFrom(s_SceneName, std::move(action)); }

void controls::BuildScene() {
    BuildMenuCameraAndLight();
    engine::CreateObject(s_SceneName)->AddComponent<controls>();
}

void controls::Start() {
    MovementControlOptions::CreateAppropriateButtons();
    GetObject()->AddComponent<AttractMode>();
    // The arrow and the Escape key both take the stored way back (the options screen, when it
    // opened this one; else the main menu).
    GetObject()->AddComponent<Escape>()->back = [] {
        if (const std::function<void()> leave = returnDelegate()) leave();
    };
}

void controls::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::C)) MovementControlOptions::Advance();
}

void controls::OnGui() {
    engine::Gui::Label(MR::mr8(0), "CONTROLS", &OurStyles::LABELCJ(OurStyles::FontSize1));
    if (engine::Gui::Button(MR::mr8(2), "CHANGE", &OurStyles::Button4x1_MID())) MovementControlOptions::Advance();
    // The type is read after the CHANGE button is handled, so a press is described in its new
    // scheme within the same pass.
    ControlTypeDescriptionOverlay::GuiDescribeControls(MovementControlOptions::movementControlType());
}
