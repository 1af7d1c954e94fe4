#pragma once

#include "varpod/VPBound.h"

#include <memory>
#include <vector>

namespace engine::ui { struct Sprite; }

// The image family: the image element on the member's object.

// sprite = SpriteTable at iValue (an empty entry shows the plain colour); at start and on changes.
// An index outside the table leaves the sprite.
class VPImageSelectInt : public VPBound {
public:
    using VPBound::VPBound;
    std::vector<std::shared_ptr<engine::ui::Sprite>> SpriteTable;

protected:
    unsigned appliesAt() const override { return OnStartApply; }
    void Apply() override;
};

// fill amount = fValue, divided by Full when Full > 0, then by varpodFull's fValue when that is set
// and positive; on activation, at start and on changes of either Varpod.
class VPImageSetFilled : public VPBound {
public:
    using VPBound::VPBound;
    float                   Full = 0.0f;
    std::shared_ptr<Varpod> varpodFull;

    float FillFor() const;  // the amount the values give, before the image clamps it

protected:
    unsigned appliesAt() const override { return OnEnableApply | OnStartApply; }
    std::vector<std::shared_ptr<Varpod>> Listened() const override { return {varpod, varpodFull}; }
    void Apply() override;
};
