/*
 * Builds the default skin in memory, without image files. Panel paints small outlined textures,
 * PanelStyle supplies the shared border and text colours, and MakeDefault combines them into the
 * label, button and box styles. Each call creates a new skin with its own textures.
 */
#include "engine/gui/GuiSkin.h"

#include <glm/glm.hpp>

namespace engine {

namespace {

constexpr int       panelSide   = 8;
constexpr int       panelBorder = 2;  // the outline plus one pixel of fill keeps its width when stretched
constexpr glm::vec4 white{1.0f};

struct PanelColors {
    glm::vec4 fill;
    glm::vec4 outline;
};
constexpr PanelColors buttonNormal{{0.16f, 0.18f, 0.22f, 0.80f}, {0.55f, 0.60f, 0.68f, 0.90f}};
constexpr PanelColors buttonHover{{0.24f, 0.27f, 0.33f, 0.85f}, {0.75f, 0.80f, 0.88f, 0.95f}};
constexpr PanelColors buttonActive{{0.36f, 0.40f, 0.48f, 0.90f}, {0.95f, 0.95f, 1.00f, 1.00f}};
constexpr PanelColors boxPanel{{0.10f, 0.11f, 0.14f, 0.70f}, {0.45f, 0.48f, 0.55f, 0.80f}};

std::shared_ptr<Texture> Panel(const PanelColors& colors, const char* name) {
    auto texture    = std::make_shared<Texture>();
    texture->width  = panelSide;
    texture->height = panelSide;
    texture->pixels.resize(panelSide * panelSide * 4);
    for (int y = 0; y < panelSide; ++y)
        for (int x = 0; x < panelSide; ++x) {
            // The outermost ring is outline. With borders of 2, the stretched middle is the inner
            // 4 by 4 pixels, which are all fill.
            const bool      edge  = x == 0 || y == 0 || x == panelSide - 1 || y == panelSide - 1;
            const glm::vec4 color = edge ? colors.outline : colors.fill;
            uint8_t*        pixel = &texture->pixels[(y * panelSide + x) * 4];
            // Adding 0.5 rounds to nearest, since the cast truncates: 0.16 becomes 40.8, then
            // 41.3, and is stored as 41 instead of 40.
            for (int c = 0; c < 4; ++c) pixel[c] = static_cast<uint8_t>(color[c] * 255.0f + 0.5f);
        }
    texture->revision = 1;
    texture->SetName(name);
    return texture;
}

GuiStyle PanelStyle(TextAnchor alignment, RectOffset padding) {
    GuiStyle style;
    style.alignment = alignment;
    style.padding   = padding;
    style.border    = {panelBorder, panelBorder, panelBorder, panelBorder};
    // All three states need a colour, because a GuiStyleState starts with black text.
    style.normal.textColor = style.hover.textColor = style.active.textColor = white;
    return style;
}

}  // namespace

std::shared_ptr<GuiSkin> GuiSkin::MakeDefault() {
    auto skin = std::make_shared<GuiSkin>();
    skin->SetName("DefaultSkin");

    skin->label.wordWrap         = true;
    skin->label.padding          = {2, 2, 2, 2};
    skin->label.normal.textColor = skin->label.hover.textColor = skin->label.active.textColor = white;

    // RectOffset lists left, right, top, bottom, so this is 6 pixels at the sides and 3 above and
    // below.
    skin->button                   = PanelStyle(TextAnchor::MiddleCenter, {6, 6, 3, 3});
    skin->button.normal.background = Panel(buttonNormal, "ButtonNormal");
    skin->button.hover.background  = Panel(buttonHover, "ButtonHover");
    skin->button.active.background = Panel(buttonActive, "ButtonActive");

    skin->box                   = PanelStyle(TextAnchor::UpperCenter, {4, 4, 4, 4});
    // Only the normal state gets a background; hover and active stay null for boxes.
    skin->box.normal.background = Panel(boxPanel, "Box");
    return skin;
}

}  // namespace engine
