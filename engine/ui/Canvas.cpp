/*
 * Lays out and draws the UI trees whose root is a Canvas. Validate looks for changes, since fields
 * can be set without telling the canvas, and reruns just the stages that need it: the element
 * list, then Layout, then BuildMesh. Layout passes rectangles, matrices, clips and group settings
 * from parents to children. BuildMesh turns the graphics into quads and sorts them into few
 * batches, which Draw hands to Gui. Raycast reads the same element list, so it answers for the
 * last validated layout.
 */
#include "engine/ui/Canvas.h"
#include "engine/context/Context.h"

#include "engine/core/Object.h"
#include "engine/gui/Gui.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Asset.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIMesh.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// Clips are x, y, width and height in screen pixels; this one starts at the screen's origin and
// reaches far past its end.
constexpr glm::vec4 noClip{0.0f, 0.0f, 1e9f, 1e9f};
constexpr float     levelGridCell = 64.0f;  // screen pixels

std::vector<Canvas*>& Enabled() {
    struct Slot {
        std::vector<Canvas*> canvases;
    };
    return Context::Current().Get<Slot>().canvases;
}

std::vector<Canvas*>& OrderedList() {
    struct Slot {
        std::vector<Canvas*> ordered;
    };
    return Context::Current().Get<Slot>().ordered;
}

// Rectangles that do not meet give a width or height of 0, and Inside then rejects every point.
// For example {0, 0, 100, 100} and {60, 20, 100, 30} give {60, 20, 40, 30}.
glm::vec4 Intersect(glm::vec4 a, glm::vec4 b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The right and bottom edges are outside, so a point on the border of two adjoining clips belongs
// to one of them.
bool Inside(glm::vec4 clip, glm::vec2 p) { return p.x >= clip.x && p.x < clip.x + clip.z && p.y >= clip.y && p.y < clip.y + clip.w; }

// Strict comparisons: rectangles that merely touch do not overlap, so neighbouring widgets can
// share a level and a batch.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Scales first, then rotates, then moves. With position (10, 20), 90 degrees and scale (2, 1), the
// point (1, 0) becomes (2, 0), then (0, 2), then (10, 22).
glm::mat3 LocalMatrix(glm::vec2 position, float degrees, glm::vec2 scale) {
    const float radians = glm::radians(degrees);
    const float c = std::cos(radians), s = std::sin(radians);
    glm::mat3   m(1.0f);
    m[0] = {c * scale.x, s * scale.x, 0.0f};
    m[1] = {-s * scale.y, c * scale.y, 0.0f};
    m[2] = {position, 1.0f};
    return m;
}

}  // namespace

// One object of the tree, in hierarchy order; parents come before their children.
struct Element {
    // The pointers in an element are not owned; Validate refills the list when the tree walk
    // differs or the tree is marked dirty.
    Object*        object;
    RectTransform* rect;
    int            parent;  // index, -1 for the canvas's own object
    Graphic*       graphic;
    LayoutGroup*   group;
    LayoutElement* layoutElement;
    CanvasGroup*   canvasGroup;
    bool           mask;
    // Derived by the layout.
    glm::vec4 clip{noClip};
    // The product of the group alphas from the root down to this element.
    float     alpha        = 1.0f;
    bool      interactable = true;
    bool      blocks       = true;
    // Last seen fields, to notice changes.
    size_t    groupHash = 0;
    // Width, height and the ignoreLayout flag as 0 or 1, packed so that one comparison finds a
    // change.
    glm::vec3 layoutElementFields{0.0f};
    glm::vec3 canvasGroupFields{0.0f};
};

struct Batch {
    // Shared ownership keeps the texture alive between the mesh build and later draws that reuse
    // the batch.
    std::shared_ptr<Texture> texture;
    bool                     alphaTexture;
    glm::vec4                clip;
    uint32_t                 firstQuad;
    uint32_t                 quadCount;
};

// A run of one graphic's quads with one texture: the unit the batcher reorders.
struct Item {
    uint32_t firstQuad;
    uint32_t quadCount;
    int      key;  // index into keys
    Rect     bounds;
    int      level;
};

