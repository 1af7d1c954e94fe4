#pragma once

#include "engine/gui/GuiStyle.h"
#include "engine/resources/Asset.h"

#include <memory>

namespace engine {

// The styles elements use when given none. A resource, so screens can share one by path.
struct GuiSkin : public Asset {
    GuiStyle              label, button, box;
    std::shared_ptr<Font> font;  // for styles without a font of their own; null: the default font

    // White text; buttons and boxes on flat, dark, translucent panels: readable on black.
    static std::shared_ptr<GuiSkin> MakeDefault();
};

}  // namespace engine
