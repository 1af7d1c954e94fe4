/*
 * Assembles retained-UI screens from small pieces that build on each other. Node makes a bare
 * child, Fill and Place set its rectangle, and Label, Picture and Frame add one visible component
 * to it. Buttons, panels, bars and grids are composed from those. Vertical anchors and offsets
 * grow downwards, with 0 at the parent's top edge. A screen starts with an inactive canvas, adds
 * and configures its pieces, and activates the canvas last.
 */
#include "presentation/UIBuilder.h"

#include "presentation/OurStyles.h"
#include "presentation/ShortSideScaler.h"
#include "varpod/VPImage.h"
#include "varpod/VPUserIntent.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Textures.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

using engine::Object;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Sprite;

namespace {

// One skin's pair of pictures. Both share a single border, so their corners must be the same size
// for a swap not to shift the frame.
struct SkinTextures {
    const char* normal;
    const char* active;
    glm::vec4   border;  // texture pixels: left, top, right, bottom
};

// The frames the immediate-mode skins draw stretched, here nine-sliced so corners stay round.
SkinTextures TexturesOf(UIBuilder::Skin skin) {
    // Fine leaves the switch and uses the return below it, so every path returns a value.
    switch (skin) {
    case UIBuilder::Skin::Menu: return {OurStyles::s_Button4x1Normal, OurStyles::s_Button4x1Active, glm::vec4(48.0f)};
    // Both states use one picture, so a button in this skin looks the same when lit.
    case UIBuilder::Skin::Cursor: return {"Textures/styles/cursor_frame", "Textures/styles/cursor_frame", glm::vec4(24.0f)};
    case UIBuilder::Skin::Fine: break;
    }
    return {"Textures/styles/skinfine_button_normal", "Textures/styles/skinfine_button_active", glm::vec4(24.0f)};
}

// Canvas units, used by LabelledBar: the track and the gap above it take the lowest 18 units of
// the bar.
constexpr float kBarHeight   = 14.0f;
constexpr float kBarLabelGap = 4.0f;

}  // namespace

Object* UIBuilder::Canvas(const std::string& name, float shortSide, int sortOrder) {
    Object* canvas = engine::CreateObject(name);
    // Switched off before any component is added, so none of them becomes active half configured.
    canvas->SetActive(false);
    canvas->AddComponent<engine::ui::Canvas>()->sortOrder = sortOrder;
    auto* scaler = canvas->AddComponent<engine::ui::CanvasScaler>();
    scaler->uiScaleMode         = engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // The reference is square, so shortSide applies whichever side is matched. With a shortSide of
    // 540 on a 1920 x 1080 screen, the height is matched, one unit is 2 pixels and the canvas is
    // 960 units wide.
    scaler->referenceResolution = glm::vec2(shortSide);
    canvas->AddComponent<ShortSideScaler>();  // the matched side follows the screen's turns
    return canvas;
}

void UIBuilder::Activate(Object* canvas) {
    ENGINE_ASSERT("ui", canvas != nullptr);
    canvas->SetActive(true);
}

Object* UIBuilder::Node(Object* parent, const std::string& name) {
    ENGINE_ASSERT("ui", parent != nullptr);  // a node outside every canvas is never drawn
    Object* node = engine::CreateObject(name);
    node->SetParent(parent, false);
    RectTransform::Of(*node);
    return node;
}

RectTransform& UIBuilder::Place(Object* object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
    ENGINE_ASSERT("ui", object != nullptr);
    RectTransform& rt   = RectTransform::Of(*object);
    // With both anchors on one point the rectangle does not stretch with its parent, so sizeDelta
    // is its full size. An anchor of {0.5, 0} with position {0, 40} puts the pivot 40 units below
    // the middle of the parent's top edge.
    rt.anchorMin        = anchor;
    rt.anchorMax        = anchor;
    rt.pivot            = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta        = size;
    return rt;
}

RectTransform& UIBuilder::Fill(Object* object, float inset) {
    ENGINE_ASSERT("ui", object != nullptr);
    RectTransform& rt = RectTransform::Of(*object);
    // Ties all four edges to the parent's, so the object follows its size. Callers below start
    // from this and then move single anchors or offsets.
    rt.Stretch(inset, inset, inset, inset);
    return rt;
}

engine::ui::Text* UIBuilder::Label(Object* parent, const std::string& name, const std::string& text, int fontSize,
                                   engine::TextAnchor alignment, glm::vec4 color) {
    Object* object = Node(parent, name);
    auto* label      = object->AddComponent<engine::ui::Text>();
    label->font      = OurStyles::Font();
    label->fontSize  = fontSize;
    label->alignment = alignment;
    // Text must not catch the pointer, or a caption would block the button it lies on.
    label->raycastTarget = false;
    label->SetColor(color);
    label->SetText(text);
    return label;
}

Image* UIBuilder::Picture(Object* parent, const std::string& name, const std::string& texture, bool preserveAspect) {
    Object* object = Node(parent, name);
    auto* image = object->AddComponent<Image>();
    image->SetSprite(Sprite::Whole(engine::Resources::Load<engine::Texture>(texture)));
    image->preserveAspect = preserveAspect;
    image->raycastTarget  = false;
    return image;
}

std::shared_ptr<Sprite> UIBuilder::SkinSprite(Skin skin, bool active) {
    const SkinTextures textures = TexturesOf(skin);
    auto sprite    = Sprite::Whole(engine::Resources::Load<engine::Texture>(active ? textures.active : textures.normal));
    // The border takes effect in images of the Sliced type, which Frame sets.
    sprite->border = textures.border;
    return sprite;
}