// What quads must have in common to go out in one Gui::DrawQuads call. Textures are compared by
// address.
struct BatchKey {
    const Texture* texture;
    bool           alphaTexture;
    glm::vec4      clip;
    bool operator==(const BatchKey&) const = default;
};

struct Canvas::Impl {
    std::vector<Object*>     walk;  // last frame's active objects, to notice tree changes
    std::vector<Object*>     scratchWalk;
    std::vector<Element>     elements;
    std::vector<Selectable*> selectables;
    std::vector<RectTransform*> children;  // scratch for layout groups
    glm::vec2                screen{0.0f};
    float                    scale       = 0.0f;
    // The three flags form a chain: a dirty tree leads to a layout, and a layout leads to a new
    // mesh. All start true so that the first Validate does all the work.
    bool                     treeDirty   = true;
    bool                     layoutDirty = true;
    bool                     meshDirty   = true;
    long                     layouts     = 0;
    long                     meshBuilds  = 0;
    long                     enableOrder = 0;

    UIMesh                   mesh;
    std::vector<Item>        items;
    std::vector<BatchKey>    keys;
    std::vector<uint32_t>    order;
    std::vector<GuiVertex>   vertices;  // sorted, four per quad
    std::vector<Batch>       batches;
    const Selectable*        framed = nullptr;  // the selection the mesh shows
    std::vector<std::vector<uint32_t>> cells;   // items by grid cell, for AssignLevels
    std::vector<uint32_t>              visited;

    // The index of a batch key, added when new.
    int KeyIndex(const BatchKey& key) {
        // Indexes follow the order in which keys are first seen, which gives the sort in BuildMesh
        // a stable order from frame to frame. The linear search relies on a mesh having few
        // distinct keys.
        for (size_t k = 0; k < keys.size(); ++k)
            if (keys[k] == key) return static_cast<int>(k);
        keys.push_back(key);
        return static_cast<int>(keys.size()) - 1;
    }
};

namespace {
// Numbers the enabling of canvases; Ordered uses it to break ties in sortOrder.
long& EnableCounter() {
    struct Slot {
        long count = 0;
    };
    return Context::Current().Get<Slot>().count;
}
}  // namespace

Canvas::Canvas() : impl_(std::make_unique<Impl>()) {}
Canvas::~Canvas() = default;

float Canvas::scaleFactor() const {
    const auto* scaler = GetObject() != nullptr ? GetObject()->GetComponent<CanvasScaler>() : nullptr;
    return scaler != nullptr && scaler->enabled() ? scaler->scaleFactor() : 1.0f;
}

// The screen in canvas units: 1920 x 1080 pixels at a scale factor of 2 are 960 x 540.
glm::vec2 Canvas::size() const {
    const PlatformServices& platform = Platform::Get();
    return glm::vec2(static_cast<float>(platform.ScreenWidth()), static_cast<float>(platform.ScreenHeight())) / scaleFactor();
}

RectTransform& Canvas::rectTransform() { return RectTransform::Of(*GetObject()); }

// A higher sortOrder gives a lower depth number. The clamp keeps extreme orders within
// maxSortOrder of frontGuiDepth.
int Canvas::guiDepth() const { return frontGuiDepth - std::clamp(sortOrder, -maxSortOrder, maxSortOrder); }

size_t Canvas::drawCommandCount() const { return impl_->batches.size(); }
size_t Canvas::quadCount() const { return impl_->vertices.size() / 4; }
long   Canvas::layoutCount() const { return impl_->layouts; }
long   Canvas::meshBuildCount() const { return impl_->meshBuilds; }
const std::vector<Selectable*>& Canvas::selectables() const { return impl_->selectables; }

void Canvas::SetLayoutDirty() {
    impl_->treeDirty   = true;
    impl_->layoutDirty = true;
    impl_->meshDirty   = true;
}

void Canvas::SetVerticesDirty() { impl_->meshDirty = true; }

// A canvas enabled again gets a new number, so it goes after the others with the same sortOrder.
// All stages are marked dirty because nothing was tracked while it was off.
void Canvas::OnEnable() {
    rectTransform();
    impl_->enableOrder = ++EnableCounter();
    Enabled().push_back(this);
    SetLayoutDirty();
}

void Canvas::OnDisable() {
    auto& enabled = Enabled();
    enabled.erase(std::remove(enabled.begin(), enabled.end(), this), enabled.end());
}

