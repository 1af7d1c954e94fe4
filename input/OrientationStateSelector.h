#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

// Switches a retained-UI layout between its landscape and portrait variants. A square screen counts
// as portrait.
class OrientationStateSelector : public engine::Component {
public:
    std::vector<engine::ObjectRef> LandscapeEnable;
    std::vector<engine::ObjectRef> PortraitEnable;
    bool CurrentLSState = false;  // the last applied state was landscape

    void ApplyAndRecordOrientationState();

    void OnEnable() override;
    void Update() override;

private:
    static bool IsLandscapeNow();
};
