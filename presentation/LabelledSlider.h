#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <vector>

class Varpod;
namespace engine {
class Object;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

// One labelled bar of the campaign display: a label on a tab over a framed bar whose fill shows a
// value, and a selection arrow beside it.
//
//   Build(parent, name)   a bar's objects under parent: "Tab" with "Label", "Frame" with "Fill", "Arrow"
//   SetFillColor(c)       tints every image of ColorableImages (the frame, the fill and the tab)
//   SetTextLabel(s), SetTextColor(c)
//   SetFillVarpod(v)      the fill follows v through a VPImageSetFilled; once only
//   SetArrowEnabled(on)   shows or hides the arrow
class LabelledSlider : public engine::Component {
public:
    static constexpr float Width = 230.0f, Height = 42.0f;  // canvas units
    static constexpr int   LabelSize = 13;

    engine::Ref<engine::ui::Text>               TheLabel;
    std::vector<engine::Ref<engine::ui::Image>> ColorableImages;
    engine::Ref<engine::ui::Image>              FilledImage;
    engine::Ref<engine::ui::Image>              ArrowImage;

    static LabelledSlider* Build(engine::Object* parent, const std::string& name);

    void SetFillColor(const glm::vec4& color);
    void SetTextLabel(const std::string& s);
    void SetTextColor(const glm::vec4& color);
    void SetFillVarpod(const std::shared_ptr<Varpod>& ds);
    void SetArrowEnabled(bool on);
};
