/*
 * Combines the group settings that apply to an object by folding over the enabled groups on it and
 * its ancestors, starting from 1 or true, so an object with no group is opaque, interactable and
 * hit by the pointer.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {

// Walks from the object up to (and including) its root canvas's object.
template <class Fn>
void ForEachGroup(const Object* object, Fn&& fn) {
    for (const Object* o = object; o != nullptr; o = o->parent())
        if (const auto* group = o->GetComponent<CanvasGroup>(); group != nullptr && group->isActiveAndEnabled()) fn(*group);
}

}  // namespace

float CanvasGroup::AlphaAt(const Object* object) {
    float alpha = 1.0f;
    // Order does not matter: 0.5 on a panel inside a group of 0.5 gives 0.25.
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

bool CanvasGroup::InteractableAt(const Object* object) {
    bool interactable = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { interactable = interactable && g.interactable; });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const Object* object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

void CanvasGroup::OnEnable() {
    // Nothing is marked when the object is under no canvas.
    if (Canvas* c = Canvas::Find(GetObject())) c->SetLayoutDirty();
}

void CanvasGroup::OnDisable() {
    if (Canvas* c = Canvas::Find(GetObject())) c->SetLayoutDirty();
}

}  // namespace engine::ui
