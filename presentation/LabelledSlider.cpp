/*
 * Builds a labelled bar out of UI objects and then changes it through references stored on the
 * component. Build creates the tab, frame, fill and arrow, and records them last; the setters rely
 * on those references and do nothing when one is empty. The sprites are shared between bars, while
 * colour, text and the bound value belong to each bar's own objects.
 */
#include "presentation/LabelledSlider.h"

#include "presentation/CampaignArt.h"
#include "presentation/UIBuilder.h"
#include "varpod/VPImage.h"

#include "engine/core/Object.h"
#include "engine/resources/Asset.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace {

constexpr float kLabelHeight = 17.0f;
constexpr float kTabPadding = 7.0f;
constexpr float kArrowSide = 16.0f;
constexpr float kArrowGap = 4.0f;

struct BarSprites {
    std::shared_ptr<engine::ui::Sprite> frame, fill, arrow, tab;
};

// Painted once and shared by every bar.
const BarSprites& Sprites() {
    // A function-local static, so the painting waits for the first bar and runs once.
    static const BarSprites sprites = [] {
        BarSprites s;
        s.frame = engine::ui::Sprite::Whole(CampaignArt::BarFrame());
        // The border keeps the corners unstretched when the image is drawn as Sliced; the tab
        // needs it too, since its width changes with the text.
        s.frame->border = glm::vec4(static_cast<float>(CampaignArt::BarBorder));
        s.fill = engine::ui::Sprite::Whole(CampaignArt::BarFill());
        s.arrow = engine::ui::Sprite::Whole(CampaignArt::BarArrow());
        s.tab = engine::ui::Sprite::Whole(CampaignArt::BarTab());
        s.tab->border = glm::vec4(static_cast<float>(CampaignArt::TabBorder));
        return s;
    }();
    return sprites;
}

engine::ui::Image* BarImage(engine::Object* parent, const char* name, const std::shared_ptr<engine::ui::Sprite>& sprite) {
    auto* image = UIBuilder::Node(parent, name)->AddComponent<engine::ui::Image>();
    image->SetSprite(sprite);
    // The bar's pictures take no presses, so these reach whatever lies behind.
    image->raycastTarget = false;
    return image;
}

}  // namespace

LabelledSlider* LabelledSlider::Build(engine::Object* parent, const std::string& name) {
    engine::Object* bar = UIBuilder::Node(parent, name);
    UIBuilder::Place(bar, {0.0f, 0.0f}, {0.0f, 0.0f}, {Width, Height}, {0.0f, 0.0f});
    auto* slider = bar->AddComponent<LabelledSlider>();

    // The label sits on a tab in the bar's colour, so each label colour reads on its own bar's colour.
    engine::ui::Image* tab = BarImage(bar, "Tab", Sprites().tab);
    tab->type = engine::ui::Image::Type::Sliced;
    // The starting width is padding alone, 14 units, matching the empty label; SetTextLabel widens
    // it.
    UIBuilder::Place(tab->GetObject(), {0.0f, 0.0f}, {kArrowSide + kArrowGap, 0.0f}, {2.0f * kTabPadding, kLabelHeight},
                     {0.0f, 0.0f});
    engine::ui::Text* label = UIBuilder::Label(tab->GetObject(), "Label", "", LabelSize, engine::TextAnchor::MiddleCenter);
    UIBuilder::Fill(label->GetObject());

    engine::ui::Image* frame = BarImage(bar, "Frame", Sprites().frame);
    frame->type = engine::ui::Image::Type::Sliced;
    engine::ui::RectTransform& frameRect = UIBuilder::Fill(frame->GetObject());
    // Leaves 20 units at the side for the arrow and its gap and 17 for the label, so the frame
    // measures 210 by 25 within the 230 by 42 bar.
    frameRect.SetOffsets({kArrowSide + kArrowGap, kLabelHeight}, {0.0f, 0.0f});

    // A child of the frame, so it follows the frame's rectangle, inset by 3 units to leave the
    // border visible.
    engine::ui::Image* fill = BarImage(frame->GetObject(), "Fill", Sprites().fill);
    fill->type = engine::ui::Image::Type::Filled;
    fill->fillMethod = engine::ui::Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    UIBuilder::Fill(fill->GetObject(), 3.0f);

    engine::ui::Image* arrow = BarImage(bar, "Arrow", Sprites().arrow);
    // Half of the 25 units beside the label is 12.5, which centres the arrow on the frame.
    UIBuilder::Place(arrow->GetObject(), {0.0f, 1.0f}, {0.0f, -(Height - kLabelHeight) * 0.5f}, {kArrowSide, kArrowSide},
                     {0.0f, 0.5f});

    slider->TheLabel = label;
    // The arrow is left out and keeps its own colour when the bar is tinted.
    slider->ColorableImages = {frame, fill, tab};
    slider->FilledImage = fill;
    slider->ArrowImage = arrow;
    slider->SetArrowEnabled(false);
    return slider;
}

void LabelledSlider::SetFillColor(const glm::vec4& color) {
    for (const auto& image : ColorableImages)
        if (engine::ui::Image* i = image.Get()) i->SetColor(color);
}

void LabelledSlider::SetTextLabel(const std::string& s) {
    engine::ui::Text* label = TheLabel.Get();
    if (!label) return;
    label->SetText(s);
    // Measured after SetText, so the width belongs to the new text: a preferred width of 40 gives
    // a tab of 54.
    if (engine::Object* tab = label->GetObject()->parent())  // the tab fits the text
        engine::ui::RectTransform::Of(*tab).sizeDelta.x = label->PreferredSize().x + 2.0f * kTabPadding;
}

void LabelledSlider::SetTextColor(const glm::vec4& color) {
    if (engine::ui::Text* label = TheLabel.Get()) label->SetColor(color);
}

void LabelledSlider::SetFillVarpod(const std::shared_ptr<Varpod>& ds) {
    engine::ui::Image* fill = FilledImage.Get();
    // An existing binding wins: a later call changes nothing, even with a different Varpod.
    if (!fill || fill->GetComponent<VPImageSetFilled>()) return;
    // The binding reads its value when it becomes active, so it is added while the object is not.
    engine::Object* object = fill->GetObject();
    object->SetActive(false);
    object->AddComponent<VPImageSetFilled>()->varpod = ds;
    object->SetActive(true);
}

void LabelledSlider::SetArrowEnabled(bool on) {
    if (engine::ui::Image* arrow = ArrowImage.Get()) arrow->GetObject()->SetActive(on);
}
