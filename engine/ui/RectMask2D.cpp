/*
 * Asks the canvas that holds the object for a new layout whenever the mask switches on or off.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/ui/Canvas.h"

namespace engine::ui {

void RectMask2D::OnEnable() {
    if (Canvas* c = Canvas::Find(GetObject())) c->SetLayoutDirty();
}

void RectMask2D::OnDisable() {
    if (Canvas* c = Canvas::Find(GetObject())) c->SetLayoutDirty();
}

}  // namespace engine::ui
