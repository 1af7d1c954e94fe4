#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvent.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <vector>

namespace engine::ui {

class Graphic;
class RectTransform;
struct Sprite;

// Something the pointer and keyboard/pad navigation can select and act on: the base of Button,
// Toggle, Slider and InputField.
//
// State, in precedence: disabled (not interactable, or a CanvasGroup above says so), pressed (held
// down by a pointer that is over it), selected (the EventSystem's selection), highlighted (a mouse
// over it), normal. targetGraphic shows the state: as a tint (ColorTint, its colours multiply the
// graphic's colour) or as a sprite (SpriteSwap, for an Image target; null keeps the image's own).
// The default selected colour is a clear highlight, so a keyboard or pad player sees the selection.
//
// Navigation, when selected (arrow keys, d-pad, left stick):
//   None       it keeps the selection
//   Automatic  the nearest active, interactable selectable in that direction, by the distance from
//              this one's edge to its centre, weighted against sideways distance
//   Explicit   selectOnUp/Down/Left/Right (null: stay)
class Selectable : public engine::Component, public PointerHoverHandler, public PointerPressHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };
    enum class MoveDirection { Left, Up, Right, Down };

    struct ColorBlock {
        glm::vec4 normalColor{1.0f};
        glm::vec4 highlightedColor{0.92f, 0.92f, 0.92f, 1.0f};
        glm::vec4 pressedColor{0.7f, 0.7f, 0.7f, 1.0f};
        glm::vec4 selectedColor{1.0f, 0.82f, 0.35f, 1.0f};
        glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    };
    struct SpriteState {
        std::shared_ptr<Sprite> highlightedSprite, pressedSprite, selectedSprite, disabledSprite;
    };
    struct Navigation {
        enum class Mode { None, Automatic, Explicit };
        Mode             mode = Mode::Automatic;
        Ref<Selectable>  selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
    };

    Transition   transition = Transition::ColorTint;
    ColorBlock   colors;
    SpriteState  spriteState;
    Ref<Graphic> targetGraphic;  // null: the first Graphic on this object, found on enable
    Navigation   navigation;

    bool  interactable() const { return interactable_; }
    void  SetInteractable(bool interactable);
    bool  IsInteractable() const;  // interactable(), active, and allowed by the CanvasGroups above
    State currentState() const;

    void Select();  // makes it the EventSystem's selection
    bool IsSelected() const;

    // The selectable navigation reaches from here; null: none.
    Selectable* FindSelectable(MoveDirection direction) const;
    RectTransform& rectTransform();

    // From the EventSystem.
    virtual void OnSelect() { RefreshLook(); }
    virtual void OnDeselect() { RefreshLook(); }
    virtual void OnMove(MoveDirection direction);  // navigates; sliders take their own axis
    virtual void OnSubmit() {}
    virtual void OnCancel() {}
    // True while it takes the keyboard for itself (an input field being edited): the EventSystem
    // then sends it no navigation, Submit or Cancel.
    virtual bool capturesKeyboard() const { return false; }

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent&) override {}

    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<Selectable*>& all();  // every enabled selectable on an active object

protected:
    friend class Canvas;
    void RefreshLook();  // shows currentState() on the target graphic
    bool pointerInside() const { return hovered_ > 0; }
    bool pointerDown() const { return pressedBy_ != 0; }

private:
    Graphic* Target() const;

    bool  interactable_ = true;
    int   hovered_      = 0;  // pointers over it
    int   pressedBy_    = 0;  // pointers holding it down
    State shown_        = State::Normal;
    bool  shownOnce_    = false;
    std::shared_ptr<Sprite> baseSprite_;
};

}  // namespace engine::ui
