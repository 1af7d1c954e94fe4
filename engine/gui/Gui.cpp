/*
 * Draws immediate-mode GUI elements and turns them into one draw list per frame, with all state in
 * a per-context GuiData that each call reaches through Data(). An element call picks a style, lays
 * out its text in one shared TextLayout and adds quads to the batcher under the current matrix,
 * depth and colour. Buttons and boxes also record where they block the pointer, and buttons where
 * the focus can go. EndFrame builds the list and swaps those records into the last-frame set,
 * which the next BeginFrame uses to decide who is in front and where the focus moves. Element
 * calls therefore belong between the two.
 */
#include "engine/gui/Gui.h"
#include "engine/context/Context.h"

#include "engine/gui/GuiBatcher.h"
#include "engine/gui/GuiPointer.h"
#include "engine/gui/TextLayout.h"
#include "engine/input/Input.h"
#include "engine/input/PadButton.h"
#include "engine/resources/Resources.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

constexpr const char* assetsVariable = "SKARVERS_BUILD_ASSETS";
constexpr const char* assetsFontPath = "/Fonts/DejaVuSans.ttf";
constexpr const char* systemFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr Rect        fullUv{0.0f, 0.0f, 1.0f, 1.0f};
// The highest depth there is, so with no blocker under the pointer the test in PointerOver passes
// at any depth.
constexpr int         nobodyInFront = INT_MAX;
constexpr uint64_t    fnvOffset     = 14695981039346656037ull;
constexpr uint64_t    fnvPrime      = 1099511628211ull;

// What took the pointer in a frame, so the next frame knows who is in front.
struct Blocker {
    // In the element's own space, untransformed. The pointer is brought into that space with
    // `inverse`, so a rotated or scaled element blocks exactly its own shape and not its screen
    // box.
    Rect      rect;
    glm::mat3 inverse;
    int       depth;
};

// A button that could take the focus, with its box on screen.
struct Focusable {
    uint64_t id;
    Rect     box;
};

// The whole GUI state of one context. Members named last... hold the previous finished frame and
// change in EndFrame; their counterparts fill up while the current frame's elements are called.
struct GuiData {
    glm::vec4                color{1.0f};
    int                      depth = 0;
    glm::mat3                matrix{1.0f};
    glm::mat3                inverse{1.0f};
    std::shared_ptr<GuiSkin> skin;
    std::shared_ptr<GuiSkin> defaultSkin;

    bool                  frameOpen = false;
    GuiPointer            pointer;
    int                   frontDepth   = nobodyInFront;  // of the last frame's blockers under the pointer
    // Set by the button under a pointer press and kept until the end of the frame in which the
    // pointer is no longer held, so the releasing frame can still match it.
    uint64_t              activeButton = 0;              // 0: none
    // Hashes of rect and matrix, not rects. ButtonId counts equal ones to tell apart buttons that
    // share a place.
    std::vector<uint64_t> buttonRects;                   // this frame's, in call order
    std::vector<Blocker>  blockers;
    std::vector<Blocker>  lastBlockers;

    bool                   focusEnabled = false;  // this frame's pass asked for focus
    uint64_t               focused      = 0;      // 0: none
    bool                   focusPress   = false;  // the focused button is pressed in this frame
    std::vector<Focusable> focusables;            // this frame's, in call order
    std::vector<Focusable> lastFocusables;
    Rect                   lastFocusedBox;
    bool                   lastFocusedDrawn = false;

    TextLayout  layout;
    GuiBatcher  batcher;
    GuiDrawList drawList;

    std::string           fontFile;
    std::shared_ptr<Font> defaultFont;
    // Set before the first attempt to load, so that a missing font costs one search and not one
    // per text drawn.
    bool                  fontTried = false;
};

// The reference is into the current Context, so each context has its own skin, focus and fonts.
// Fetch it again rather than keep it across a change of context.
GuiData& Data() {
    struct Slot {
        GuiData data;
    };
    return Context::Current().Get<Slot>().data;
}