// Keeps climbing after the first hit, so the outermost canvas wins. Returns null for a null object
// or one with no canvas above it.
Canvas* Canvas::Find(const Object* object) {
    Canvas* root = nullptr;
    for (const Object* o = object; o != nullptr; o = o->parent())
        if (auto* canvas = o->GetComponent<Canvas>()) root = canvas;
    return root;
}

// Leaves out nested canvases, whose elements the outermost one lays out and draws. The result is
// one list per context, refilled by each call, so do not keep the reference across another call.
const std::vector<Canvas*>& Canvas::Ordered() {
    auto& ordered = OrderedList();
    ordered.clear();
    for (Canvas* c : Enabled())
        if (c->GetObject()->activeInHierarchy() && Find(c->GetObject()) == c)
            ordered.push_back(c);
    std::sort(ordered.begin(), ordered.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->impl_->enableOrder < b->impl_->enableOrder;
    });
    return ordered;
}

void Canvas::LayoutAll() {
    for (Canvas* c : Ordered()) c->Validate();
}

void Canvas::DrawAll() {
    const int depth = Gui::depth();
    for (Canvas* c : Ordered()) {
        // Validated again so that changes made since LayoutAll are drawn in this frame; when
        // nothing changed this costs just the checks.
        c->Validate();
        c->Draw();
    }
    Gui::SetDepth(depth);
}

void Canvas::ForceUpdate() { Validate(); }

// Walks the active tree without allocating (the scratch keeps its capacity) and compares.
static void WalkActive(Object* object, std::vector<Object*>& out) {
    // Parent first, then children in sibling order. Validate needs parents ahead of their
    // children, and later elements count as lying in front.
    out.push_back(object);
    for (Object* child : object->children())
        if (child->activeInHierarchy() && !child->IsDestroyed()) WalkActive(child, out);
}

void Canvas::Validate() {
    Impl& d = *impl_;
    const float     scale  = scaleFactor();
    const glm::vec2 screen = size() * scale;
    // The screen size or the scale alone can change with the tree untouched, and the root's rect
    // and matrix depend on both.
    if (scale != d.scale || screen != d.screen) {
        d.scale       = scale;
        d.screen      = screen;
        d.layoutDirty = true;
    }
    d.scratchWalk.clear();
    WalkActive(GetObject(), d.scratchWalk);
    // Comparing the object order catches objects added, removed, moved or switched on or off. A
    // component added to or disabled on an object that stays in the walk does not show here; that
    // takes SetLayoutDirty.
    if (d.scratchWalk != d.walk) d.treeDirty = true;
    if (d.treeDirty) {
        // Swapping rather than copying lets both vectors keep their capacity for the next frames.
        d.walk.swap(d.scratchWalk);
        d.elements.clear();
        d.selectables.clear();
        // Each object's parent was walked before it; objects without a RectTransform are skipped with their subtrees.
        for (Object* object : d.walk) {
            auto* rect = object->GetComponent<RectTransform>();
            if (rect == nullptr || !rect->enabled()) continue;
            int parent = -1;
            if (object != GetObject()) {
                // Searches backwards because the parent is usually near the end. If it was
                // skipped, it is not found and this object is skipped as well, which is how a
                // whole subtree drops out.
                for (int i = static_cast<int>(d.elements.size()) - 1; i >= 0; --i)
                    if (d.elements[i].object == object->parent()) {
                        parent = i;
                        break;
                    }
                if (parent < 0) continue;
            }
            Element e{object, rect, parent, nullptr, nullptr, nullptr, nullptr, false};
            if (auto* g = object->GetComponent<Graphic>(); g != nullptr && g->enabled()) e.graphic = g;
            if (auto* g = object->GetComponent<LayoutGroup>(); g != nullptr && g->enabled()) e.group = g;
            if (auto* l = object->GetComponent<LayoutElement>(); l != nullptr && l->enabled()) e.layoutElement = l;
            if (auto* g = object->GetComponent<CanvasGroup>(); g != nullptr && g->enabled()) e.canvasGroup = g;
            if (auto* m = object->GetComponent<RectMask2D>(); m != nullptr && m->enabled()) e.mask = true;
            d.elements.push_back(e);
            for (Selectable* s : object->GetComponents<Selectable>())
                if (s->enabled()) d.selectables.push_back(s);
        }
        d.treeDirty   = false;
        d.layoutDirty = true;
    }
    bool groupsChanged = false;
    for (Element& e : d.elements) {
        const RectTransform& r = *e.rect;
        // Compares the inputs with those of the last layout, so setting a RectTransform's fields
        // directly is enough to have it laid out again.
        if (!r.everLaidOut_ || !(r.inputs() == r.laidOut_)) d.layoutDirty = true;
        if (e.group != nullptr && e.group->FieldsHash() != e.groupHash) d.layoutDirty = true;
        if (e.layoutElement != nullptr &&
            glm::vec3(e.layoutElement->preferredWidth, e.layoutElement->preferredHeight, e.layoutElement->ignoreLayout ? 1.0f : 0.0f) !=
                e.layoutElementFields)
            d.layoutDirty = true;
        if (e.canvasGroup != nullptr) {
            const glm::vec3 fields(e.canvasGroup->alpha, e.canvasGroup->interactable ? 1.0f : 0.0f,
                                   e.canvasGroup->blocksRaycasts ? 1.0f : 0.0f);
            if (fields != e.canvasGroupFields) {
                // Stored here, not in Layout, since the change is also needed below to refresh the
                // selectables.
                e.canvasGroupFields = fields;
                groupsChanged       = true;
            }
        }
        // Polled for all elements with a graphic, even when the mesh is already dirty, so that no
        // graphic is left with an unread change.
        if (e.graphic != nullptr && e.graphic->PollChanges()) d.meshDirty = true;
    }
    if (groupsChanged) d.layoutDirty = true;
    if (d.layoutDirty) Layout();
    // Comes after Layout, which has passed the new group values down, and before BuildMesh, so
    // that looks changed here are in the mesh.
    if (groupsChanged)
        for (Selectable* s : d.selectables) s->RefreshLook();
    const EventSystem* events = EventSystem::Existing();
    // Moving the selection changes no element, so the frame drawn around it has to be checked on
    // its own.
    if ((events != nullptr ? events->currentSelectable() : nullptr) != d.framed) d.meshDirty = true;
    if (d.meshDirty) BuildMesh();
}

