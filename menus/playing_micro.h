#pragma once

#include "game/SceneNames.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The play scene "playing_micro": builds the world when it starts and keeps the game state's per-frame
// upkeep going.
class playing_micro : public engine::Component {
public:
    static constexpr const char* s_SceneName = SceneNames::PlayingMicro;
    static constexpr const char* StarfieldTemplate = "Prefabs/PlayerControllerMotionStarfield_prefab";
    static constexpr const char* LightName = "Directional light";

    engine::ObjectRef ParticlePlane;  // a particle field that travels with the ship (third-person view)

    // Stops the game clock and loads the play scene.
    static void Activate();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void BuildInputs();
    void AttachCameras();
    void BuildThirdPersonView();
};
