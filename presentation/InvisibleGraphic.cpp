#include "presentation/InvisibleGraphic.h"

void InvisibleGraphic::PopulateMesh(engine::ui::UIMesh& /*mesh*/) const {}

// Every point the canvas asks about within the rectangle is a hit: nothing drawn means no
// transparent pixels to let a press through.
bool InvisibleGraphic::IsRaycastLocationValid(glm::vec2 screenPoint) const {
    return Graphic::IsRaycastLocationValid(screenPoint);
}
