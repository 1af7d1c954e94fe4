#pragma once

#include "engine/core/Component.h"
#include "engine/gui/GuiDrawList.h"

#include <climits>
#include <memory>
#include <vector>

namespace engine::ui {

class Graphic;
class RectTransform;
class Selectable;

// A retained, screen-space UI canvas: the root of a tree of RectTransforms whose Graphics it draws
// and whose elements the EventSystem sends the pointer and the keyboard to.
//
// Frame: the canvases take part in the engine's GUI pass. At its start (after Gui::BeginFrame)
// every canvas lays out what changed and the EventSystem delivers pointer and navigation events;
// then the components' OnGui run (the immediate-mode screens); then every canvas adds its cached
// mesh to the GUI's draw list, before Gui::EndFrame sorts it. So a listener sees the immediate-mode
// GUI of the same frame, and what it changes is drawn in that frame.
//
// Depth: all canvases draw in front of the whole immediate-mode GUI, at GUI depths below
// frontGuiDepth (lower GUI depths are in front). Among canvases, a higher sortOrder draws in
// front; at equal sortOrder the canvas enabled later does. A canvas below another canvas's object
// is part of that one's tree: only root canvases sort.
//
// Within a canvas, elements draw in hierarchy order (parents before children, children in order),
// later ones in front. The mesh is rebuilt only when something changed (a RectTransform's fields,
// the canvas size, a graphic's look, activation, the tree), and batched: runs of elements that do
// not overlap one another with a different texture are reordered so that each texture, alpha mode
// and clip rect is drawn in as few GUI draw commands as the overlaps allow.
//
// Activation follows scene objects: an element on an inactive object (or below one), or a
// disabled component, is neither laid out by layout groups, drawn, nor hit by the pointer.
class Canvas : public engine::Component {
public:
    static constexpr int frontGuiDepth = INT_MIN / 2;  // canvases draw at frontGuiDepth - sortOrder
    static constexpr int maxSortOrder  = 1 << 20;      // sortOrder is clamped to +-maxSortOrder

    int sortOrder = 0;
    // The frame drawn around the EventSystem's selection when it is in this canvas, in front of
    // everything: keyboard and pad players see it whatever the selectable's own looks. A width of
    // 0 draws none.
    glm::vec4 selectionFrameColor{1.0f, 1.0f, 1.0f, 0.9f};
    float     selectionFrameWidth = 3.0f;  // canvas units, outside the selectable's rect

    Canvas();
    ~Canvas() override;

    float         scaleFactor() const;  // screen pixels per canvas unit (the CanvasScaler's, else 1)
    glm::vec2     size() const;         // canvas units: the screen divided by scaleFactor
    RectTransform& rectTransform();
    void          ForceUpdate();        // lays out and rebuilds now if anything changed
    int           guiDepth() const;

    // What the last rebuild made, for tests and benchmarks.
    size_t drawCommandCount() const;  // GUI draw commands of this canvas's mesh
    size_t quadCount() const;
    long   layoutCount() const;       // how many times the layout ran
    long   meshBuildCount() const;    // how many times the mesh was rebuilt

    // The front-most raycast target under a screen point (top-left origin), null for none.
    Graphic* Raycast(glm::vec2 screenPoint) const;
    // The enabled selectables of the tree (interactable or not) on active objects, in hierarchy order.
    const std::vector<Selectable*>& selectables() const;

    void SetLayoutDirty();    // anything that moves or resizes elements
    void SetVerticesDirty();  // anything that changes only how they look

    // Root canvases, back to front; what the EventSystem and the GUI pass walk.
    static const std::vector<Canvas*>& Ordered();
    static void LayoutAll();  // start of the GUI pass
    static void DrawAll();    // end of the GUI pass, before Gui::EndFrame
    // The root canvas an object belongs to: the top-most Canvas on it or its ancestors (null: none).
    static Canvas* Find(const Object* object);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Impl;
    void Validate();
    void Layout();
    void BuildMesh();
    void AddSelectionFrame();
    void AssignLevels();
    void Draw() const;

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::ui
