#pragma once

#include "engine/core/Component.h"

namespace engine::ui {

// Settings for a whole subtree, on its root object. Nested groups combine: alphas multiply, and
// interactable or blocksRaycasts off anywhere above turns it off below.
//   alpha           multiplies the alpha of every graphic below
//   interactable    off: selectables below look and act disabled
//   blocksRaycasts  off: graphics below are not hit by the pointer (presses go to what is behind)
class CanvasGroup : public engine::Component {
public:
    float alpha          = 1.0f;
    bool  interactable   = true;
    bool  blocksRaycasts = true;

    // The combined settings for an object (its own group and those above, up to its canvas).
    static float AlphaAt(const Object* object);
    static bool  InteractableAt(const Object* object);
    static bool  BlocksRaycastsAt(const Object* object);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::ui
