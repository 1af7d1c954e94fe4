/*
 * Builds the parts of the play scene once in Start, then does little per frame: Update hands over
 * to STATE and LateUpdate moves the particle field. Activate stops the clock before the load, and
 * the PauseMenu added in BuildInputs gets it running again. The third-person setting is asked at
 * several points and must give the same answer at each, since background, camera steering and
 * extra scenery are chosen by it separately.
 */
#include "menus/playing_micro.h"

#include "audio/Music.h"

#include "presentation/AimGuide.h"
#include "presentation/BackgroundOriginal.h"

#include "game/InteractionManager.h"
#include "presentation/ModelsScenery.h"
#include "game/PlayerController1.h"
#include "game/STATE.h"
#include "input/DisplayKeyboardHelp.h"
#include "input/MovementControlOptions.h"
#include "settings/configure.h"
#include "input/uibuttonPadraInput.h"
#include "input/uibuttonsJKLSemiKeys.h"
#include "input/uibuttonsUpperAreaSensor.h"
#include "menus/PauseMenu.h"
#include "menus/Preloader.h"
#include "presentation/CameraColorController.h"
#include "presentation/CameraControllerThirdPerson.h"
#include "presentation/CameraMovementController.h"
#include "presentation/HUDForSkarvers2.h"
#include "presentation/HUDForZunn.h"
#include "settings/SETTINGS.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr float kLightStraightDown = 90.0f;  // degrees about x

}  // namespace

void playing_micro::Activate() {
    STATE::MasterSetRunning(false);
    engine::SceneManager::LoadScene(s_SceneName);
}

void playing_micro::Start() {
    Preloader::PreloadAssets();
    InteractionManager::Create();
    // The third-person view goes without this backdrop; BuildThirdPersonView adds a particle field
    // and distant scenery instead.
    if (!SETTINGS::IsThirdPersonCameraMode()) GetObject()->AddComponent<BackgroundOriginal>();
    BuildInputs();
    // In any other game mode no head-up display is added here.
    if (SETTINGS::IsZunnGameModeArcade()) GetObject()->AddComponent<HUDForZunn>();
    else if (SETTINGS::IsZunnGameModeSkarvers()) HUDForSkarvers2::Load();
    AttachCameras();
    PlayerController1::InitGame();
    if (SETTINGS::IsThirdPersonCameraMode()) BuildThirdPersonView();
    Music::PlayNextGameTrack();
}

void playing_micro::BuildInputs() {
    engine::Object* self = GetObject();
    const configure& config = configure::Instance();
    const bool inEditor = configure::IsRunningInEditor();
    if (config.PC || config.TV) self->AddComponent<uibuttonPadraInput>();
    if (inEditor) self->AddComponent<uibuttonsJKLSemiKeys>();
    // The device tests overlap: the editor gets keyboard help whatever the device, while a
    // television outside the editor gets the pad input above and also what MovementControlOptions
    // creates.
    if (inEditor || config.PC) self->AddComponent<DisplayKeyboardHelp>();
    else MovementControlOptions::CreateAppropriateButtons();
    self->AddComponent<uibuttonsUpperAreaSensor>();
    // Also what sets the clock running once the scene starts.
    self->AddComponent<PauseMenu>();
}

void playing_micro::AttachCameras() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;  // a scene without a main camera has nothing to steer
    CameraMovementController::Attach(camera, SETTINGS::IsThirdPersonCameraMode());
    camera->GetObject()->AddComponent<CameraColorController>();
}

void playing_micro::BuildThirdPersonView() {
    CameraControllerThirdPerson::Create();
    AimGuide::Create();
    if (engine::Object* light = engine::Find(LightName))
        light->transform().SetRotation(engine::Transform::Euler({kLightStraightDown, 0.0f, 0.0f}));
    // If the prefab does not load, ParticlePlane stays empty and LateUpdate has nothing to move.
    if (const auto prefab = engine::Resources::Load<engine::Prefab>(StarfieldTemplate))
        ParticlePlane = prefab->Instantiate();
    AddDistantScenery();
}

void playing_micro::Update() { STATE::MyUpdate(); }

// Runs after the Update calls, so a ship moved there is followed in the same frame. Only the
// position is copied, not the rotation.
void playing_micro::LateUpdate() {
    engine::Object* plane = ParticlePlane.Get();
    const PlayerController1* ship = STATE::pc1().Get();
    if (plane && ship) plane->transform().SetPosition(ship->transform().position());
}