// The reference is into a skin that GuiData owns: it holds until SetSkin or Reset replaces that
// skin. The default skin is made once and outlives ResetState, which clears only the chosen one.
const GuiSkin& CurrentSkin() {
    GuiData& d = Data();
    if (d.skin) return *d.skin;
    if (!d.defaultSkin) d.defaultSkin = GuiSkin::MakeDefault();
    return *d.defaultSkin;
}

glm::vec2 Apply(const glm::mat3& matrix, glm::vec2 p) { return glm::vec2(matrix * glm::vec3(p, 1.0f)); }

glm::mat3 Translation(glm::vec2 offset) {
    glm::mat3 m(1.0f);
    // glm matrices are indexed by column, so the third column carries the offset.
    m[2] = glm::vec3(offset, 1.0f);
    return m;
}

// Multiplying from the left applies the new transform after the current one, which is why pivots
// are screen points. Going through SetMatrix keeps the inverse in step.
void PreMultiply(const glm::mat3& transform) { Gui::SetMatrix(transform * Data().matrix); }

// Clamping first keeps a tint above 1 from wrapping round in a byte. Adding 0.5 makes the
// truncating conversion round: 0.5 gives 127.5, then 128, while 1.0 gives 255.5 and stays 255.
glm::u8vec4 ToBytes(glm::vec4 color) { return glm::u8vec4(glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The screen box of a rect under the matrix: scissors are axis-aligned.
glm::vec4 ClipFor(const Rect& rect) {
    // Two opposite corners would do for an unrotated rect, but under a rotation any corner can be
    // the extreme one. A 100 by 100 rect turned by 45 degrees gets a box about 141 wide, so
    // content can then show somewhat outside the rect's slanted edges.
    const glm::mat3& m = Data().matrix;
    glm::vec2 lo = Apply(m, rect.position()), hi = lo;
    for (const glm::vec2 corner : {glm::vec2(rect.xMax(), rect.yMin()), glm::vec2(rect.xMin(), rect.yMax()),
                                   glm::vec2(rect.xMax(), rect.yMax())}) {
        lo = glm::min(lo, Apply(m, corner));
        hi = glm::max(hi, Apply(m, corner));
    }
    // Width and height, not the far corner: DoButton reads the result as a Rect too.
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// Takes a snapshot of the state at the time of the call, so a later SetColor, SetDepth or
// SetMatrix does not touch quads already added. `rect` matters only for the clip, and only when
// the style clips.
GuiBrush Brush(const Rect& rect, const GuiStyle& style, glm::vec4 tint) {
    const GuiData& d = Data();
    return {d.matrix, d.depth, style.clipping ? ClipFor(rect) : GuiBrush::noClip, ToBytes(tint * d.color)};
}

// The style's font wins, then the skin's, then the default font. Null, when no font is found or
// the font gives no atlas, makes callers skip the text while backgrounds and images still draw.
const FontAtlas* AtlasFor(const GuiStyle& style) {
    Font* font = style.font ? style.font.get() : CurrentSkin().font.get();
    if (font == nullptr) font = Gui::DefaultFont().get();
    return font != nullptr ? font->Atlas(style.fontSize > 0 ? style.fontSize : Gui::defaultFontSize) : nullptr;
}

// Lays `text` out for `style` in Data().layout; null when there is no font to measure with.
const FontAtlas* LayoutText(const std::string& text, const GuiStyle& style, bool wrap, float width) {
    const FontAtlas* atlas = AtlasFor(style);
    // Width 0 stands for no wrapping, so a box that padding has eaten up is raised to 1 and still
    // wraps. The layout is shared: each call replaces the result of the one before, so read it
    // before laying out anything else.
    if (atlas != nullptr) Data().layout.Layout(text, *atlas, wrap ? std::max(width, 1.0f) : 0.0f);
    return atlas;
}

// The fraction splits the spare room: 40 wide in a box of 100 at 0.5 leaves 60 and starts 30 in. A
// size larger than the box makes the room negative, and the overflow then spreads by the same
// fraction.
Rect Aligned(const Rect& box, glm::vec2 size, glm::vec2 fraction) {
    return {box.x + (box.width - size.x) * fraction.x, box.y + (box.height - size.y) * fraction.y, size.x, size.y};
}

// Anchors count through rows of three from the left, so integer division drops the column: 5 / 3 *
// 3 is 3, the left end of the middle row.
TextAnchor LeftOfRow(TextAnchor anchor) { return static_cast<TextAnchor>(static_cast<int>(anchor) / 3 * 3); }

// Images in content shrink to fit their box, keeping their aspect, and never grow.
glm::vec2 FittedSize(const Texture& image, glm::vec2 box) {
    const glm::vec2 size(static_cast<float>(image.width), static_cast<float>(image.height));
    // A 200 by 100 image in a box of 100 by 80 gets min(1, 0.5, 0.8), so 100 by 50. The image must
    // have pixels, which callers check with HasPixels, as its size divides here. A box made
    // negative by padding yields size zero through the clamp below.
    const float     scale = std::min({1.0f, box.x / size.x, box.y / size.y});
    return size * std::max(scale, 0.0f);
}

// The size at which text fits its box with a twentieth to spare each side, for styles that shrink text
// (minFontSize): fontSize scaled by how far the laid-out text overflows, never below minFontSize. Text
// sizes scale about linearly, so one step lands close; a second catches rounding.
int FittingFontSize(const std::string& text, const GuiStyle& style, const Rect& fullBox) {
    const Rect box{fullBox.x, fullBox.y, fullBox.width * 0.9f, fullBox.height};
    const int full = style.fontSize > 0 ? style.fontSize : Gui::defaultFontSize;
    if (style.minFontSize <= 0 || style.minFontSize >= full) return full;
    GuiStyle trial = style;
    for (int step = 0; step < 2; ++step) {
        if (LayoutText(text, trial, trial.wordWrap, box.width) == nullptr) return trial.fontSize;
        const glm::vec2 size  = Data().layout.size();
        // Width counts only without word wrap, since wrapped text overflows downward instead. For
        // example, 240 wide at size 40 in a usable width of 180 gives 0.75, so size 30 is tried
        // next.
        const float     ratio = std::min(size.x > box.width && !trial.wordWrap ? box.width / size.x : 1.0f,
                                         size.y > box.height ? box.height / size.y : 1.0f);
        if (ratio >= 1.0f) break;
        const int smaller = std::max(style.minFontSize, static_cast<int>(static_cast<float>(trial.fontSize) * ratio));
        // Stops at the minimum, where the size cannot drop further even if the text still
        // overflows.
        if (smaller >= trial.fontSize) break;
        trial.fontSize = smaller;
    }
    return trial.fontSize;
}

// `box` places and wraps the text, while `elementRect`, the element with its padding, is what it
// is clipped to. Text may thus run into the padding but not past the element.
void DrawText(const Rect& box, const std::string& text, const GuiStyle& givenStyle, TextAnchor anchor,
              const Rect& elementRect, glm::vec4 textColor) {
    if (text.empty()) return;
    GuiStyle         fitted;
    const GuiStyle*  chosen = &givenStyle;
    if (givenStyle.minFontSize > 0) {
        const int size = FittingFontSize(text, givenStyle, box);
        if (size != givenStyle.fontSize) {
            // The style is copied only when the size really changes; other text uses the caller's
            // style directly.
            fitted          = givenStyle;
            fitted.fontSize = size;
            chosen          = &fitted;
        }
    }
    const GuiStyle&  style = *chosen;
    // Needed even after FittingFontSize, whose trials leave the shared layout at some trial size
    // and at the narrower trial width.
    const FontAtlas* atlas = LayoutText(text, style, style.wordWrap, box.width);
    if (atlas == nullptr) return;
    const GuiBrush brush = Brush(elementRect, style, textColor);
    for (const TextLayout::PlacedGlyph& glyph : Data().layout.Place(box, anchor))
        Data().batcher.AddQuad(glyph.quad, glyph.uv, atlas->texture, true, brush);
}

void DrawImage(const Rect& rect, const std::shared_ptr<Texture>& image, const Rect& uv, const GuiStyle& style,
               const Rect& elementRect) {
    Data().batcher.AddQuad(rect, uv, image, false, Brush(elementRect, style, glm::vec4(1.0f)));
}

// Covers a null argument, an empty pointer and a texture with a zero side, so that code past this
// check may divide by width and height.
bool HasPixels(const std::shared_ptr<Texture>* image) {
    return image != nullptr && *image && (*image)->width > 0 && (*image)->height > 0;
}

// Background, then image and text side by side, the two aligned inside the padding as one group.
void DrawElement(const Rect& rect, const std::string* text, const std::shared_ptr<Texture>* image, const GuiStyle& style,
                 const GuiStyleState& state) {
    // Tinted white, so the GUI colour applies but the state's text colour does not.
    if (state.background)
        Data().batcher.AddNineSlice(rect, state.background, style.border, Brush(rect, style, glm::vec4(1.0f)));
    const Rect      box       = style.padding.Remove(rect);
    const glm::vec2 fraction  = AnchorFraction(style.alignment);
    const bool      hasText   = text != nullptr && !text->empty();
    const glm::vec2 imageSize = HasPixels(image) ? FittedSize(**image, box.size()) : glm::vec2(0.0f);
    if (!hasText) {
        if (HasPixels(image)) DrawImage(Aligned(box, imageSize, fraction), *image, fullUv, style, rect);
        return;
    }
    if (!HasPixels(image)) {
        DrawText(box, *text, style, style.alignment, rect, state.textColor);
        return;
    }
    // CalcSize includes the padding, which `box` has already lost, so it comes off again here. It
    // also measures without wrapping: the text asks for its full line and is then cut to what the
    // image leaves.
    const float measured  = Gui::CalcSize(*text, style).x - static_cast<float>(style.padding.horizontal());
    const float textWidth = std::max(0.0f, std::min(measured, box.width - imageSize.x));
    // In a box 200 wide, an image of 32 and text of 60 form a group of 92; centred, it starts 54
    // in, with the text at 86. The group takes the full height, so image and text each find their
    // own vertical place.
    const Rect  group     = Aligned(box, {imageSize.x + textWidth, box.height}, fraction);
    DrawImage(Aligned({group.x, box.y, imageSize.x, box.height}, imageSize, fraction), *image, fullUv, style, rect);
    // The group already carries the horizontal alignment, so the text starts at the left of its
    // slot, right beside the image, and keeps only the row of its anchor.
    DrawText({group.x + imageSize.x, box.y, textWidth, box.height}, *text, style, LeftOfRow(style.alignment), rect,
             state.textColor);
}

bool PointerOver(const Rect& rect) {
    const GuiData& d = Data();
    // Equal depth passes, so the blocker itself and its neighbours at the same depth still react.
    // The pointer is moved into the element's space rather than the rect to the screen, which
    // stays exact under rotation.
    return d.depth <= d.frontDepth && rect.Contains(Apply(d.inverse, d.pointer.position));
}

void BlockPointer(const Rect& rect) { Data().blockers.push_back({rect, Data().inverse, Data().depth}); }

int FrontDepthUnder(glm::vec2 pointer, const std::vector<Blocker>& blockers) {
    int front = nobodyInFront;
    for (const Blocker& b : blockers)
        if (b.depth < front && b.rect.Contains(Apply(b.inverse, pointer))) front = b.depth;
    return front;
}

// FNV-1a: xor first, then multiply. Passing an earlier result as `hash` chains several values into
// one.
uint64_t Hash(uint64_t hash, const void* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<const uint8_t*>(bytes)[i]) * fnvPrime;
    return hash;
}

uint64_t ButtonId(const Rect& rect) {
    GuiData&       d        = Data();
    const uint64_t rectHash = Hash(Hash(fnvOffset, &rect, sizeof rect), &d.matrix, sizeof d.matrix);
    // Count before the push below: the first button at a place gets 0, the second 1. Each call
    // advances the count, so call this once per button drawn, or the ids of later ones at the same
    // place shift.
    const auto     earlier  = static_cast<uint64_t>(std::count(d.buttonRects.begin(), d.buttonRects.end(), rectHash));
    d.buttonRects.push_back(rectHash);
    const uint64_t id = Hash(rectHash, &earlier, sizeof earlier);
    // 0 means no button in activeButton and focused, so no id may take that value.
    return id != 0 ? id : 1;
}

// The direction of this frame's arrow key or d-pad press, y down; zero for none.
glm::vec2 NavigationPress() {
    // Tests run in the order up, down, left, right, and the first hit wins, so two directions
    // pressed in one frame never give a diagonal.
    const auto down = [](KeyCode key, PadButton pad) { return Input::GetKeyDown(key) || Input::GetKeyDown(PadButtonKey(pad)); };
    if (down(KeyCode::UpArrow, PadButton::DPadUp)) return {0.0f, -1.0f};
    if (down(KeyCode::DownArrow, PadButton::DPadDown)) return {0.0f, 1.0f};
    if (down(KeyCode::LeftArrow, PadButton::DPadLeft)) return {-1.0f, 0.0f};
    if (down(KeyCode::RightArrow, PadButton::DPadRight)) return {1.0f, 0.0f};
    return {0.0f, 0.0f};
}

bool AcceptPress() { return Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(PadButtonKey(PadButton::A)); }

// The nearest of `among` from `from` in `direction`: ahead of it, with sideways distance counting
// double, so that a row's neighbour wins over a nearer button diagonally off.
const Focusable* NearestToward(const Focusable& from, glm::vec2 direction, const std::vector<Focusable>& among) {
    const Focusable* best      = nullptr;
    float            bestScore = 0.0f;
    for (const Focusable& f : among) {
        if (f.id == from.id) continue;
        const glm::vec2 delta = f.box.center() - from.box.center();
        // The distance along the direction; the cross product below gives the distance beside it.
        // Pressing right, a button at offset (100, 0) scores 100 and one at (60, 40) scores 60 + 2
        // * 40 = 140, so the first wins.
        const float     ahead = glm::dot(delta, direction);
        // Drops buttons behind, and those level with this one to within a pixel, which lie beside
        // it and not ahead.
        if (ahead <= 1.0f) continue;
        const float score = ahead + 2.0f * std::abs(delta.x * direction.y - delta.y * direction.x);
        // Strictly less, so of two equal scores the button drawn earlier is kept.
        if (!best || score < bestScore) best = &f, bestScore = score;
    }
    return best;
}

// Moves or presses the focus by this frame's keys, over the buttons the last frame offered.
void UpdateFocus(GuiData& d) {
    if (d.pointer.pressed) d.focused = 0;
    d.focusPress = false;
    // Empty when the last frame did not ask for focus, which leaves the keys to the screen.
    if (d.lastFocusables.empty()) return;
    // Looked up after the pointer press above has cleared the focus. Not found means no focus or a
    // focused button that was not drawn last frame; its id is kept, so it has the focus again if
    // it returns first.
    const auto current = std::find_if(d.lastFocusables.begin(), d.lastFocusables.end(),
                                      [&d](const Focusable& f) { return f.id == d.focused; });
    const glm::vec2 direction = NavigationPress();
    if (direction != glm::vec2(0.0f)) {
        if (current == d.lastFocusables.end()) d.focused = d.lastFocusables.front().id;
        else if (const Focusable* next = NearestToward(*current, direction, d.lastFocusables)) d.focused = next->id;
        // A direction key takes the whole frame: an accept press in the same frame does not also
        // press a button.
        return;
    }
    d.focusPress = current != d.lastFocusables.end() && AcceptPress();
}

// Judges the press, then draws, then blocks. The hit test relies on last frame's blockers, so the
// block added here first counts in the next frame.
bool DoButton(const Rect& rect, const std::string* text, const std::shared_ptr<Texture>* image, const GuiStyle* style) {
    GuiData&        d    = Data();
    const GuiStyle& s    = style != nullptr ? *style : CurrentSkin().button;
    const uint64_t  id   = ButtonId(rect);
    const bool      over = PointerOver(rect);
    // A later button at the same spot and depth replaces an earlier one, so the press goes to the
    // one drawn on top.
    if (d.pointer.pressed && over) d.activeButton = id;
    const bool active  = d.activeButton == id;
    bool       focused = false;
    if (d.focusEnabled) {
        const glm::vec4 box = ClipFor(rect);
        // Recorded in screen space, so that NearestToward can compare buttons drawn under
        // different matrices.
        d.focusables.push_back({id, {box.x, box.y, box.z, box.w}});
        focused = d.focused == id;
    }
    // Releasing outside the button gives no click, since `over` is tested again. If press and
    // release arrive in one frame, the line setting activeButton has already run and the click
    // still counts.
    const bool clicked = (active && d.pointer.released && over) || (focused && d.focusPress);
    if (focused) d.focusPress = false;
    // A held pointer shows no hover on other buttons, so dragging off a pressed button does not
    // light up its neighbours.
    const GuiStyleState& state = (active && d.pointer.held) || focused ? s.active : over && !d.pointer.held ? s.hover : s.normal;
    if (focused && state.background) {
        // A halo of the button's own shape just outside it, behind it.
        const float grow = std::max(2.0f, Gui::focusHaloFraction * std::min(rect.width, rect.height));
        const Rect  halo{rect.x - grow, rect.y - grow, rect.width + 2.0f * grow, rect.height + 2.0f * grow};
        // Must come before DrawElement: both share one depth, where call order decides what lies
        // behind. The brush takes the halo's rect, as clipping to the button's would cut the halo
        // away.
        d.batcher.AddNineSlice(halo, state.background, s.border, Brush(halo, s, Gui::focusHaloColor));
    }
    DrawElement(rect, text, image, s, state);
    BlockPointer(rect);
    return clicked;
}

const GuiStyle& LabelStyle(const GuiStyle* style) { return style != nullptr ? *style : CurrentSkin().label; }

}  // namespace

void Gui::BeginFrame() {
    GuiData& d = Data();
    // A frame left open is finished first, so its blockers and buttons become the last frame's and
    // its quads do not run into the new one.
    if (d.frameOpen) EndFrame();
    ResetState();
    // Read before the two steps that depend on it: the front depth needs the new position, and
    // UpdateFocus needs to know of a press. The old pointer goes in so that the new one can build
    // on it.
    d.pointer    = GuiPointer::Read(d.pointer);
    d.frontDepth = FrontDepthUnder(d.pointer.position, d.lastBlockers);
    d.buttonRects.clear();
    d.blockers.clear();
    UpdateFocus(d);
    // Cleared every frame, so a screen that stops calling EnableFocus stops offering buttons.
    d.focusEnabled = false;
    d.focusables.clear();
    d.frameOpen = true;
}

void Gui::EndFrame() {
    GuiData& d = Data();
    d.batcher.Build(d.drawList);
    // Only now, after the buttons have run: clearing at the start of the releasing frame would
    // lose the click.
    if (!d.pointer.held) d.activeButton = 0;
    // Swapping and then clearing lets the two vectors trade their storage, so a steady frame need
    // not allocate.
    d.lastBlockers.swap(d.blockers);
    d.blockers.clear();
    d.lastFocusables.swap(d.focusables);
    d.focusables.clear();
    const auto focused = std::find_if(d.lastFocusables.begin(), d.lastFocusables.end(),
                                      [&d](const Focusable& f) { return f.id == d.focused; });
    d.lastFocusedDrawn = focused != d.lastFocusables.end();
    // Copied out, so that FocusedRect can answer during the next frame without a search. Without a
    // focused button the old box stays, and lastFocusedDrawn tells that it does not count.
    if (d.lastFocusedDrawn) d.lastFocusedBox = focused->box;
    d.frameOpen = false;
}

const GuiDrawList& Gui::drawList() { return Data().drawList; }

glm::vec4 Gui::color() { return Data().color; }
void      Gui::SetColor(glm::vec4 color) { Data().color = color; }
int       Gui::depth() { return Data().depth; }
void      Gui::SetDepth(int depth) { Data().depth = depth; }
glm::mat3 Gui::matrix() { return Data().matrix; }

void Gui::SetMatrix(const glm::mat3& matrix) {
    Data().matrix  = matrix;
    // Kept beside the matrix, so that hit tests need not invert per element. The matrix must have
    // an inverse, so neither axis may be scaled to zero.
    Data().inverse = glm::inverse(matrix);
}

void Gui::RotateAroundPivot(float degrees, glm::vec2 pivot) {
    const float radians = glm::radians(degrees);
    glm::mat3   rotation(1.0f);
    // Columns again. With y downward this turns clockwise: at 90 degrees about (100, 100), the
    // point (110, 100) goes to (100, 110), from right of the pivot to below it.
    rotation[0] = {std::cos(radians), std::sin(radians), 0.0f};
    rotation[1] = {-std::sin(radians), std::cos(radians), 0.0f};
    PreMultiply(Translation(pivot) * rotation * Translation(-pivot));
}

void Gui::ScaleAroundPivot(glm::vec2 scale, glm::vec2 pivot) {
    glm::mat3 scaling(1.0f);
    scaling[0][0] = scale.x;
    scaling[1][1] = scale.y;
    PreMultiply(Translation(pivot) * scaling * Translation(-pivot));
}

std::shared_ptr<GuiSkin> Gui::skin() {
    CurrentSkin();  // makes the default skin on first use
    return Data().skin ? Data().skin : Data().defaultSkin;
}

void Gui::SetSkin(std::shared_ptr<GuiSkin> skin) { Data().skin = std::move(skin); }

// Touches drawing state only; pointer, focus, presses and fonts carry on. SetMatrix also resets
// the inverse.
void Gui::ResetState() {
    SetColor(glm::vec4(1.0f));
    SetDepth(0);
    SetMatrix(glm::mat3(1.0f));
    SetSkin(nullptr);
}

void Gui::Label(const Rect& rect, const std::string& text, const GuiStyle* style) {
    const GuiStyle& s = LabelStyle(style);
    DrawElement(rect, &text, nullptr, s, s.normal);
}

void Gui::Label(const Rect& rect, const std::shared_ptr<Texture>& image, const GuiStyle* style) {
    const GuiStyle& s = LabelStyle(style);
    DrawElement(rect, nullptr, &image, s, s.normal);
}

bool Gui::Button(const Rect& rect, const std::string& text, const GuiStyle* style) {
    return DoButton(rect, &text, nullptr, style);
}

bool Gui::Button(const Rect& rect, const std::shared_ptr<Texture>& image, const GuiStyle* style) {
    return DoButton(rect, nullptr, &image, style);
}

bool Gui::Button(const Rect& rect, const std::shared_ptr<Texture>& image, const std::string& text, const GuiStyle* style) {
    return DoButton(rect, &text, &image, style);
}

void Gui::Box(const Rect& rect, const std::string& text, const GuiStyle* style) {
    const GuiStyle& s = style != nullptr ? *style : CurrentSkin().box;
    DrawElement(rect, &text, nullptr, s, s.normal);
    BlockPointer(rect);
}

void Gui::DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture, ScaleMode scaleMode, bool) {
    // Also guards the aspect divisions below against zero.
    if (!HasPixels(&texture) || rect.width <= 0.0f || rect.height <= 0.0f) return;
    const float textureAspect = static_cast<float>(texture->width) / static_cast<float>(texture->height);
    const float rectAspect    = rect.width / rect.height;
    const float wider         = textureAspect / rectAspect;  // > 1: the texture is wider than the rect
    Rect        quad          = rect;
    Rect        uv            = fullUv;
    if (scaleMode == ScaleMode::ScaleToFit) {
        // Shrinks the quad on one axis: a 200 by 100 texture in a 100 by 100 rect has `wider` 2
        // and fills 100 by 50, starting 25 down.
        const glm::vec2 size = wider > 1.0f ? glm::vec2(1.0f, 1.0f / wider) : glm::vec2(wider, 1.0f);
        quad                 = Aligned(rect, rect.size() * size, glm::vec2(0.5f));
    } else if (scaleMode == ScaleMode::ScaleAndCrop) {
        // Here the quad stays and the uv shrinks: the same texture shows half its width, from u
        // 0.25 to 0.75.
        const glm::vec2 size = wider > 1.0f ? glm::vec2(1.0f / wider, 1.0f) : glm::vec2(1.0f, wider);
        uv                   = Aligned(fullUv, size, glm::vec2(0.5f));
    }
    DrawTextureWithTexCoords(quad, texture, uv);
}

