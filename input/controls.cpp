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
    GetObject()->AddComponent<Escape>();
}

void controls::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::C)) MovementControlOptions::Advance();
}

// The back component answers the Escape key too, with the main menu. Asked after every update, the
// stored return (the options screen, when it opened this one) is the load that stands.
void controls::LateUpdate() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        const std::function<void()> leave = returnDelegate();
        if (leave) leave();
    }
}

void controls::OnGui() {
    engine::Gui::Label(MR::mr8(0), "CONTROLS", &OurStyles::LABELCJ(OurStyles::FontSize1));
    if (engine::Gui::Button(MR::mr8(2), "CHANGE", &OurStyles::Button4x1_MID())) MovementControlOptions::Advance();
    ControlTypeDescriptionOverlay::GuiDescribeControls(MovementControlOptions::movementControlType());
}
