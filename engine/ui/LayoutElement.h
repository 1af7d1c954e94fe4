#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

// What a layout group should make of this element. A size below 0 is unset.
class LayoutElement : public engine::Component {
public:
    bool  ignoreLayout    = false;  // the group leaves it where its RectTransform puts it
    float preferredWidth  = -1.0f;
    float preferredHeight = -1.0f;
};

}  // namespace engine::ui