// Leaves raycastTarget at its default, as IntentButton needs the frame to receive the pointer; the
// panel and the bar's track turn it off because they are decoration.
Image* UIBuilder::Frame(Object* parent, const std::string& name, Skin skin) {
    Object* object = Node(parent, name);
    auto* image = object->AddComponent<Image>();
    image->type = Image::Type::Sliced;
    image->SetSprite(SkinSprite(skin));
    return image;
}

Object* UIBuilder::IntentButton(Object* parent, const std::string& name, const std::string& caption, int fontSize,
                                Skin skin, const std::string& intent) {
    Image*  frame  = Frame(parent, name, skin);
    Object* object = frame->GetObject();
    // The lit glass shows under the pointer, while pressed and under the keyboard or pad selection, so
    // a tint stays free for the screen's own highlights (such as the chosen mode).
    auto* button = object->AddComponent<engine::ui::Button>();
    button->transition = engine::ui::Selectable::Transition::SpriteSwap;
    // One lit sprite serves all three states, so moving between them causes no visible change.
    const std::shared_ptr<Sprite> lit = SkinSprite(skin, true);
    button->spriteState.highlightedSprite = lit;
    button->spriteState.pressedSprite     = lit;
    button->spriteState.selectedSprite    = lit;
    // An empty intent is handed on as empty; the object's name is not filled in here.
    object->AddComponent<VPUserIntentButton>()->ValueToSet = intent;
    // Without a caption no Text child is made, which leaves the button free for other content.
    if (!caption.empty()) Fill(Label(object, "Text", caption, fontSize)->GetObject());
    return object;
}

Object* UIBuilder::TitledPanel(Object* parent, const std::string& name, const std::string& title, int titleSize) {
    Image*  frame = Frame(parent, name, Skin::Fine);
    frame->raycastTarget = false;
    Object* panel = frame->GetObject();
    // The title strip's height follows the type size: 20 gives 32 units.
    const float titleHeight = static_cast<float>(titleSize) * 1.6f;
    RectTransform& heading = Fill(Label(panel, "Title", title, titleSize)->GetObject());
    // Pulling the lower anchor up to the top edge makes the strip's height independent of the
    // panel's. The offsets then span 0 to titleHeight below that edge.
    heading.anchorMax = {1.0f, 0.0f};
    heading.SetOffsets({0.0f, 0.0f}, {0.0f, titleHeight});
    RectTransform& content = Fill(Node(panel, s_ContentName));
    // The content begins where the title strip ends and keeps 12 units from the other three edges.
    // The far corner's offsets are negative because they move it inwards.
    content.SetOffsets({12.0f, titleHeight}, {-12.0f, -12.0f});
    return panel;
}

Object* UIBuilder::LabelledBar(Object* parent, const std::string& name, const std::string& label,
                               const std::shared_ptr<Varpod>& value, float full, glm::vec4 barColor) {
    Object* bar = Node(parent, name);
    RectTransform& caption = Fill(Label(bar, "Label", label, 16, engine::TextAnchor::LowerLeft)->GetObject());
    // The caption ends 18 units above the bottom edge. In a bar 40 units high it gets 22, then
    // come the gap of 4 and the track of 14. Its lower-left alignment keeps the text next to the
    // track.
    caption.SetOffsets({0.0f, 0.0f}, {0.0f, -(kBarHeight + kBarLabelGap)});

    Image* track = Frame(bar, "Track", Skin::Fine);
    track->raycastTarget = false;
    track->SetColor({1.0f, 1.0f, 1.0f, 0.6f});
    RectTransform& trackRect = Fill(track->GetObject());
    // Moves the upper anchor down to the bottom edge, so the track keeps its height however tall
    // the bar is.
    trackRect.anchorMin = {0.0f, 1.0f};
    trackRect.SetOffsets({0.0f, -kBarHeight}, {0.0f, 0.0f});

    Object* fillObject = Node(track->GetObject(), "Fill");
    // The inset leaves the track's rim visible around the fill, which is 14 - 2 * 3 = 8 units
    // high.
    Fill(fillObject, 3.0f);
    auto* fill = fillObject->AddComponent<Image>();
    fill->type       = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->raycastTarget = false;
    fill->SetColor(barColor);
    // The binding is set after the component is added, which relies on the canvas still being
    // inactive. A value of 25 with a full of 50 stands for a half-filled bar.
    auto* bound  = fillObject->AddComponent<VPImageSetFilled>();
    bound->varpod = value;
    bound->Full   = full;
    return bar;
}

std::vector<Object*> UIBuilder::GridOfCells(Object* parent, const std::string& name, int columns, int count,
                                            glm::vec2 cellSize, glm::vec2 spacing,
                                            const std::function<void(Object*, int)>& fill) {
    // Calling an empty std::function would throw, so fill is checked even when count is 0. That
    // count is allowed and gives a grid with no cells.
    ENGINE_ASSERT("ui", columns > 0 && count >= 0 && fill);
    Object* grid = Node(parent, name);
    auto* layout = grid->AddComponent<engine::ui::GridLayoutGroup>();
    layout->cellSize        = cellSize;
    layout->spacing         = spacing;
    // Fixing the columns lets the number of rows follow from count: 5 cells in 3 columns make a
    // row of 3 and a row of 2.
    layout->constraint      = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = columns;
    layout->childAlignment  = engine::TextAnchor::MiddleCenter;
    std::vector<Object*> cells;
    for (int i = 0; i < count; ++i) {
        // Cells are named from the grid's name and their index, such as name_0, and each one is
        // filled before the next is created.
        Object* cell = Node(grid, name + "_" + std::to_string(i));
        fill(cell, i);
        cells.push_back(cell);
    }
    return cells;
}
