#include "engine/gui/GuiStyle.h"

namespace engine {

glm::vec2 AnchorFraction(TextAnchor anchor) {
    // The anchors run row by row: upper, middle, lower; left, centre, right within a row.
    const int index = static_cast<int>(anchor);
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

}  // namespace engine