// One forward pass is enough: parents come first, so a parent's rect, matrix, clip and group
// values are final when its children read them.
void Canvas::Layout() {
    Impl& d = *impl_;
    ++d.layouts;
    const float scale = d.scale > 0.0f ? d.scale : 1.0f;
    for (size_t i = 0; i < d.elements.size(); ++i) {
        Element&       e = d.elements[i];
        RectTransform& r = *e.rect;
        if (e.parent < 0) {
            // The root ignores its own anchors and covers the screen in canvas units; its matrix
            // turns units into pixels.
            r.rect_     = {0.0f, 0.0f, d.screen.x / scale, d.screen.y / scale};
            r.toScreen_ = glm::mat3(1.0f);
            r.toScreen_[0][0] = r.toScreen_[1][1] = scale;
            e.clip = noClip;
            e.alpha = 1.0f;
            e.interactable = e.blocks = true;
        } else {
            const Element&  p          = d.elements[e.parent];
            const Rect      parentRect = p.rect->rect_;
            // On one axis: a parent from -100 to 100 with anchors 0.25 and 0.75 gives -50 and 50.
            // A sizeDelta of 20 makes the size 120. With pivot 0.5 and anchoredPosition 5, the
            // pivot point is at 5 and the rect runs from -60 to 60 around it.
            const glm::vec2 aMin       = parentRect.position() + r.anchorMin * parentRect.size();
            const glm::vec2 aMax       = parentRect.position() + r.anchorMax * parentRect.size();
            const glm::vec2 size       = aMax - aMin + r.sizeDelta;
            const glm::vec2 pivotPoint = aMin + (aMax - aMin) * r.pivot + r.anchoredPosition;
            // The rect is relative to the element's own pivot, so rotation and scale in the matrix
            // below turn and stretch it about that point.
            r.rect_     = {-r.pivot.x * size.x, -r.pivot.y * size.y, size.x, size.y};
            r.toScreen_ = p.rect->toScreen_ * LocalMatrix(pivotPoint, r.localRotation, r.localScale);
            r.laidOut_.parentRect = parentRect;
            e.clip         = p.clip;
            e.alpha        = p.alpha;
            e.interactable = p.interactable;
            e.blocks       = p.blocks;
        }
        r.toLocal_     = glm::inverse(r.toScreen_);
        r.laidOut_     = r.inputs();
        r.everLaidOut_ = true;
        // Done after the clip is inherited, so nested masks can only narrow it. The clip also
        // applies to the masking element's own graphic.
        if (e.mask) {
            const Rect box = r.screenRect();
            e.clip         = Intersect(e.clip, {box.x, box.y, box.width, box.height});
        }
        if (e.canvasGroup != nullptr && e.canvasGroup->isActiveAndEnabled()) {
            // Groups combine downwards: alpha 0.5 inside alpha 0.5 gives 0.25, and a child group
            // cannot turn interactable or blocks back on once a parent has turned it off.
            e.alpha *= e.canvasGroup->alpha;
            e.interactable = e.interactable && e.canvasGroup->interactable;
            e.blocks       = e.blocks && e.canvasGroup->blocksRaycasts;
        }
        if (e.layoutElement != nullptr)
            e.layoutElementFields = glm::vec3(e.layoutElement->preferredWidth, e.layoutElement->preferredHeight,
                                              e.layoutElement->ignoreLayout ? 1.0f : 0.0f);
        // The children come later in the list, so the values Arrange sets on them are read when
        // this same pass reaches them. Elements with ignoreLayout keep their own placement.
        if (e.group != nullptr) {
            d.children.clear();
            for (size_t k = i + 1; k < d.elements.size(); ++k) {
                const Element& c = d.elements[k];
                if (c.parent != static_cast<int>(i)) continue;
                if (c.layoutElement != nullptr && c.layoutElement->ignoreLayout) continue;
                d.children.push_back(c.rect);
            }
            e.group->Arrange(d.children, r.rect_.size());
            // Taken after Arrange, so that the next Validate compares against the state this
            // layout left behind.
            e.groupHash = e.group->FieldsHash();
        }
    }
    d.layoutDirty = false;
    d.meshDirty   = true;
}

