/*
 * Holds a graphic's colours and passes its changes on to the root canvas, which is looked up on
 * each call; without a canvas, they mark nothing.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Graphic::SetColor(glm::vec4 color) {
    // Setting an equal colour every frame causes no mesh rebuild.
    if (color == color_) return;
    color_ = color;
    SetVerticesDirty();
}

void Graphic::SetTint(glm::vec4 tint) {
    if (tint == tint_) return;
    tint_ = tint;
    SetVerticesDirty();
}

RectTransform&       Graphic::rectTransform() { return RectTransform::Of(*GetObject()); }
const RectTransform& Graphic::rectTransform() const { return RectTransform::Of(*GetObject()); }
Canvas*              Graphic::canvas() const { return Canvas::Find(GetObject()); }

bool Graphic::IsRaycastLocationValid(glm::vec2 screenPoint) const { return rectTransform().Contains(screenPoint); }

void Graphic::SetVerticesDirty() {
    if (Canvas* c = canvas()) c->SetVerticesDirty();
}

void Graphic::SetLayoutDirty() {
    if (Canvas* c = canvas()) c->SetLayoutDirty();
}

// Layout rather than vertices, because layout groups leave out disabled graphics and neighbours
// may move.
void Graphic::OnEnable() { SetLayoutDirty(); }
void Graphic::OnDisable() { SetLayoutDirty(); }

}  // namespace engine::ui
