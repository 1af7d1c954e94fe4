/*
 * Keeps a selectable's interaction state and shows it on a target graphic, and finds where
 * directional navigation goes next. Pointer events adjust the hover and press counts, then
 * RefreshLook asks currentState for the state and applies the matching tint or sprite. The
 * selection itself is held by the EventSystem; the code here asks for it to change and compares
 * against it. OnEnable and OnDisable keep a per-context list of selectables, which FindSelectable
 * searches when navigation is automatic.
 */
#include "engine/ui/Selectable.h"
#include "engine/context/Context.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace engine::ui {

namespace {

// The list does not own its entries. OnEnable adds a plain pointer and OnDisable removes it;
// FindSelectable dereferences them, so a selectable has to leave the list before it is destroyed.
std::vector<Selectable*>& All() {
    struct Slot {
        std::vector<Selectable*> all;
    };
    return Context::Current().Get<Slot>().all;
}

// Unit vectors in screen space, where y grows downward, so Up is negative y.
glm::vec2 DirectionVector(Selectable::MoveDirection direction) {
    switch (direction) {
    case Selectable::MoveDirection::Left: return {-1.0f, 0.0f};
    case Selectable::MoveDirection::Right: return {1.0f, 0.0f};
    case Selectable::MoveDirection::Up: return {0.0f, -1.0f};
    case Selectable::MoveDirection::Down: return {0.0f, 1.0f};
    }
    return {0.0f, 0.0f};
}

}  // namespace

const std::vector<Selectable*>& Selectable::all() { return All(); }

void Selectable::SetInteractable(bool interactable) {
    if (interactable == interactable_) return;
    interactable_ = interactable;
    // The selection is given up here because currentState reports Disabled ahead of Selected, and
    // a control that cannot be used would otherwise go on holding it.
    if (!interactable_ && IsSelected()) EventSystem::Current()->SetSelectedGameObject(nullptr);
    RefreshLook();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableAt(GetObject());
}

Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    // A held pointer that slides off no longer counts as pressed: the state falls through to
    // Selected or Normal, and returns to Pressed if the pointer comes back before release.
    if (pressedBy_ > 0 && hovered_ > 0) return State::Pressed;
    if (IsSelected()) return State::Selected;
    if (hovered_ > 0) return State::Highlighted;
    return State::Normal;
}

void Selectable::Select() {
    if (!IsInteractable()) return;
    EventSystem::Current()->SetSelectedGameObject(GetObject());
}

bool Selectable::IsSelected() const {
    const EventSystem* events = EventSystem::Existing();
    // True implies that an EventSystem exists, which OnDisable relies on when it uses Existing()
    // without a check.
    return events != nullptr && GetObject() != nullptr && events->currentSelectedGameObject() == GetObject();
}

RectTransform& Selectable::rectTransform() { return RectTransform::Of(*GetObject()); }

