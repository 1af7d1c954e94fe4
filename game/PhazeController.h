#pragma once

#include "engine/core/Component.h"

// One phase-out of the ship from start to end: the ship vanishes for two seconds, nothing can hit it,
// and it comes back where it was with zero velocity. The jump shows as a burst where the ship leaves
// and the arrival shimmer where it returns, timed so its flash meets the return (the camera flash
// alone does not show in the chase view).
class PhazeController : public engine::Component {
public:
    static constexpr float timeToRemainPhazed = 2.0f;
    static constexpr float TimeToStartPhazeIn = 1.8f;
    static constexpr const char* PhazeInSound = "fx_hyperspacejump_trimmed";
    static constexpr const char* PhazeOutEffect = "Prefabs/ps_phaze_out";
    static constexpr const char* PhazeInEffect  = "Prefabs/ps_spawn1";
    static constexpr float       PhazeInEffectLead = 0.5f;  // the arrival shimmer's flash comes this late

    float age = 0.0f;
    bool  StartedPhazeIn = false;

    static PhazeController* Create();  // a new object "PhazeController.Create();" carrying a controller
    void DestroyThyself();

    void Start() override;
    void Update() override;

private:
    static void ShowEffect(const char* path);  // at the ship, if there is one

    bool shownReturn_ = false;
};
