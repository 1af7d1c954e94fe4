#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

// Children left to right; see HorizontalOrVerticalLayoutGroup.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace engine::ui
