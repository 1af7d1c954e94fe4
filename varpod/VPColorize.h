#pragma once

#include "engine/core/Ref.h"
#include "engine/render/Gradient.h"
#include "varpod/VPBound.h"

#include <glm/vec4.hpp>

#include <vector>

class VPColorableAbstraction;

// The colour family. VPColorize* colour the text and the image on their object through a
// VPColorableAbstraction of their own (made at their first activation, kept after that);
// VPImageColorGet* colour the image element directly. Table lookups outside the table leave the
// colour as it is.

class VPColorizeBound : public VPBound {
public:
    using VPBound::VPBound;

protected:
    void Gather() override;
    void Apply() override;
    virtual bool ColorFor(glm::vec4& color) = 0;  // false: leave the colour
    VPColorableAbstraction* colorable();

private:
    engine::Ref<VPColorableAbstraction> colorable_;
};

// colour = colorValue; on activation, at start and on changes.
class VPColorizeSetColor : public VPColorizeBound {
public:
    using VPColorizeBound::VPColorizeBound;

protected:
    unsigned appliesAt() const override { return OnEnableApply | OnStartApply; }
    bool ColorFor(glm::vec4& color) override;
};

// alpha = fValue, the rest of the colour kept; on activation, at start and on changes.
class VPColorizeSetAlpha : public VPColorizeBound {
public:
    using VPColorizeBound::VPColorizeBound;

protected:
    unsigned appliesAt() const override { return OnEnableApply | OnStartApply; }
    bool ColorFor(glm::vec4& color) override;
};

// colour = ColorLookup at fValue; on activation and on changes.
class VPColorizeLookupGradient : public VPColorizeBound {
public:
    using VPColorizeBound::VPColorizeBound;
    engine::Gradient ColorLookup;

protected:
    unsigned appliesAt() const override { return OnEnableApply; }
    bool ColorFor(glm::vec4& color) override;
};

// colour = ColorTable at iValue; with MatchIndexValue, entry 1 when iValue equals the match value
// (the object's position among its siblings with UseSiblingIndex, else IndexValueToMatch) and entry 0
// otherwise. On activation and on changes.
class VPColorizeLookupTable : public VPColorizeBound {
public:
    using VPColorizeBound::VPColorizeBound;
    std::vector<glm::vec4> ColorTable;
    bool MatchIndexValue   = false;
    int  IndexValueToMatch = 0;
    bool UseSiblingIndex   = false;

protected:
    unsigned appliesAt() const override { return OnEnableApply; }
    bool ColorFor(glm::vec4& color) override;
};

// The image's colour = ColorLookup at fValue; at start and on changes.
class VPImageColorGetFloat : public VPBound {
public:
    using VPBound::VPBound;
    engine::Gradient ColorLookup;

protected:
    unsigned appliesAt() const override { return OnStartApply; }
    void Apply() override;
};

// The image's colour = ColorTable at iValue; on activation and on changes.
class VPImageColorGetInt : public VPBound {
public:
    using VPBound::VPBound;
    std::vector<glm::vec4> ColorTable{{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}};

protected:
    unsigned appliesAt() const override { return OnEnableApply; }
    void Apply() override;
};

// The object's position among its parent's children (0 for an object at the root).
int VPSiblingIndex(const engine::Object& object);
