#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

// The star field of the top-down view: small stars in layers below the play plane that stay in a
// square around the ship, so that black space shows the ship's motion.
class BackgroundOriginal : public engine::Component {
public:
    static constexpr float StarFieldSpanX  = 70.0f;
    static constexpr float StarFieldPlaneY = -5.0f;
    static constexpr float StarFieldSpanY  = 50.0f;
    static constexpr float StarFieldSpanZ  = 70.0f;
    static constexpr float GalaxySpanX     = 150.0f;
    static constexpr float GalaxyPlaneY    = -50.0f;
    static constexpr float GalaxySpanY     = 50.0f;
    static constexpr float GalaxySpanZ     = 150.0f;
    static constexpr const char* s_StarModel = "Models/star4_2/star4_2";

    std::vector<engine::ObjectRef> theStars;
    int numStars = 200;
    std::vector<engine::ObjectRef> theGalaxies;
    int numGalaxies = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void KeepAround(std::vector<engine::ObjectRef>& objects, float spanX, float spanZ);
};
