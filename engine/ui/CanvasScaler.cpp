/*
 * Works out the pixels per canvas unit from the screen size on each call, keeping no state.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/platform/Platform.h"

#include <cmath>

namespace engine::ui {

float CanvasScaler::scaleFactor() const {
    const PlatformServices& platform = Platform::Get();
    return ScaleFactorFor({static_cast<float>(platform.ScreenWidth()), static_cast<float>(platform.ScreenHeight())});
}

float CanvasScaler::ScaleFactorFor(glm::vec2 screenSize) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
    // A zero or negative size would make the logarithms below infinite or NaN.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenSize.x <= 0.0f || screenSize.y <= 0.0f)
        return 1.0f;
    const float logWidth  = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    const float match     = std::fmin(std::fmax(matchWidthOrHeight, 0.0f), 1.0f);
    // At match 0.5, a 1600x2400 screen against 800x600 has logs 1 and 2, so 2^1.5, about 2.83.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace engine::ui
