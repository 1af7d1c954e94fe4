#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

#include <memory>

namespace engine::ui {

// A sprite (or, without one, plain colour) in its rect.
//   Simple   the whole region stretched over the rect; preserveAspect: fitted inside it, centred
//   Sliced   nine-slice: the sprite's borders keep their size (one texture pixel per canvas unit,
//            shrunk in proportion when the rect is smaller than the two borders), the middle stretches
//   Filled   the part fillAmount of the region shows, cut without stretching:
//              Horizontal  from fillOrigin 0 left, 1 right
//              Vertical    from fillOrigin 0 bottom, 1 top
//              Radial360   around the centre from fillOrigin 0 bottom, 1 right, 2 top, 3 left,
//                          clockwise when fillClockwise
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Type       type           = Type::Simple;
    bool       preserveAspect = false;
    FillMethod fillMethod     = FillMethod::Horizontal;
    int        fillOrigin     = 0;
    bool       fillClockwise  = true;

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void                           SetSprite(std::shared_ptr<Sprite> sprite);
    float                          fillAmount() const { return fillAmount_; }
    void                           SetFillAmount(float amount);  // clamped to 0..1

    void PopulateMesh(UIMesh& mesh) const override;
    bool PollChanges() override;

private:
    struct Fields {
        Type       type;
        bool       preserveAspect;
        FillMethod fillMethod;
        int        fillOrigin;
        bool       fillClockwise;
        Rect       uv;
        glm::vec4  border;
        bool operator==(const Fields&) const = default;
    };
    Fields fields() const;
    void   PopulateSimple(UIMesh& mesh, const Rect& rect) const;
    void   PopulateSliced(UIMesh& mesh, const Rect& rect) const;
    void   PopulateFilled(UIMesh& mesh, const Rect& rect) const;
    void   PopulateRadial(UIMesh& mesh, const Rect& rect, const Rect& uv) const;

    std::shared_ptr<Sprite> sprite_;
    float                   fillAmount_ = 1.0f;
    Fields                  polled_{};
};

}  // namespace engine::ui