void Gui::DrawTextureWithTexCoords(const Rect& rect, const std::shared_ptr<Texture>& texture, const Rect& uv) {
    if (!texture) return;
    const GuiData& d = Data();
    // No style here, hence no clipping; the GUI colour alone tints the texture.
    Data().batcher.AddQuad(rect, uv, texture, false, {d.matrix, d.depth, GuiBrush::noClip, ToBytes(d.color)});
}

void Gui::DrawQuads(const GuiVertex* vertices, size_t quadCount, const std::shared_ptr<Texture>& texture,
                    bool alphaTexture, glm::vec4 clip) {
    Data().batcher.AddQuads(vertices, quadCount, texture, alphaTexture, clip, Data().depth);
}

glm::vec2 Gui::CalcSize(const std::string& text, const GuiStyle& style) {
    // Without a font the result is zero, padding included. The call overwrites the shared layout,
    // so lay out again before placing other text.
    if (LayoutText(text, style, false, 0.0f) == nullptr) return glm::vec2(0.0f);
    return Data().layout.size() + glm::vec2(style.padding.horizontal(), style.padding.vertical());
}

float Gui::CalcHeight(const std::string& text, const GuiStyle& style, float width) {
    // `width` is the element's outer width; wrapping happens inside the padding, as it does when
    // DrawElement draws.
    const float textWidth = width - static_cast<float>(style.padding.horizontal());
    if (LayoutText(text, style, style.wordWrap, textWidth) == nullptr) return 0.0f;
    return Data().layout.size().y + static_cast<float>(style.padding.vertical());
}

