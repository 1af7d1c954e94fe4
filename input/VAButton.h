#pragma once

#include "engine/core/Component.h"
#include "engine/gui/Rect.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace engine {
class Texture;
}

// A virtual analog button: a ring appears where a finger lands inside r_downable, and the finger's
// offset from that point, in units of deflectionRadius, is the output (x right, y up). One finger is
// tracked at a time, also after it leaves r_downable, until it lifts.
class VAButton : public engine::Component {
public:
    static constexpr const char* s_RingTexture        = "Textures/uibuttons/20130926_button_ring";
    static constexpr float       RingFraction         = 0.2f;  // ring side, of the screen height
    static constexpr float       FingerFraction       = 0.7f;  // finger side, of the ring side
    static constexpr float       DefaultMinMagnitude  = 0.2f;
    static constexpr int         LabelFontSize        = 10;

    std::shared_ptr<engine::Texture> t2d_button_ring;
    engine::Rect r_button_ring;
    engine::Rect r_button_finger;
    engine::Rect r_label;
    std::string  label;
    glm::vec4    labelColor{0.7f, 0.7f, 0.7f, 1.0f};
    glm::vec3    output{0.0f};
    float        minMagnitude = 0.0f;  // 0 means the default dead zone
    bool         fingerDown   = false;
    float        deflectionRadius = 0.0f;
    bool         constrainFingerCenterWithinRing = true;
    glm::vec2    v2down{0.0f};
    int          fingerId = 0;

    const engine::Rect& r_downable() const { return r_downable_; }
    void SetR_downable(const engine::Rect& r) { r_downable_ = r; r_label = r; }

    void Start() override;
    void Update() override;
    void OnGui() override;

private:
    void UpdateOutput(glm::vec2 p);
    void Constrain();
    static engine::Rect CentredSquare(glm::vec2 centre, float side);

    engine::Rect r_downable_;
};
