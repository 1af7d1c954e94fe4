#pragma once

#include "engine/core/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine::ui {

class Canvas;
class RectTransform;
class UIMesh;

// Something a canvas draws in its object's rect, and what the pointer hits. A graphic is hit when
// raycastTarget is on, it is active and enabled, no CanvasGroup above turns raycasts off, the point
// is inside every RectMask2D above it, and IsRaycastLocationValid says so. A graphic that draws
// nothing (PopulateMesh leaves the mesh empty) still catches presses.
//
// The drawn colour is color() times the tint its Selectable sets (transition looks) times the
// alpha of the CanvasGroups above.
class Graphic : public engine::Component {
public:
    bool raycastTarget = true;

    glm::vec4 color() const { return color_; }
    void      SetColor(glm::vec4 color);
    glm::vec4 tint() const { return tint_; }
    void      SetTint(glm::vec4 tint);  // the transition look; white: none

    RectTransform& rectTransform();
    const RectTransform& rectTransform() const;
    Canvas*        canvas() const;

    virtual bool IsRaycastLocationValid(glm::vec2 screenPoint) const;  // default: inside the rect
    // Adds this graphic's quads for its current rect; the canvas calls it when rebuilding.
    virtual void PopulateMesh(UIMesh& mesh) const = 0;
    // The canvas calls it every frame: true when a public field changed since the last call, so
    // the mesh must be rebuilt. The default compares nothing.
    virtual bool PollChanges() { return false; }

    void SetVerticesDirty();  // the look changed: the canvas rebuilds its mesh
    void SetLayoutDirty();    // the size it wants changed: the canvas lays out again

    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec4 color_{1.0f};
    glm::vec4 tint_{1.0f};
};

}  // namespace engine::ui
