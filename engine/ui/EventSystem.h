#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvent.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine::ui {

class Canvas;
class Graphic;
class Selectable;

// Sends the pointer, the keyboard and the pad to the canvases' elements. One per world, made on
// demand (Current) on an object "EventSystem" that survives scene loads. It runs in the GUI pass
// after the canvases' layout and before the immediate-mode screens (see Canvas.h).
//
// Pointers: the mouse (left button) and every touch, each on its own; a touch is a pointer from
// Began to Ended (Canceled: it lets go without a click). Screen pixels, top-left origin.
//
// Who gets a press (the overlap rule): the canvases are asked front to back (higher sortOrder
// first, then the one drawn later) and, within a canvas, its graphics front to back (later in the
// hierarchy first); the first raycast target hit takes the event (see Graphic.h for what can be
// hit). Retained canvases are in front of the whole immediate-mode GUI: while the GUI's pointer
// (the first touch, else the mouse) is over a raycast target of a canvas, the immediate-mode GUI
// sees it as covered (Gui::BlockPointerAt in front of every GUI depth): its elements neither hover
// nor press there. Elsewhere the immediate-mode GUI keeps its own depth rules, and what it draws
// never takes the pointer from a canvas.
//
// Navigation (keys, the pad's d-pad and left stick through the "Horizontal" and "Vertical" axes
// when they are defined): a direction moves the selection (see Selectable.h); when nothing is
// selected, the first press of a direction selects firstSelectedGameObject, else the first
// interactable selectable of the front-most canvas. A held direction repeats after repeatDelay,
// every repeatInterval (unscaled time). Submit (Return, KeypadEnter, Space, pad A, the "Submit"
// axis) and Cancel (Escape, pad B, the "Cancel" axis) go to the selected selectable. While it
// captures the keyboard (an input field being edited) none of these are sent. A press on nothing
// clears the selection; a press on a selectable selects it.
class EventSystem : public engine::Component {
public:
    static constexpr float repeatDelay    = 0.5f;
    static constexpr float repeatInterval = 0.12f;
    static constexpr float axisThreshold  = 0.5f;

    ObjectRef firstSelectedGameObject;
    bool      sendNavigationEvents = true;

    static EventSystem* Current();  // makes one when there is none
    static EventSystem* Existing();  // null when none was made

    Object* currentSelectedGameObject() const { return selected_.Get(); }
    void    SetSelectedGameObject(Object* object);  // null: none
    Selectable* currentSelectable() const;

    // Whether a screen point (top-left origin) is over a raycast target of any canvas.
    bool     IsPointerOverUI(glm::vec2 screenPoint) const;
    Graphic* RaycastAll(glm::vec2 screenPoint) const;

    // The GUI pass's UI step; the engine calls it.
    static void ProcessFrame();
    void        Process();

    void OnDisable() override;

private:
    struct Pointer {
        int       id;
        glm::vec2 position;
        glm::vec2 pressPosition;
        Ref<Component> hovered;  // the handlers that took the pointer
        Ref<Component> pressed;
        Ref<Component> dragged;
        bool      down     = false;
        bool      dragging = false;
        bool      seen     = false;  // this frame
    };

    void     ProcessPointers();
    void     ProcessPointer(Pointer& pointer, bool held, bool click, bool hovers, glm::vec2 position);
    void     ReleasePointer(Pointer& pointer, bool click, Object* hit);
    void     Hover(Pointer& pointer, Component* handler);
    Pointer& PointerFor(int id, glm::vec2 position);
    void     ProcessNavigation();
    void     Move(int direction);
    void     SelectFirst();
    void     BlockImmediateGui() const;

    ObjectRef            selected_;
    std::vector<Pointer> pointers_;
    glm::ivec2           heldDirection_{0};
    float                heldFor_    = 0.0f;
    float                nextRepeat_ = 0.0f;
};

}  // namespace engine::ui
