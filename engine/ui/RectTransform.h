#pragma once

#include "engine/core/Component.h"
#include "engine/gui/Rect.h"

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

namespace engine {
class Object;
}

namespace engine::ui {

class Canvas;

// Where a UI element sits inside its parent's rect. Everything is in canvas units with the GUI's
// convention: origin at the TOP LEFT, y downward; (0,0) is the parent's top-left corner and (1,1)
// its bottom-right.
//
//   anchorMin, anchorMax  fractions of the parent rect; equal: the element keeps its size,
//                         apart: its edges follow the parent's (stretch)
//   anchoredPosition      the pivot's offset from the anchor point (the pivot-weighted point
//                         between the anchors)
//   sizeDelta             the size minus the anchors' span
//   pivot                 the fraction of the element that anchoredPosition places, and the
//                         centre of rotation and scale
//   localRotation         degrees, clockwise on screen; localScale multiplies around the pivot
//
// The fields are plain data: set them and the canvas notices the change at its next layout (each
// element's inputs are compared with the ones last laid out; nothing is recomputed otherwise).
// rect(), screenRect() and Contains() report the last layout: the canvas lays out at the start of
// the GUI pass and again before it draws, and Canvas::ForceUpdate lays out at once.
class RectTransform : public engine::Component {
public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 pivot{0.5f};
    float     localRotation = 0.0f;
    glm::vec2 localScale{1.0f};

    static RectTransform& Of(Object& object);  // adds one when missing

    // The corners' offsets from the anchors (top-left from anchorMin, bottom-right from anchorMax).
    void      SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax);
    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    // Fills the parent: anchors (0,0)-(1,1), the given insets from its edges.
    void      Stretch(float left = 0.0f, float top = 0.0f, float right = 0.0f, float bottom = 0.0f);

    Rect      rect() const { return rect_; }      // local: relative to the pivot, in canvas units
    Rect      screenRect() const;                 // screen pixels: the box around the rotated rect
    bool      Contains(glm::vec2 screenPoint) const;  // screen pixels, top-left origin
    glm::mat3 localToScreen() const { return toScreen_; }
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;
    Canvas*   canvas() const;                      // the canvas it is laid out by; null outside one

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class Canvas;
    struct Inputs {
        glm::vec2 anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
        float     localRotation;
        glm::vec2 localScale;
        Rect      parentRect;
        bool operator==(const Inputs&) const = default;
    };
    Inputs inputs() const;

    Rect      rect_;
    glm::mat3 toScreen_{1.0f};
    glm::mat3 toLocal_{1.0f};
    Inputs    laidOut_{};
    bool      everLaidOut_ = false;
};

}  // namespace engine::ui