std::shared_ptr<Font> Gui::DefaultFont() {
    GuiData& d = Data();
    if (d.fontTried) return d.defaultFont;
    d.fontTried = true;
    // A file set explicitly is the only candidate: if it fails to load, the result is null and the
    // fallbacks below are not tried.
    if (!d.fontFile.empty()) return d.defaultFont = Font::Load(d.fontFile);
    if (const char* assets = std::getenv(assetsVariable)) d.defaultFont = Font::Load(std::string(assets) + assetsFontPath);
    if (!d.defaultFont) d.defaultFont = Font::Load(systemFontPath);
    return d.defaultFont;
}

void Gui::SetDefaultFontFile(const std::string& path) {
    GuiData& d = Data();
    d.fontFile = path;
    // Dropping the font and the tried flag makes the next DefaultFont call load the new file. An
    // empty path returns to the built-in search.
    d.defaultFont.reset();
    d.fontTried = false;
}

void Gui::RegisterResourceLoaders() {
    // The stated return type converts the Font pointer, null included, to the Asset pointer the
    // loader gives back.
    Resources::AddFileLoader("ttf", [](const std::string& file) -> std::shared_ptr<Asset> { return Font::Load(file); });
}

// Assigns in place, so references from Data() stay valid while what they held, focus and cached
// default skin included, starts afresh.
void Gui::Reset() { Data() = GuiData{}; }

glm::vec2 Gui::pointerPosition() { return Data().pointer.position; }

bool Gui::pointerHeld() { return Data().pointer.held; }

void Gui::EnableFocus() { Data().focusEnabled = true; }
bool Gui::focusEnabled() { return Data().focusEnabled; }
void Gui::ClearFocus() { Data().focused = 0; }

// Leaves `rect` untouched when it returns false.
bool Gui::FocusedRect(Rect& rect) {
    if (!Data().lastFocusedDrawn) return false;
    rect = Data().lastFocusedBox;
    return true;
}

// Elements pass while their depth is at most frontDepth, hence the minus one: blocking at 5 lowers
// it to 4, so depth 4 still reacts and 5 does not. The minimum keeps a blocker further in front.
// BeginFrame recomputes the value, so a call made before it is lost.
void Gui::BlockPointerAt(int depth) { Data().frontDepth = std::min(Data().frontDepth, depth - 1); }

}  // namespace engine
