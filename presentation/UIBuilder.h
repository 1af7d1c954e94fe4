#pragma once

#include "engine/gui/GuiStyle.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Varpod;

namespace engine {
class Object;
namespace ui {
class Image;
class RectTransform;
class Text;
struct Sprite;
}  // namespace ui
}  // namespace engine

// The pieces retained-UI screens are built from, in the look of the immediate-mode screens (the Play
// font, the glass buttons with their cyan rims, the cyan and yellow texts).
//
// Rules:
//   - A screen is built under one canvas made by Canvas(); the canvas stays inactive until the screen
//     calls Activate() on it, so bound components are configured before they first become active.
//   - Sizes and positions are canvas units: the canvas scaler keeps shortSide units along the shorter
//     side of the screen (gameoptions2 uses 600), and the layout is recomputed on every resize.
//   - Every function returns the new object (or its main component) so a screen can bind it further.
//   - Names are the objects' names, and for buttons the intent they signal (unless `intent` is given).
class UIBuilder {
public:
    enum class Skin { Menu, Fine, Cursor };  // the 4:1 menu button, the fine nine-sliced frame, a bare rim

    static constexpr glm::vec4 White{1.0f};
    static constexpr glm::vec4 Selected{1.0f, 1.0f, 0.5f, 1.0f};       // as the immediate-mode screens' choice
    static constexpr glm::vec4 Description{0.6f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 SelectedFrame{0.55f, 1.0f, 0.45f, 1.0f};  // cyan rim tinted green

    // canvas
    static engine::Object* Canvas(const std::string& name, float shortSide, int sortOrder = 0);
    static void            Activate(engine::Object* canvas);

    // placement
    static engine::Object*            Node(engine::Object* parent, const std::string& name);
    static engine::ui::RectTransform& Place(engine::Object* object, glm::vec2 anchor, glm::vec2 position,
                                            glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f));
    static engine::ui::RectTransform& Fill(engine::Object* object, float inset = 0.0f);

    // elements
    static engine::ui::Text*  Label(engine::Object* parent, const std::string& name, const std::string& text,
                                    int fontSize, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                                    glm::vec4 color = White);
    static engine::ui::Image* Picture(engine::Object* parent, const std::string& name, const std::string& texture,
                                      bool preserveAspect = true);
    static engine::ui::Image* Frame(engine::Object* parent, const std::string& name, Skin skin);
    static std::shared_ptr<engine::ui::Sprite> SkinSprite(Skin skin, bool active = false);

    // A button on a skin frame with a centred caption; a click signals `intent`, else its name.
    static engine::Object* IntentButton(engine::Object* parent, const std::string& name, const std::string& caption,
                                        int fontSize, Skin skin, const std::string& intent = "");
    // A frame with a title along its top; the content goes into the returned panel's "Content" child.
    static engine::Object* TitledPanel(engine::Object* parent, const std::string& name, const std::string& title,
                                       int titleSize);
    // A label above a horizontal bar whose fill follows `value` (a float; `full` is the value of a
    // full bar).
    static engine::Object* LabelledBar(engine::Object* parent, const std::string& name, const std::string& label,
                                       const std::shared_ptr<Varpod>& value, float full, glm::vec4 barColor);
    // `count` cells in rows of `columns`, laid out by a grid layout from the parent's top left;
    // fill(cell, index) makes each cell's contents. The cells are siblings in index order.
    static std::vector<engine::Object*> GridOfCells(engine::Object* parent, const std::string& name, int columns,
                                                    int count, glm::vec2 cellSize, glm::vec2 spacing,
                                                    const std::function<void(engine::Object*, int)>& fill);

    static constexpr const char* s_ContentName = "Content";
};
