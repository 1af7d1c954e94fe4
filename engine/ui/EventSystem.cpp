/*
 * Turns the frame's mouse, touch, keyboard and pad input into calls on UI components. ProcessFrame
 * finds or creates the one event system and runs pointers first, then navigation, then the block
 * on the immediate-mode GUI, so navigation already sees a selection changed by a click. Pointers
 * go through a raycast over the root canvases to the nearest handler up the hierarchy, and each
 * keeps its hover, press and drag targets between frames. Those targets are held as handles and
 * looked up again before each call, because a listener may disable or destroy components.
 */
#include "engine/ui/EventSystem.h"
#include "engine/context/Context.h"

#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

constexpr const char* objectName     = "EventSystem";
constexpr const char* horizontalAxis = "Horizontal";
constexpr const char* verticalAxis   = "Vertical";
constexpr const char* submitAxis     = "Submit";
constexpr const char* cancelAxis     = "Cancel";
constexpr KeyCode     submitKeys[]   = {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::Space, KeyCode::JoystickButton0};
constexpr KeyCode     cancelKeys[]   = {KeyCode::Escape, KeyCode::JoystickButton1};
// Pad d-pad buttons (10 up, 11 down, 12 left, 13 right), for pads that report no d-pad axes.
constexpr KeyCode padUp = KeyCode::JoystickButton10, padDown = KeyCode::JoystickButton11;
constexpr KeyCode padLeft = KeyCode::JoystickButton12, padRight = KeyCode::JoystickButton13;

// Kept as a plain component handle and checked by type: a handle made in an earlier world (tests
// make one per engine) may name a different component of the current one.
Ref<Component>& CurrentRef() {
    // The type is local to this function, so the slot can be reached only through CurrentRef.
    struct Slot {
        Ref<Component> current;
    };
    return Context::Current().Get<Slot>().current;
}

// The first live component of the family on the object or its nearest ancestor that has one.
template <class T>
Component* FindHandler(Object* object) {
    // A disabled handler does not stop the search: the walk goes on to the next component and then
    // to the parents. A press on a label inside a button thus reaches the button.
    for (Object* o = object; o != nullptr; o = o->parent())
        for (const auto& c : o->components())
            if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<T*>(c.get()) != nullptr) return c.get();
    return nullptr;
}

// Gives null when the handle has no component, the component is inactive or disabled, or it is not
// a T. Callers repeat this check before each callback instead of keeping the pointer from an
// earlier one.
template <class T>
T* As(const Ref<Component>& ref) {
    Component* c = ref.Get();
    return c != nullptr && c->isActiveAndEnabled() ? dynamic_cast<T*>(c) : nullptr;
}

bool AnyDown(const KeyCode* keys, size_t count, const char* axis) {
    for (size_t i = 0; i < count; ++i)
        if (Input::GetKeyDown(keys[i])) return true;
    return Input::HasAxis(axis) && Input::GetButtonDown(axis);
}

// Opposite keys held together cancel out to 0. A keyboard key and a pad button for the same
// direction still count as 1, not 2.
float Key(KeyCode positive, KeyCode negative, KeyCode padPositive, KeyCode padNegative) {
    return (Input::GetKey(positive) || Input::GetKey(padPositive) ? 1.0f : 0.0f) -
           (Input::GetKey(negative) || Input::GetKey(padNegative) ? 1.0f : 0.0f);
}

float Axis(const char* name) { return Input::HasAxis(name) ? Input::GetAxisRaw(name) : 0.0f; }

// Picks the stronger deflection and keeps its sign; on a tie the first argument wins. A key at 1
// beats a stick at -0.4, and a stick at -0.8 beats idle keys at 0.
float Larger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

// Input measures y from the bottom, canvases from the top: on a screen 600 pixels high, y = 100
// becomes 500.
glm::vec2 FromInput(glm::vec2 bottomLeft) {
    return {bottomLeft.x, static_cast<float>(Platform::Get().ScreenHeight()) - bottomLeft.y};
}

}  // namespace

EventSystem* EventSystem::Existing() {
    if (auto* e = dynamic_cast<EventSystem*>(CurrentRef().Get())) return e;
    World* world = World::Current();
    if (world == nullptr) return nullptr;
    EventSystem* found = world->FindComponent<EventSystem>();
    // Caches the result of the world search, so later calls take the early return above while the
    // handle stays valid.
    CurrentRef()       = found;
    return found;
}

