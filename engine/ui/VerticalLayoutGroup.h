#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Children top to bottom; see HorizontalOrVerticalLayoutGroup.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine::ui
