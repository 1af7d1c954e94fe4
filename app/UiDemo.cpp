/*
 * Builds a sample screen out of the engine's UI components. BuildUiDemo creates a camera and a
 * canvas, then hangs the widgets below the canvas; Place makes a positioned object, Framed gives
 * it the shared frame image and Label adds text as a child. Positions are in the units of a 960 x
 * 540 reference screen, which the canvas scaler fits to the window. The first button is selected
 * once everything exists.
 */
#include "app/UiDemo.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/resources/Asset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <string>

namespace app {

namespace {

using namespace engine::ui;

constexpr glm::vec4 kFrameColor{1.0f, 0.55f, 0.1f, 1.0f};
constexpr glm::vec4 kInsideColor{0.08f, 0.1f, 0.16f, 1.0f};
constexpr glm::vec4 kFillColor{0.2f, 0.85f, 0.35f, 1.0f};
constexpr int       kFrameTexture = 32;
constexpr int       kFrameBorder  = 6;

// A frame texture: a bright border of kFrameBorder texels around a dark inside, for nine-slicing.
std::shared_ptr<Sprite> FrameSprite() {
    auto texture = engine::Texture::Blank("ui demo frame", kFrameTexture, kFrameTexture);
    for (int y = 0; y < kFrameTexture; ++y)
        for (int x = 0; x < kFrameTexture; ++x) {
            // True within 6 texels of a side: columns and rows 0 to 5 and 26 to 31.
            const bool      edge  = x < kFrameBorder || y < kFrameBorder || x >= kFrameTexture - kFrameBorder ||
                                    y >= kFrameTexture - kFrameBorder;
            const glm::vec4 color = edge ? kFrameColor : kInsideColor;
            for (int c = 0; c < 4; ++c)
                texture->pixels[static_cast<size_t>((y * kFrameTexture + x) * 4 + c)] = static_cast<uint8_t>(color[c] * 255.0f);
        }
    auto sprite    = Sprite::Whole(texture);
    // The slice border is 8 texels, two more than the bright edge, so the 16 x 16 middle that gets
    // stretched is dark throughout and has dark neighbours.
    sprite->border = glm::vec4(static_cast<float>(kFrameBorder + 2));
    return sprite;
}

RectTransform& Place(engine::Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    engine::Object* object = engine::CreateObject(name);
    object->SetParent(parent, false);
    RectTransform& rt   = RectTransform::Of(*object);
    // With both anchors and the pivot at one point, the size stays fixed and the position is the
    // distance between that point of the parent and the same point of the object. Anchor x = 1
    // with position -40 and width 200 covers x 720 to 920 on the 960-wide reference.
    rt.anchorMin        = rt.anchorMax = rt.pivot = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta        = size;
    return rt;
}

// The text sits on a child object, apart from the image or widget on the parent, and is stretched
// over that parent. The component is returned so that a caller can wire it up, as the input field
// does.
Text& Label(engine::Object* parent, const std::string& text, int size, engine::TextAnchor alignment) {
    engine::Object* object = engine::CreateObject("Label");
    object->SetParent(parent, false);
    RectTransform::Of(*object).Stretch(8, 0, 8, 0);
    Text* label      = object->AddComponent<Text>();
    label->fontSize  = size;
    label->alignment = alignment;
    label->SetText(text);
    return *label;
}

Image& Framed(RectTransform& rt, const std::shared_ptr<Sprite>& frame) {
    Image* image = rt.GetObject()->AddComponent<Image>();
    image->SetSprite(frame);
    // Sliced drawing uses the sprite's border, so one small texture frames the panel, the buttons,
    // the toggle box and the field at their different sizes.
    image->type = Image::Type::Sliced;
    return *image;
}

}  // namespace

void BuildUiDemo() {
    engine::Object* camera = engine::CreateObject("Main Camera");
    auto*           cam    = camera->AddComponent<engine::Camera>();
    cam->clearFlags        = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor   = {0.02f, 0.02f, 0.05f, 1.0f};

    engine::Object* canvas = engine::CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* scaler                = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode         = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // A 1920 x 1080 window is twice the reference both ways, so the match weight below matters
    // only for other aspect ratios.
    scaler->referenceResolution = {960, 540};
    scaler->matchWidthOrHeight  = 0.5f;
    const auto frame            = FrameSprite();

    RectTransform& title = Place(canvas, "Title", {0.5f, 0.0f}, {0, 16}, {900, 48});
    Label(title.GetObject(), "engine/ui sample", 36, engine::TextAnchor::MiddleCenter);

    RectTransform& panel = Place(canvas, "Panel", {0.0f, 0.0f}, {40, 90}, {380, 300});
    Framed(panel, frame);
    auto* column    = panel.GetObject()->AddComponent<VerticalLayoutGroup>();
    column->padding = {20, 20, 20, 20};
    column->spacing = 12;
    // The group takes over the size of its children, so the 100 x 60 given to the cells below is
    // only a starting value. Of the panel's 300 units of height, 40 go to padding and 24 to two
    // gaps, which leaves 236 for three buttons.
    column->childControlWidth = column->childControlHeight = column->childForceExpandWidth = column->childForceExpandHeight = true;
    Button* first = nullptr;
    for (const char* name : {"Play", "Options", "Quit"}) {
        RectTransform& cell = Place(panel.GetObject(), name, {0.0f, 0.0f}, {0, 0}, {100, 60});
        Framed(cell, frame);
        Button* button = cell.GetObject()->AddComponent<Button>();
        Label(cell.GetObject(), name, 24, engine::TextAnchor::MiddleCenter);
        if (first == nullptr) first = button;
    }

    RectTransform& dial = Place(canvas, "Radial", {1.0f, 0.0f}, {-40, 90}, {200, 200});
    Image*         ring = dial.GetObject()->AddComponent<Image>();
    ring->SetColor(kFillColor);
    ring->type          = Image::Type::Filled;
    ring->fillMethod    = Image::FillMethod::Radial360;
    ring->fillOrigin    = 2;
    // 0.625 of a full circle is 225 degrees.
    ring->SetFillAmount(0.625f);

    RectTransform& bar = Place(canvas, "Bar", {1.0f, 0.0f}, {-40, 320}, {300, 24});
    bar.GetObject()->AddComponent<Image>()->SetColor(kInsideColor * 2.0f);
    RectTransform& barFill = Place(bar.GetObject(), "Fill", {0.0f, 0.0f}, {0, 0}, {300, 24});
    // Replaces the anchors and size given to Place, so the fill follows its parent bar; at 0.4 it
    // covers 120 of the 300 units.
    barFill.Stretch();
    Image* fill = barFill.GetObject()->AddComponent<Image>();
    fill->SetColor(kFrameColor);
    fill->type = Image::Type::Filled;
    fill->SetFillAmount(0.4f);

    // The box covers x 620 to 650 and its label, a separate object on the canvas, 660 to 920, a
    // gap of 10 units.
    RectTransform& check = Place(canvas, "Toggle", {1.0f, 0.0f}, {-310, 370}, {30, 30});
    Framed(check, frame);
    auto* toggle      = check.GetObject()->AddComponent<Toggle>();
    RectTransform& mark = Place(check.GetObject(), "Check", {0.5f, 0.5f}, {0, 0}, {14, 14});
    Image* markImage  = mark.GetObject()->AddComponent<Image>();
    markImage->SetColor(kFillColor);
    // Linked before the toggle is switched on, so the state has a graphic to act on.
    toggle->graphic   = markImage;
    toggle->SetIsOn(true);
    RectTransform& toggleText = Place(canvas, "Toggle label", {1.0f, 0.0f}, {-40, 370}, {260, 30});
    Label(toggleText.GetObject(), "a toggle, on", 20, engine::TextAnchor::MiddleLeft);

    RectTransform& track = Place(canvas, "Slider", {1.0f, 0.0f}, {-40, 420}, {300, 12});
    track.GetObject()->AddComponent<Image>()->SetColor(kInsideColor * 3.0f);
    auto*          slider = track.GetObject()->AddComponent<Slider>();
    RectTransform& handle = Place(track.GetObject(), "Handle", {0.5f, 0.5f}, {0, 0}, {20, 28});
    handle.sizeDelta      = {20, 16};
    handle.GetObject()->AddComponent<Image>();
    // The slider keeps a pointer to the handle's transform, so the handle must live as long as the
    // slider does. It is set before the value, which decides where the handle goes.
    slider->handleRect = &handle;
    slider->SetValue(0.7f);

    RectTransform& field = Place(canvas, "Field", {0.0f, 0.0f}, {40, 420}, {380, 44});
    Framed(field, frame);
    auto* input          = field.GetObject()->AddComponent<InputField>();
    // The label starts empty; the text is set through the input field, once it has a component to
    // show it in.
    input->textComponent = &Label(field.GetObject(), "", 22, engine::TextAnchor::MiddleLeft);
    input->SetText("type here");

    // first is Play, the first name in the loop above, so it cannot be null here.
    engine::ui::EventSystem::Current()->SetSelectedGameObject(first->GetObject());
}

}  // namespace app