EventSystem* EventSystem::Current() {
    if (EventSystem* e = Existing()) return e;
    Object* object = CreateObject(objectName);
    MarkSurviveSceneLoad(object);
    auto* made   = object->AddComponent<EventSystem>();
    CurrentRef() = made;
    return made;
}

// An inactive object counts as no selection, yet selected_ keeps it, so it is selected again once
// it is reactivated.
Selectable* EventSystem::currentSelectable() const {
    Object* o = selected_.Get();
    return o != nullptr && o->activeInHierarchy() ? o->GetComponent<Selectable>() : nullptr;
}

void EventSystem::SetSelectedGameObject(Object* object) {
    if (ObjectRef(object) == selected_) return;
    Selectable* old = currentSelectable();
    // Stored before the callbacks run, so a listener in OnDeselect or OnSelect that asks for the
    // selection gets the new one.
    selected_       = object;
    if (old != nullptr) old->OnDeselect();
    if (Selectable* now = currentSelectable()) {
        now->OnSelect();
        // Goes on past the first scroll view, innermost to outermost, so that nested ones all
        // bring the element into view.
        for (Object* o = object->parent(); o != nullptr; o = o->parent())
            if (auto* scroll = o->GetComponent<ScrollRect>(); scroll != nullptr && scroll->isActiveAndEnabled())
                scroll->ScrollIntoView(now->rectTransform());
    }
}

Graphic* EventSystem::RaycastAll(glm::vec2 screenPoint) const {
    const auto& canvases = Canvas::Ordered();
    // Ordered() runs back to front, so walking it in reverse lets the front-most canvas with a hit
    // win.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c)
        if (Graphic* hit = (*c)->Raycast(screenPoint)) return hit;
    return nullptr;
}

bool EventSystem::IsPointerOverUI(glm::vec2 screenPoint) const { return RaycastAll(screenPoint) != nullptr; }

void EventSystem::ProcessFrame() {
    EventSystem* events = Existing();
    if (events == nullptr) {
        if (Canvas::Ordered().empty()) return;
        events = Current();
    }
    if (events->isActiveAndEnabled()) events->Process();
}

void EventSystem::Process() {
    ProcessPointers();
    if (sendNavigationEvents) ProcessNavigation();
    BlockImmediateGui();
}

// A new pointer starts with its previous position equal to the current one, so its first delta is
// zero. Use the returned reference only until the next call, as adding a pointer may move the
// others.
EventSystem::Pointer& EventSystem::PointerFor(int id, glm::vec2 position) {
    for (Pointer& p : pointers_)
        if (p.id == id) return p;
    pointers_.push_back(Pointer{id, position, position, {}, {}, {}});
    return pointers_.back();
}

// The mouse counts while no finger is down, so a touch screen's emulated mouse never presses twice.
void EventSystem::ProcessPointers() {
    for (Pointer& p : pointers_) p.seen = false;
    const bool touching = Input::touchCount() > 0;
    Pointer&   mouse    = PointerFor(PointerEvent::mousePointerId, FromInput(Input::mousePosition()));
    mouse.seen          = true;
    const bool held     = !touching && Input::GetMouseButton(0);
    // When a finger goes down during a mouse press, held and click are both false: the press is
    // released without a click, and the mouse hovers nothing until the touches end.
    ProcessPointer(mouse, held, !held && mouse.down && !touching, !touching, FromInput(Input::mousePosition()));
    for (const Touch& touch : Input::touches()) {
        const glm::vec2 at  = FromInput(touch.position);
        Pointer&        p   = PointerFor(touch.fingerId, at);
        p.seen              = true;
        const bool ending   = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        ProcessPointer(p, !ending, touch.phase == TouchPhase::Ended, !ending, at);
    }
    // A finger that vanished without an Ended or Canceled phase is released here without a click,
    // so its handler is not left pressed. A finger that ended normally is still marked seen in
    // that frame and is dropped in the next one.
    for (Pointer& p : pointers_)
        if (!p.seen) ProcessPointer(p, false, false, false, p.position);
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                   [](const Pointer& p) { return !p.seen && p.id != PointerEvent::mousePointerId; }),
                    pointers_.end());
}

