#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {
class Object;
namespace ui {
class Image;
class Sprite;
class Text;
}  // namespace ui
}  // namespace engine

// The ten-foot look of the television scenes, in the game's skin: canvases laid out for 1920 x 1080
// and scaled to the screen's height, large type, the rounded panels of the immediate-mode screens,
// and nothing outside the title-safe area (SafeMargin of each side).
struct TelevisionSkin {
    static constexpr glm::vec2 ReferenceResolution{1920.0f, 1080.0f};
    static constexpr float     SafeMargin   = 0.05f;
    static constexpr float     PanelBorder  = 40.0f;  // texture pixels of the rounded panels' corners

    static constexpr int TitleSize   = 104;
    static constexpr int EntrySize   = 60;
    static constexpr int CaptionSize = 40;
    static constexpr int DetailSize  = 34;

    static const glm::vec4 Panel;        // an unselected entry's panel
    static const glm::vec4 PanelChosen;  // the selected entry's
    static const glm::vec4 Dim;          // over play while paused
    static const glm::vec4 Caption;

    // A root canvas on a new object, scaled from ReferenceResolution by the screen's height.
    static engine::Object* MakeCanvas(const std::string& name, int sortOrder);
    // A child of parent anchored at (anchorX, anchorY) of it, its pivot there too, at `position`
    // from the anchor in canvas units, of `size`.
    static engine::Object* Place(engine::Object* parent, const std::string& name, glm::vec2 anchor,
                                 glm::vec2 position, glm::vec2 size);
    static engine::ui::Text*  AddText(engine::Object* object, const std::string& text, int size, glm::vec4 color);
    // The rounded panel, sliced so its corners keep their shape; `active` is the lit variant.
    static engine::ui::Image* AddPanel(engine::Object* object, bool active, glm::vec4 tint);
    static std::shared_ptr<engine::ui::Sprite> PanelSprite(bool active);
    // A controller glyph (CTRLR's numbering) as an image.
    static engine::ui::Image* AddGlyph(engine::Object* object, int glyph);
};
