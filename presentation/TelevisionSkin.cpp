/*
 * Builds the pieces of the television screens: a canvas, placed child objects, and the text,
 * panels and glyphs put on them. A caller makes a canvas first, places objects under it, then adds
 * one of the visual components to each. The text and images are all set not to be raycast targets,
 * so they are for display and do not catch a pointer.
 */
#include "presentation/TelevisionSkin.h"

#include "presentation/CTRLR.h"
#include "presentation/OurStyles.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

const glm::vec4 TelevisionSkin::Panel{1.0f, 1.0f, 1.0f, 0.55f};
const glm::vec4 TelevisionSkin::PanelChosen{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 TelevisionSkin::Dim{0.0f, 0.0f, 0.0f, 0.55f};
const glm::vec4 TelevisionSkin::Caption{0.6f, 1.0f, 1.0f, 1.0f};

// Matching is fixed to the height, so the layout scales with the height of the screen and a wider
// screen only adds room at the sides.
engine::Object* TelevisionSkin::MakeCanvas(const std::string& name, int sortOrder) {
    engine::Object* object = engine::CreateObject(name);
    auto*           scaler = object->AddComponent<engine::ui::CanvasScaler>();
    scaler->uiScaleMode         = engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = ReferenceResolution;
    scaler->matchWidthOrHeight  = 1.0f;
    object->AddComponent<engine::ui::Canvas>()->sortOrder = sortOrder;
    return object;
}

engine::Object* TelevisionSkin::Place(engine::Object* parent, const std::string& name, glm::vec2 anchor,
                                      glm::vec2 position, glm::vec2 size) {
    engine::Object* object = engine::CreateObject(name);
    object->SetParent(parent, false);
    engine::ui::RectTransform& rt = engine::ui::RectTransform::Of(*object);
    // One value serves as both anchors and the pivot, so an object is pinned by the same point of
    // itself as of its parent: (0.5, 0.5) centres it, and a corner value sets it into that corner.
    // As the two anchors coincide, size is the object's own size and does not stretch with the
    // parent.
    rt.anchorMin = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta        = size;
    return object;
}

engine::ui::Text* TelevisionSkin::AddText(engine::Object* object, const std::string& text, int size, glm::vec4 color) {
    auto* label               = object->AddComponent<engine::ui::Text>();
    label->fontSize           = size;
    label->alignment          = engine::TextAnchor::MiddleCenter;
    // Text too long for its rectangle runs past the edges instead of wrapping or being cut, so the
    // caller has to leave enough room around it.
    label->horizontalOverflow = engine::ui::Text::HorizontalWrapMode::Overflow;
    label->verticalOverflow   = engine::ui::Text::VerticalWrapMode::Overflow;
    label->raycastTarget      = false;
    label->SetColor(color);
    label->SetText(text);
    return label;
}

std::shared_ptr<engine::ui::Sprite> TelevisionSkin::PanelSprite(bool active) {
    const char* path = active ? OurStyles::s_Button4x1Active : OurStyles::s_Button4x1Normal;
    auto sprite      = engine::ui::Sprite::Whole(engine::Resources::Load<engine::Texture>(path));
    // The border marks the edge strips that a sliced image keeps unstretched. AddPanel relies on
    // it to keep the button's corners in shape on panels of other sizes.
    sprite->border   = glm::vec4(PanelBorder);
    return sprite;
}

// The picture and the tint are chosen separately, so a caller that changes a panel's state has to
// consider both.
engine::ui::Image* TelevisionSkin::AddPanel(engine::Object* object, bool active, glm::vec4 tint) {
    auto* image          = object->AddComponent<engine::ui::Image>();
    image->type          = engine::ui::Image::Type::Sliced;
    image->raycastTarget = false;
    image->SetSprite(PanelSprite(active));
    image->SetColor(tint);
    return image;
}

engine::ui::Image* TelevisionSkin::AddGlyph(engine::Object* object, int glyph) {
    auto* image           = object->AddComponent<engine::ui::Image>();
    // Glyph pictures keep their proportions inside whatever rectangle the object has, so a round
    // button stays round.
    image->preserveAspect = true;
    image->raycastTarget  = false;
    image->SetSprite(engine::ui::Sprite::Whole(CTRLR::GetTexture(glyph)));
    return image;
}
