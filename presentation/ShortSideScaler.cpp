#include "presentation/ShortSideScaler.h"

#include "presentation/MR.h"

#include "engine/core/Object.h"
#include "engine/ui/CanvasScaler.h"

void ShortSideScaler::Apply() {
    if (auto* scaler = GetComponent<engine::ui::CanvasScaler>())
        scaler->matchWidthOrHeight = MR::LS() ? 1.0f : 0.0f;  // a square screen counts as portrait
}