void EventSystem::Hover(Pointer& pointer, Component* handler) {
    if (pointer.hovered.Get() == handler) return;
    PointerEvent event{pointer.id, pointer.position, pointer.pressPosition, glm::vec2(0.0f), nullptr};
    if (auto* old = As<PointerHoverHandler>(pointer.hovered)) old->OnPointerExit(event);
    pointer.hovered = handler;
    if (auto* now = As<PointerHoverHandler>(pointer.hovered)) now->OnPointerEnter(event);
}

// One step of a pointer's cycle: hover is updated first, then exactly one of press, hold or
// release runs, or none when the pointer is up and stays up. A press and the start of its drag
// therefore fall in different frames.
void EventSystem::ProcessPointer(Pointer& pointer, bool held, bool click, bool hovers, glm::vec2 position) {
    const glm::vec2 delta = position - pointer.position;
    pointer.position      = position;
    Graphic* hit          = RaycastAll(position);
    Object*  hitObject    = hit != nullptr ? hit->GetObject() : nullptr;
    Hover(pointer, hovers ? FindHandler<PointerHoverHandler>(hitObject) : nullptr);
    if (held && !pointer.down) {
        pointer.down          = true;
        pointer.dragging      = false;
        pointer.pressPosition = position;
        // Press and drag targets are searched separately and may differ, such as a button and the
        // scroll view around it.
        pointer.pressed       = FindHandler<PointerPressHandler>(hitObject);
        pointer.dragged       = FindHandler<DragHandler>(hitObject);
        Component* selectable = FindHandler<Selectable>(hitObject);
        // Clears the selection before OnPointerDown, so a selection made by that handler stands.
        if (selectable == nullptr) SetSelectedGameObject(nullptr);
        const PointerEvent event{pointer.id, position, position, delta, hitObject};
        if (auto* press = As<PointerPressHandler>(pointer.pressed)) press->OnPointerDown(event);
        return;
    }
    if (held && pointer.down) {
        Component*         pressed = pointer.pressed.Get();
        const PointerEvent event{pointer.id, position, pointer.pressPosition, delta, pressed ? pressed->GetObject() : nullptr};
        // The distance is measured from the press point, so slow movement adds up. With a
        // threshold of 10 and 4 pixels a frame, the drag begins in the third frame at 12, and the
        // first OnDrag gets that frame's delta of 4, not 12.
        if (!pointer.dragging && As<DragHandler>(pointer.dragged) != nullptr &&
            glm::length(position - pointer.pressPosition) >= DragHandler::dragThreshold) {
            pointer.dragging = true;
            As<DragHandler>(pointer.dragged)->OnBeginDrag(event);
            // A drag that another handler takes (a scroll view around a button) ends the press without a click.
            if (pointer.dragged.Get() != pressed) {
                if (auto* press = As<PointerPressHandler>(pointer.pressed)) press->OnPointerUp(event);
                // With the handle cleared, the later release sends neither a second OnPointerUp
                // nor a click. When one component handles both press and drag, this is skipped and
                // it can still be clicked.
                pointer.pressed = Ref<Component>();
            }
        }
        if (pointer.dragging && delta != glm::vec2(0.0f))
            if (auto* drag = As<DragHandler>(pointer.dragged)) drag->OnDrag(event);
        return;
    }
    if (pointer.down) ReleasePointer(pointer, click, hitObject);
}

// Sends OnPointerUp, then the click, then OnEndDrag, and forgets the targets last. The click needs
// the release point to lead to the same component that was pressed: releasing over another child
// of a button counts, sliding off it does not. A handler that disables itself in OnPointerUp gets
// no click, since FindHandler then skips it.
void EventSystem::ReleasePointer(Pointer& pointer, bool click, Object* hit) {
    Component*         pressed = pointer.pressed.Get();
    const PointerEvent event{pointer.id, pointer.position, pointer.pressPosition, glm::vec2(0.0f),
                             pressed ? pressed->GetObject() : nullptr};
    pointer.down = false;
    if (auto* press = As<PointerPressHandler>(pointer.pressed)) {
        press->OnPointerUp(event);
        if (click && FindHandler<PointerPressHandler>(hit) == pressed) press->OnPointerClick(event);
    }
    if (pointer.dragging)
        if (auto* drag = As<DragHandler>(pointer.dragged)) drag->OnEndDrag(event);
    pointer.pressed  = Ref<Component>();
    pointer.dragged  = Ref<Component>();
    pointer.dragging = false;
}