// Levels: an item goes in front of every earlier item it overlaps, one level up from those with
// another batch key; then items are drawn level by level, grouped by key within a level. Items on
// one level with different keys never overlap, so the regrouping changes nothing on screen.
void Canvas::BuildMesh() {
    Impl& d = *impl_;
    ++d.meshBuilds;
    d.mesh.Clear();
    d.items.clear();
    d.keys.clear();
    for (const Element& e : d.elements) {
        if (e.graphic == nullptr || !e.graphic->isActiveAndEnabled()) continue;
        const auto first = static_cast<uint32_t>(d.mesh.quads().size());
        // The inherited alpha multiplies just the tint's fourth component, leaving its colour as
        // it is.
        d.mesh.Begin(e.rect->toScreen_, e.graphic->tint() * glm::vec4(1.0f, 1.0f, 1.0f, e.alpha));
        e.graphic->PopulateMesh(d.mesh);
        const auto& quads = d.mesh.quads();
        for (auto q = first; q < quads.size(); ++q) {
            const BatchKey key{quads[q].texture, quads[q].alphaTexture, e.clip};
            glm::vec2      lo = quads[q].vertices[0].position, hi = lo;
            for (const GuiVertex& v : quads[q].vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
            const Rect bounds{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
            // The test q > first keeps a run within one graphic: the last item may belong to the
            // graphic before, even with an equal key. The bounds of a run grow to enclose its
            // quads.
            if (!d.items.empty() && q > first && d.keys[d.items.back().key] == key) {
                Item& run = d.items.back();
                ++run.quadCount;
                const glm::vec2 rlo = glm::min(run.bounds.position(), lo);
                const glm::vec2 rhi = glm::max(glm::vec2(run.bounds.xMax(), run.bounds.yMax()), hi);
                run.bounds          = {rlo.x, rlo.y, rhi.x - rlo.x, rhi.y - rlo.y};
                continue;
            }
            const int keyIndex = d.KeyIndex(key);
            d.items.push_back({q, 1, keyIndex, bounds, 0});
        }
    }
    // Has to come after the graphics and before the levels, so that the frame is compared with all
    // that lies under it.
    AddSelectionFrame();
    AssignLevels();
    d.order.resize(d.items.size());
    for (size_t i = 0; i < d.order.size(); ++i) d.order[i] = static_cast<uint32_t>(i);
    // Stable, because overlapping items with one key share a level and must keep their hierarchy
    // order. Two separate panels with a label each, in the order panel, label, panel, label, get
    // levels 0, 1, 0, 1 and are drawn as two batches instead of four, if the panels share one key
    // and the labels another.
    std::stable_sort(d.order.begin(), d.order.end(), [&d](uint32_t a, uint32_t b) {
        const Item& x = d.items[a];
        const Item& y = d.items[b];
        return x.level != y.level ? x.level < y.level : x.key < y.key;
    });
    d.vertices.clear();
    d.batches.clear();
    const auto& quads = d.mesh.quads();
    for (const uint32_t index : d.order) {
        const Item&     item = d.items[index];
        const BatchKey& key  = d.keys[item.key];
        // Compares with the last batch alone, so items of equal key also merge across a level
        // boundary when they end up next to each other.
        if (d.batches.empty() || d.batches.back().texture.get() != key.texture ||
            d.batches.back().alphaTexture != key.alphaTexture || d.batches.back().clip != key.clip) {
            std::shared_ptr<Texture> texture;
            // The key holds a plain pointer; the owning one is looked up in the mesh. A quad
            // without a texture keeps a null one.
            for (const auto& kept : d.mesh.textures())
                if (kept.get() == key.texture) texture = kept;
            d.batches.push_back({texture, key.alphaTexture, key.clip, static_cast<uint32_t>(d.vertices.size() / 4), 0});
        }
        for (uint32_t q = item.firstQuad; q < item.firstQuad + item.quadCount; ++q)
            d.vertices.insert(d.vertices.end(), quads[q].vertices.begin(), quads[q].vertices.end());
        d.batches.back().quadCount += item.quadCount;
    }
    d.meshDirty = false;
}

// Each item is compared only with the earlier items that share a grid cell with it, so a screen of
// many small elements costs about linear time rather than quadratic.
void Canvas::AssignLevels() {
    Impl&       d     = *impl_;
    const int   cols  = std::max(1, static_cast<int>(std::ceil(d.screen.x / levelGridCell)));
    const int   rows  = std::max(1, static_cast<int>(std::ceil(d.screen.y / levelGridCell)));
    // Clamping puts items beyond the screen in the edge cells, so two overlapping items still
    // share at least one cell, wherever they are.
    const auto  cellOf = [](float v, int count) { return std::clamp(static_cast<int>(std::floor(v / levelGridCell)), 0, count - 1); };
    d.cells.resize(static_cast<size_t>(cols * rows));
    // Clearing the cells one by one keeps their capacity for the next build.
    for (auto& cell : d.cells) cell.clear();
    d.visited.assign(d.items.size(), 0);
    for (size_t i = 0; i < d.items.size(); ++i) {
        Item&     item = d.items[i];
        const int x0 = cellOf(item.bounds.x, cols), x1 = cellOf(item.bounds.xMax(), cols);
        const int y0 = cellOf(item.bounds.y, rows), y1 = cellOf(item.bounds.yMax(), rows);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                auto& cell = d.cells[static_cast<size_t>(y * cols + x)];
                for (const uint32_t j : cell) {
                    // Holds i + 1 of the last item that was compared with j, with 0 for none.
                    // Large items share many cells, and this way a pair is compared once.
                    if (d.visited[j] == i + 1) continue;
                    d.visited[j]        = static_cast<uint32_t>(i + 1);
                    const Item& earlier = d.items[j];
                    // Over an earlier item at level 2, an item with the same key goes to at least
                    // level 2 and one with another key to at least 3; the highest demand wins.
                    if (Overlap(item.bounds, earlier.bounds))
                        item.level = std::max(item.level, earlier.level + (earlier.key == item.key ? 0 : 1));
                }
                // Added after the cell's comparisons, so an item does not meet itself.
                cell.push_back(static_cast<uint32_t>(i));
            }
    }
}

// Four bars around the selected selectable's rect, in its own space (so they turn with it), as
// one more item: it overlaps what it frames, so it lands in front.
void Canvas::AddSelectionFrame() {
    Impl&              d      = *impl_;
    const EventSystem* events = EventSystem::Existing();
    Selectable*        chosen = events != nullptr ? events->currentSelectable() : nullptr;
    // Recorded before the early returns; otherwise a selection this canvas does not frame would
    // make Validate rebuild the mesh every time.
    d.framed                  = chosen;
    if (chosen == nullptr || selectionFrameWidth <= 0.0f || !chosen->isActiveAndEnabled()) return;
    // The selection may belong to another canvas. Being in the list also means its object had a
    // RectTransform when the list was built, which the next line relies on.
    if (std::find(d.selectables.begin(), d.selectables.end(), chosen) == d.selectables.end()) return;
    const RectTransform& rt = *chosen->GetObject()->GetComponent<RectTransform>();
    const Rect           r  = rt.rect();
    const glm::vec2      scale(glm::length(glm::vec2(rt.toScreen_[0])), glm::length(glm::vec2(rt.toScreen_[1])));
    // Divides out the element's own scale so that the bars keep their thickness. With width 3 and
    // canvas scale 2 the bars are 6 pixels; an element shrunk to half has an axis length of 1, so
    // they are 6 local units wide. The small floor avoids a division by zero.
    const glm::vec2      w  = selectionFrameWidth * d.scale / glm::max(scale, glm::vec2(1e-6f));
    const auto           first = static_cast<uint32_t>(d.mesh.quads().size());
    d.mesh.Begin(rt.toScreen_, glm::vec4(1.0f));
    const Rect uv{0, 0, 1, 1};
    // The first two bars take in the corners and the other two fit between them, so a translucent
    // colour is not blended twice there.
    d.mesh.AddQuad({r.x - w.x, r.y - w.y, r.width + 2 * w.x, w.y}, uv, selectionFrameColor);
    d.mesh.AddQuad({r.x - w.x, r.yMax(), r.width + 2 * w.x, w.y}, uv, selectionFrameColor);
    d.mesh.AddQuad({r.x - w.x, r.y, w.x, r.height}, uv, selectionFrameColor);
    d.mesh.AddQuad({r.xMax(), r.y, w.x, r.height}, uv, selectionFrameColor);
    const auto count = static_cast<uint32_t>(d.mesh.quads().size()) - first;
    if (count == 0) return;
    const Rect bounds = rt.screenRect();
    // Without a clip, so a mask around the selected element does not cut the frame off.
    const BatchKey key{nullptr, false, noClip};
    const int keyIndex = d.KeyIndex(key);
    const float pad = selectionFrameWidth * d.scale;
    // Padded by the bar thickness in pixels, because the bars lie outside the element's rect and
    // must be seen to overlap neighbours there.
    d.items.push_back({first, count, keyIndex, {bounds.x - pad, bounds.y - pad, bounds.width + 2 * pad, bounds.height + 2 * pad}, 0});
}

// Sends the batches of the last mesh build, so Validate has to run first. Batches count in quads
// and vertices come four to a quad, hence the factor 4.
void Canvas::Draw() const {
    Gui::SetDepth(guiDepth());
    for (const Batch& b : impl_->batches)
        Gui::DrawQuads(&impl_->vertices[b.firstQuad * 4], b.quadCount, b.texture, b.alphaTexture, b.clip);
}

// Goes backwards through the hierarchy order, so children are tried before their parents and later
// siblings before earlier ones. Elements whose groups do not block raycasts, or whose clip
// excludes the point, let it through to what lies behind; null means nothing was hit.
Graphic* Canvas::Raycast(glm::vec2 screenPoint) const {
    const auto& elements = impl_->elements;
    for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
        if (e->graphic == nullptr || !e->graphic->raycastTarget || !e->blocks || !e->graphic->isActiveAndEnabled()) continue;
        if (!Inside(e->clip, screenPoint)) continue;
        if (e->graphic->IsRaycastLocationValid(screenPoint)) return e->graphic;
    }
    return nullptr;
}

}  // namespace engine::ui