// Scores candidates as the dot product over the squared distance, from the edge of this rect that
// faces the direction: near and straight ahead wins over far or off to the side.
Selectable* Selectable::FindSelectable(MoveDirection direction) const {
    if (navigation.mode == Navigation::Mode::None) return nullptr;
    if (navigation.mode == Navigation::Mode::Explicit) {
        const Ref<Selectable>* target = nullptr;
        switch (direction) {
        case MoveDirection::Left: target = &navigation.selectOnLeft; break;
        case MoveDirection::Right: target = &navigation.selectOnRight; break;
        case MoveDirection::Up: target = &navigation.selectOnUp; break;
        case MoveDirection::Down: target = &navigation.selectOnDown; break;
        }
        Selectable* s = target->Get();
        // An explicit target that cannot be used gives null; there is no fallback to the automatic
        // search.
        return s != nullptr && s->IsInteractable() ? s : nullptr;
    }
    const glm::vec2 dir    = DirectionVector(direction);
    const Rect      own    = RectTransform::Of(*GetObject()).screenRect();
    // For a rect centred at x = 50 and 20 wide, moving right measures from x = 60, the middle of
    // its right edge.
    const glm::vec2 origin = own.center() + dir * own.size() * 0.5f;
    Selectable*     best      = nullptr;
    float           bestScore = 0.0f;
    for (Selectable* other : All()) {
        if (other == this || !other->IsInteractable() || other->navigation.mode == Navigation::Mode::None) continue;
        if (Canvas::Find(other->GetObject()) == nullptr) continue;
        const glm::vec2 toOther = RectTransform::Of(*other->GetObject()).screenRect().center() - origin;
        const float     dot     = glm::dot(dir, toOther);
        // Drops candidates behind or exactly beside the origin. It also drops one centred on the
        // origin, whose squared distance of 0 would be the divisor below.
        if (dot <= 0.0f) continue;
        // Moving right, an offset of (10, 0) scores 10/100 = 0.1, while (20, 0) and (10, 10) both
        // score 0.05. On a tie the one enabled earlier wins, since a later score must be strictly
        // greater.
        const float score = dot / glm::dot(toOther, toOther);
        if (score > bestScore) {
            bestScore = score;
            best      = other;
        }
    }
    return best;
}

void Selectable::OnMove(MoveDirection direction) {
    if (Selectable* next = FindSelectable(direction)) next->Select();
}

void Selectable::OnPointerEnter(const PointerEvent&) {
    ++hovered_;
    RefreshLook();
}

void Selectable::OnPointerExit(const PointerEvent&) {
    hovered_ = std::max(0, hovered_ - 1);
    RefreshLook();
}

void Selectable::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    ++pressedBy_;
    Select();
    RefreshLook();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    // A release can arrive without a counted press, because OnPointerDown ignores presses while
    // not interactable and OnEnable resets the count, so it stops at 0.
    pressedBy_ = std::max(0, pressedBy_ - 1);
    RefreshLook();
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetObject() != nullptr ? GetObject()->GetComponent<Graphic>() : nullptr;
}

void Selectable::RefreshLook() {
    Graphic* target = Target();
    if (target == nullptr) return;
    const State state = currentState();
    if (transition == Transition::ColorTint) {
        // Indexed by State, so the order must match the enum: Normal, Highlighted, Pressed,
        // Selected, Disabled. The sprite array below follows the same order.
        const glm::vec4 tints[] = {colors.normalColor, colors.highlightedColor, colors.pressedColor, colors.selectedColor,
                                   colors.disabledColor};
        target->SetTint(tints[static_cast<int>(state)]);
    } else if (transition == Transition::SpriteSwap) {
        if (auto* image = dynamic_cast<Image*>(target)) {
            // Taken before the first swap, since afterwards the image may be holding a state's
            // sprite instead of its own.
            if (!shownOnce_) baseSprite_ = image->sprite();
            const std::shared_ptr<Sprite> sprites[] = {baseSprite_, spriteState.highlightedSprite, spriteState.pressedSprite,
                                                       spriteState.selectedSprite, spriteState.disabledSprite};
            const auto& wanted = sprites[static_cast<int>(state)];
            image->SetSprite(wanted ? wanted : baseSprite_);
        }
    }
    shown_     = state;
    shownOnce_ = true;
}

void Selectable::OnEnable() {
    All().push_back(this);
    hovered_   = 0;
    pressedBy_ = 0;
    RefreshLook();
}

void Selectable::OnDisable() {
    auto& all = All();
    // Leaves the list before the selection is cleared, so a navigation search from then on cannot
    // find this one.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    hovered_   = 0;
    pressedBy_ = 0;
    if (IsSelected()) EventSystem::Existing()->SetSelectedGameObject(nullptr);
    if (Canvas* c = Canvas::Find(GetObject())) c->SetLayoutDirty();
    RefreshLook();
}

}  // namespace engine::ui