void EventSystem::ProcessNavigation() {
    Selectable* selected = currentSelectable();
    if (selected != nullptr && selected->capturesKeyboard()) {
        // Resetting the direction makes an arrow key still held when the capture ends count as a
        // new press. Submit and cancel are not sent either while the selectable captures the
        // keyboard.
        heldDirection_ = glm::ivec2(0);
        return;
    }
    const float x = Larger(Key(KeyCode::RightArrow, KeyCode::LeftArrow, padRight, padLeft), Axis(horizontalAxis));
    const float y = Larger(Key(KeyCode::UpArrow, KeyCode::DownArrow, padUp, padDown), Axis(verticalAxis));
    glm::ivec2 direction(0);
    // Reduces the input to one of four directions or none. The stronger axis wins and ties go to
    // horizontal, so (0.7, -0.7) moves right once it passes the threshold.
    if (std::max(std::fabs(x), std::fabs(y)) >= axisThreshold) {
        if (std::fabs(x) >= std::fabs(y)) direction.x = x > 0.0f ? 1 : -1;
        else direction.y = y > 0.0f ? 1 : -1;
    }
    // Any change of direction moves at once and restarts the repeat timer; letting go only resets
    // it.
    if (direction != heldDirection_) {
        heldDirection_ = direction;
        heldFor_       = 0.0f;
        nextRepeat_    = repeatDelay;
        // Direction codes are 0 left, 1 up, 2 right, 3 down. Move casts them to
        // Selectable::MoveDirection, so the numbers and that enum must stay in step.
        if (direction != glm::ivec2(0)) Move(direction.x != 0 ? (direction.x > 0 ? 2 : 0) : (direction.y > 0 ? 1 : 3));
    } else if (direction != glm::ivec2(0)) {
        heldFor_ += Time::UnscaledDeltaTime();
        if (heldFor_ >= nextRepeat_) {
            // Advances from the previous due time, not from heldFor_, so the rate does not drift
            // with frame length. With a delay of 0.5 and an interval of 0.1, repeats fall due at
            // 0.5, 0.6 and 0.7 seconds, at most one a frame.
            nextRepeat_ += repeatInterval;
            Move(direction.x != 0 ? (direction.x > 0 ? 2 : 0) : (direction.y > 0 ? 1 : 3));
        }
    }
    // Read again because Move may have changed the selection; submit in the same frame goes to the
    // new element.
    selected = currentSelectable();
    if (selected == nullptr || !selected->IsInteractable()) return;
    if (AnyDown(submitKeys, std::size(submitKeys), submitAxis)) selected->OnSubmit();
    else if (AnyDown(cancelKeys, std::size(cancelKeys), cancelAxis)) selected->OnCancel();
}

void EventSystem::Move(int direction) {
    Selectable* selected = currentSelectable();
    // With nothing selected, the first direction only picks a starting element and does not move
    // on from it.
    if (selected == nullptr) return SelectFirst();
    selected->OnMove(static_cast<Selectable::MoveDirection>(direction));
}

// Prefers the configured object if it is active and interactable, even when its navigation mode is
// None. Otherwise takes the first interactable selectable that allows navigation, searching
// canvases front to back; if there is none, nothing is selected.
void EventSystem::SelectFirst() {
    if (Object* first = firstSelectedGameObject.Get(); first != nullptr && first->activeInHierarchy())
        if (auto* s = first->GetComponent<Selectable>(); s != nullptr && s->IsInteractable()) return s->Select();
    const auto& canvases = Canvas::Ordered();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c)
        for (Selectable* s : (*c)->selectables())
            if (s->IsInteractable() && s->navigation.mode != Selectable::Navigation::Mode::None) return s->Select();
}

void EventSystem::BlockImmediateGui() const {
    // The depth is that of a canvas at the highest sortOrder, the front-most a canvas can draw at.
    // The raycast is repeated here because listeners may have changed the UI since the pointers
    // were processed.
    if (RaycastAll(Gui::pointerPosition()) != nullptr) Gui::BlockPointerAt(Canvas::frontGuiDepth - Canvas::maxSortOrder);
}

// Ends each hover, press and drag with its closing callbacks but no click, so handlers are not
// left waiting. The selection is kept. A button still held when the component is enabled again
// starts a new press.
void EventSystem::OnDisable() {
    for (Pointer& p : pointers_) {
        Hover(p, nullptr);
        if (p.down) ReleasePointer(p, false, nullptr);
    }
    pointers_.clear();
}

}  // namespace engine::ui
