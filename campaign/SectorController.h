#pragma once

#include "engine/core/Component.h"

class GalaxySector;

// The sector being played. It lives under the campaign controller's object, so it survives the load
// of the play scene, and opens the way out, a warp gate, WarpgateDelay seconds of game time after it
// starts. Only one may exist at a time: a second is a programming error (std::logic_error).
class SectorController : public engine::Component {
public:
    static constexpr float WarpgateDelay = 10.0f;
    static constexpr const char* s_ObjectName = "SectorController.Create();";

    GalaxySector* sector = nullptr;  // owned by the campaign's galaxy

    static SectorController* Create(GalaxySector* sector);
    void DestroyThyself();  // its timer stops with it

    void Start() override;
};
