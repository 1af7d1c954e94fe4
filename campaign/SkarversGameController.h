#pragma once

#include "game/SceneNames.h"

#include "engine/core/Component.h"

// The campaign's controller. With the campaign switch off it is never created.
class SkarversGameController : public engine::Component {
public:
    static SkarversGameController* Create();  // object "SkarversGameController.Create();", kept across scenes
    static void DestroyThyself();              // removes the controller if there is one
    void EnterGalaxyOverlay();                 // opens the galaxy map

    static constexpr const char* s_GalaxyOverlayScene = SceneNames::GalaxyOverlay;

    void OnDestroy() override;
};
