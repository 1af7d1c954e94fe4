/*
 * Paints the interface's textures in code: buttons, controller glyphs, firing icons and HUD marks.
 * Each texture method makes its own TexturePainter, lays shapes down from back to front and
 * returns what Finish() yields under the given name, so the order of the calls decides what covers
 * what. The helpers in the unnamed namespace draw on a painter handed to them and share only
 * constant colours and sizes. Coordinates are pixels with y growing downwards, so "up" is (0, -1).
 */
#include "presentation/PresentationArt.h"

#include "engine/gui/GuiSkin.h"
#include "engine/resources/Asset.h"
#include "input/CTRLR.h"
#include "presentation/TexturePainter.h"

#include <glm/glm.hpp>

#include <array>
#include <cmath>

using Poly = TexturePainter::Polyline;

namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kIconWhite{0.88f, 0.96f, 1.0f, 1.0f};
// The Top and Bottom colours are the two ends of a button's vertical gradient; the Active set
// replaces the Panel set while a button is pressed.
constexpr glm::vec4 kPanelTop{0.16f, 0.24f, 0.32f, 0.92f};
constexpr glm::vec4 kPanelBottom{0.06f, 0.09f, 0.14f, 0.92f};
constexpr glm::vec4 kPanelBorder{0.55f, 0.80f, 0.95f, 0.90f};
constexpr glm::vec4 kActiveTop{0.22f, 0.50f, 0.60f, 0.96f};
constexpr glm::vec4 kActiveBottom{0.10f, 0.26f, 0.34f, 0.96f};
constexpr glm::vec4 kActiveBorder{0.60f, 1.00f, 1.00f, 1.00f};
constexpr glm::vec4 kGlyphDisc{0.20f, 0.22f, 0.26f, 1.0f};
constexpr glm::vec4 kGlyphRim{0.70f, 0.75f, 0.82f, 1.0f};

// The glyph and frame helpers use fixed pixel positions made for a 128-pixel canvas, so changing
// this size means reworking their numbers as well.
constexpr int kIcon  = 128;
constexpr int kBadge = 256;

// Blends from top at y0 to bottom at y1 and holds the end colours outside that range; for y0 = 2
// and y1 = 46, a pixel at y = 24 gets an even mix. The two heights must differ, as their distance
// is the divisor. Captures by value because the returned function outlives this call.
TexturePainter::ColorAt VerticalGradient(glm::vec4 top, glm::vec4 bottom, float y0, float y1) {
    return [=](glm::vec2 p) { return glm::mix(top, bottom, glm::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

// Replaces the colour's alpha; it does not multiply it.
glm::vec4 Alpha(glm::vec4 c, float a) { return {c.r, c.g, c.b, a}; }

// A filled triangle pointing along `dir` (unit), centred on `c`.
Poly Arrowhead(glm::vec2 c, float size, glm::vec2 dir) {
    // The tip lies one size ahead of the centre and the base 0.6 sizes behind, one size to either
    // side. With c = (44, 48), size 10 and dir pointing left, the tip is (34, 48) and the base
    // corners are (50, 38) and (50, 58). A dir that is not of unit length would scale the whole
    // triangle.
    const glm::vec2 side(-dir.y, dir.x);
    return {c + dir * size, c - dir * size * 0.6f + side * size, c - dir * size * 0.6f - side * size};
}

// A stroked left-pointing arrow with a shaft.
std::vector<Poly> LeftArrow(glm::vec2 c, float size) {
    // The first line is the head, bent at the tip, and the second the shaft starting from that
    // same tip. For c = (60, 64) and size 30 the tip is at x = 30 and the shaft ends at x = 93.
    return {{c + glm::vec2(0.0f, -size), c + glm::vec2(-size, 0.0f), c + glm::vec2(0.0f, size)},
            {c + glm::vec2(-size, 0.0f), c + glm::vec2(size * 1.1f, 0.0f)}};
}

void GlyphDisc(TexturePainter& p, glm::vec4 fill, glm::vec4 rim) {
    p.Disc(p.center(), 56.0f, fill);
    p.Ring(p.center(), 54.0f, 5.0f, rim);
}

// The rim is the face colour moved 45% towards white, so each button needs only one colour. The
// letter's box is centred on (64, 64), the middle of an icon canvas.
void FaceButton(TexturePainter& p, char letter, glm::vec4 colour) {
    GlyphDisc(p, colour, glm::mix(colour, kWhite, 0.45f));
    p.Strokes(TexturePainter::Letter(letter, {42.0f, 36.0f, 44.0f, 56.0f}), 11.0f, kWhite);
}

void ArrowGlyph(TexturePainter& p, const std::vector<glm::vec2>& directions, float size) {
    GlyphDisc(p, kGlyphDisc, kGlyphRim);
    // A lone arrow sits almost in the middle, while a pair is pushed 28 pixels out along its
    // directions. At size 16 the pair's tips then reach 44 pixels from the centre, inside the rim,
    // and their bases stay about 37 pixels apart.
    const float reach = directions.size() > 1 ? 28.0f : 4.0f;
    for (glm::vec2 d : directions) p.Polygon(Arrowhead(p.center() + d * reach, size, d), kWhite);
}

// Two crossing bars form the pad, a darker disc marks the hub, and an arrowhead sits on each arm.
// The heads reach 38 + 11 = 49 pixels from the centre, short of the arm's end at 56.
void DpadGlyph(TexturePainter& p) {
    const glm::vec2 c = p.center();
    for (const engine::Rect& arm : {engine::Rect{c.x - 20.0f, 8.0f, 40.0f, 112.0f}, engine::Rect{8.0f, c.y - 20.0f, 112.0f, 40.0f}})
        p.RoundedRect(arm, 10.0f, kGlyphDisc);
    p.Disc(c, 12.0f, glm::vec4(0.13f, 0.14f, 0.17f, 1.0f));
    for (glm::vec2 d : {glm::vec2(0, -1), glm::vec2(0, 1), glm::vec2(-1, 0), glm::vec2(1, 0)})
        p.Polygon(Arrowhead(c + d * 38.0f, 11.0f, d), kWhite);
}

void BackGlyph(TexturePainter& p) {
    // The corner radius is half the height of 68, which turns the rectangle into a pill.
    p.RoundedRect({6.0f, 30.0f, 116.0f, 68.0f}, 34.0f, kGlyphDisc);
    p.RoundedRectOutline({6.0f, 30.0f, 116.0f, 68.0f}, 34.0f, 5.0f, kGlyphRim);
    // A return arrow: a hook over the top, ending in an arrowhead pointing left.
    p.Strokes({TexturePainter::Arc({70.0f, 64.0f}, 16.0f, -90.0f, 90.0f), {{70.0f, 80.0f}, {56.0f, 80.0f}}, {{70.0f, 48.0f}, {50.0f, 48.0f}}},
              7.0f, kWhite);
    // Its base falls at x = 44 + 0.6 * 10 = 50, just where the upper stroke ends, so head and line
    // join without a gap.
    p.Polygon(Arrowhead({44.0f, 48.0f}, 10.0f, {-1.0f, 0.0f}), kWhite);
}

// The little ship used by the HUD and the firing icons, nose up, centred on `c`.
void Ship(TexturePainter& p, glm::vec2 c, float size, glm::vec4 colour) {
    // The tail is notched, so the hull is drawn as two triangles that share the edge from nose to
    // notch. For size 16 centred on (64, 86) the nose is at y = 70, the notch at 94.8 and the wing
    // tips at 102.
    const glm::vec2 nose = c + glm::vec2(0.0f, -size);
    const glm::vec2 notch = c + glm::vec2(0.0f, size * 0.55f);
    p.Polygon({nose, notch, c + glm::vec2(-size * 0.85f, size)}, colour);
    p.Polygon({nose, c + glm::vec2(size * 0.85f, size), notch}, colour);
}

glm::vec4 AvailabilityColour(PresentationArt::Availability state) {
    switch (state) {
        case PresentationArt::Availability::On: return {0.40f, 1.00f, 1.00f, 1.0f};
        case PresentationArt::Availability::Off: return {0.72f, 0.74f, 0.78f, 1.0f};
        case PresentationArt::Availability::None: return {0.34f, 0.35f, 0.38f, 1.0f};
    }
    // Reached only by a value outside the enumeration, since the switch returns for each named
    // state.
    return kWhite;
}

// Tints the frame with the state's colour, faint inside and strong at the edge, and adds a red
// slash for None. Callers draw this first, so the ship and shots lie over the slash.
void FiringIconFrame(TexturePainter& p, PresentationArt::Availability state, glm::vec4 colour) {
    p.RoundedRect({6.0f, 6.0f, 116.0f, 116.0f}, 22.0f, Alpha(colour, 0.12f));
    p.RoundedRectOutline({6.0f, 6.0f, 116.0f, 116.0f}, 22.0f, 4.0f, Alpha(colour, 0.85f));
    if (state == PresentationArt::Availability::None)
        p.Strokes({{{28.0f, 100.0f}, {100.0f, 28.0f}}}, 8.0f, glm::vec4(0.85f, 0.30f, 0.25f, 0.9f));
}

}  // namespace

PresentationArt::TexturePtr PresentationArt::RoundedButton(int width, int height, bool active, const std::string& name) {
    TexturePainter p(width, height);
    const float        h      = static_cast<float>(height);
    // Taken from the shorter side so that wide buttons keep round corners: a 48 by 48 button gets
    // 0.34 * 48 = 16.3 pixels, and so does one 192 by 48.
    const float        radius = 0.34f * std::min(h, static_cast<float>(width));
    const engine::Rect box{2.0f, 2.0f, static_cast<float>(width) - 4.0f, h - 4.0f};
    p.RoundedRect(box, radius, active ? VerticalGradient(kActiveTop, kActiveBottom, box.y, box.yMax())
                                      : VerticalGradient(kPanelTop, kPanelBottom, box.y, box.yMax()));
    p.RoundedRectOutline(box, radius, active ? 3.5f : 2.5f, active ? kActiveBorder : kPanelBorder);
    // A faint inner highlight keeps the edge crisp on black.
    const engine::Rect inner{box.x + 4.0f, box.y + 4.0f, box.width - 8.0f, box.height - 8.0f};
    // Inset and radius both shrink by 4 pixels, which keeps the two outlines' corners concentric.
    // The shorter side must be at least 12 pixels for this radius to stay positive.
    p.RoundedRectOutline(inner, radius - 4.0f, 1.5f, glm::vec4(1.0f, 1.0f, 1.0f, 0.10f));
    return p.Finish(name);
}

// Starts from a copy of the default skin and changes only its name and button style, so the other
// styles keep their defaults. Hover shares the normal texture, leaving the pressed state as the
// one with a different background.
std::shared_ptr<engine::GuiSkin> PresentationArt::SkinFine() {
    constexpr int side = 48, border = 14;
    auto skin = std::make_shared<engine::GuiSkin>(*engine::GuiSkin::MakeDefault());
    skin->SetName("SKINFINE");
    skin->button.normal.background = RoundedButton(side, side, false, "SKINFINE_button_normal");
    skin->button.hover.background  = skin->button.normal.background;
    skin->button.active.background = RoundedButton(side, side, true, "SKINFINE_button_active");
    skin->button.border            = {border, border, border, border};
    skin->button.padding           = {8, 8, 4, 4};
    skin->button.wordWrap          = true;
    skin->button.normal.textColor = skin->button.hover.textColor = kWhite;
    skin->button.active.textColor  = kActiveBorder;
    return skin;
}

PresentationArt::TexturePtr PresentationArt::ButtonBlank() {
    TexturePainter     p(kIcon, kIcon);
    const engine::Rect box{5.0f, 5.0f, 118.0f, 118.0f};
    // White throughout with only the alpha falling from 0.22 to 0.08, so a colour multiplied in
    // when drawing sets the hue.
    p.RoundedRect(box, 24.0f, VerticalGradient(Alpha(kWhite, 0.22f), Alpha(kWhite, 0.08f), box.y, box.yMax()));
    p.RoundedRectOutline(box, 24.0f, 5.0f, Alpha(kWhite, 0.9f));
    return p.Finish("20130208_directional_blank");
}

PresentationArt::TexturePtr PresentationArt::AnalogCircle() {
    TexturePainter  p(256, 256);
    const glm::vec2 c = p.center();
    p.Disc(c, 120.0f, Alpha(kWhite, 0.10f));
    p.Ring(c, 118.0f, 6.0f, Alpha(kWhite, 0.9f));
    p.Ring(c, 62.0f, 2.5f, Alpha(kWhite, 0.35f));
    p.Disc(c, 9.0f, Alpha(kWhite, 0.6f));
    // The arrowheads reach from about 88 to 107 pixels out, which places them between the inner
    // ring at 62 and the outer one at 118.
    for (glm::vec2 d : {glm::vec2(0, -1), glm::vec2(0, 1), glm::vec2(-1, 0), glm::vec2(1, 0)})
        p.Polygon(Arrowhead(c + d * 95.0f, 12.0f, d), Alpha(kWhite, 0.8f));
    return p.Finish("analogcircularbutton1");
}

PresentationArt::TexturePtr PresentationArt::ButtonRing() {
    TexturePainter p(kIcon, kIcon);
    p.Disc(p.center(), 60.0f, Alpha(kWhite, 0.15f));
    p.Ring(p.center(), 58.0f, 6.0f, Alpha(kWhite, 0.9f));
    return p.Finish("20130926_button_ring");
}

PresentationArt::TexturePtr PresentationArt::White32() {
    TexturePainter p(32, 32);
    p.Fill(kWhite);
    return p.Finish("white32x32");
}

PresentationArt::TexturePtr PresentationArt::BackArrow() {
    TexturePainter p(kIcon, kIcon);
    p.Strokes(LeftArrow({60.0f, 64.0f}, 30.0f), 14.0f, kWhite);
    return p.Finish("20141107_back_arrow");
}

// Zero or less draws a cross; levels 1 to 3 draw that many sound waves, with radii 20, 35 and 50.
// Higher levels look like 3, but the texture name still carries the number passed in.
PresentationArt::TexturePtr PresentationArt::Speaker(int level) {
    TexturePainter p(kIcon, kIcon);
    p.Polygon({{18.0f, 50.0f}, {40.0f, 50.0f}, {40.0f, 78.0f}, {18.0f, 78.0f}}, kIconWhite);
    // The cone starts 2 pixels inside the box drawn before it, so no seam shows; the colour is
    // opaque, so the overlap does not show either.
    p.Polygon({{38.0f, 50.0f}, {64.0f, 26.0f}, {64.0f, 102.0f}, {38.0f, 78.0f}}, kIconWhite);
    if (level <= 0) p.Strokes({{{80.0f, 50.0f}, {106.0f, 78.0f}}, {{106.0f, 50.0f}, {80.0f, 78.0f}}}, 8.0f, kIconWhite);
    for (int i = 0; i < level && i < 3; ++i)
        p.Strokes({TexturePainter::Arc({60.0f, 64.0f}, 20.0f + 15.0f * static_cast<float>(i), -45.0f, 45.0f, 12)}, 7.0f, kIconWhite);
    return p.Finish("speaker_" + std::to_string(level));
}

PresentationArt::TexturePtr PresentationArt::Autofire(Availability state, const std::string& name) {
    TexturePainter  p(kIcon, kIcon);
    const glm::vec4 colour = AvailabilityColour(state);
    FiringIconFrame(p, state, colour);
    Ship(p, {64.0f, 86.0f}, 16.0f, colour);
    // Three shots rise in a column at y = 56, 41 and 26, above the ship's nose at y = 70.
    for (int i = 0; i < 3; ++i) p.Disc({64.0f, 56.0f - 15.0f * static_cast<float>(i)}, 5.0f, colour);
    return p.Finish(name);
}

PresentationArt::TexturePtr PresentationArt::Repeatfire(Availability state, const std::string& name) {
    TexturePainter  p(kIcon, kIcon);
    const glm::vec4 colour = AvailabilityColour(state);
    FiringIconFrame(p, state, colour);
    Ship(p, {64.0f, 70.0f}, 14.0f, colour);
    // A circling arrow around the ship: held fire keeps shooting.
    p.Strokes({TexturePainter::Arc({64.0f, 66.0f}, 36.0f, -60.0f, 220.0f, 32)}, 6.0f, colour);
    // Finds the arc's starting point, at -60 degrees, to carry the arrowhead. The centre, radius
    // and angle repeat those of the arc above and must change with them. The arc sweeps 280
    // degrees, leaving an 80-degree gap at the top.
    const glm::vec2 end = glm::vec2(64.0f, 66.0f) + 36.0f * glm::vec2(std::cos(glm::radians(-60.0f)), std::sin(glm::radians(-60.0f)));
    // The direction is the circle's tangent at -60 degrees, taken against the sweep, so the arrow
    // points up and left into the gap. The rounded numbers are normalized because Arrowhead
    // expects a unit vector.
    p.Polygon(Arrowhead(end, 10.0f, glm::normalize(glm::vec2(-0.866f, -0.5f))), colour);
    return p.Finish(name);
}

PresentationArt::TexturePtr PresentationArt::GameCenter() {
    TexturePainter p(kIcon, kIcon);
    const std::array<glm::vec4, 4> colours = {glm::vec4(0.95f, 0.35f, 0.55f, 0.85f), glm::vec4(0.35f, 0.75f, 0.95f, 0.85f),
                                              glm::vec4(0.98f, 0.80f, 0.25f, 0.85f), glm::vec4(0.45f, 0.85f, 0.45f, 0.85f)};
    const std::array<glm::vec2, 4> centres = {glm::vec2(48, 48), glm::vec2(80, 48), glm::vec2(48, 80), glm::vec2(80, 80)};
    // The centres are 32 pixels apart and the radius is 30, so neighbours overlap; with an alpha
    // of 0.85 the later disc dominates there, which makes the array's order visible.
    for (size_t i = 0; i < colours.size(); ++i) p.Disc(centres[i], 30.0f, colours[i]);
    return p.Finish("20130829_game_center");
}

PresentationArt::TexturePtr PresentationArt::LetterBadge(char letter, float r, float g, float b, const std::string& name) {
    TexturePainter     p(kBadge, kBadge);
    const engine::Rect box{8.0f, 8.0f, 240.0f, 240.0f};
    const glm::vec4    colour(r, g, b, 1.0f);
    // Shades from 15% towards white at the top to 80% brightness at the bottom: a channel of 0.5
    // runs from 0.575 to 0.4. The multiplier's last component is 1 so that the badge stays opaque.
    p.RoundedRect(box, 48.0f, VerticalGradient(glm::mix(colour, kWhite, 0.15f), colour * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f), box.y, box.yMax()));
    p.Strokes(TexturePainter::Letter(letter, {92.0f, 60.0f, 80.0f, 136.0f}), 26.0f, kWhite);
    return p.Finish(name);
}

PresentationArt::TexturePtr PresentationArt::OtherGamesLogo() {
    TexturePainter     p(256, 96);
    const engine::Rect box{3.0f, 3.0f, 250.0f, 90.0f};
    p.RoundedRect(box, 30.0f, VerticalGradient(glm::vec4(0.20f, 0.12f, 0.35f, 0.95f), glm::vec4(0.08f, 0.05f, 0.16f, 0.95f), box.y, box.yMax()));
    p.RoundedRectOutline(box, 30.0f, 3.0f, glm::vec4(0.75f, 0.55f, 1.0f, 0.9f));
    p.Ring({48.0f, 48.0f}, 22.0f, 7.0f, glm::vec4(0.95f, 0.75f, 1.0f, 1.0f));
    // Four slanted bars stand 38 pixels apart, each a quarter step whiter than the one before; the
    // last starts at x = 206 and leans to 224, inside the frame.
    for (int i = 0; i < 4; ++i) {
        const float x = 92.0f + 38.0f * static_cast<float>(i);
        p.Strokes({{{x, 70.0f}, {x + 18.0f, 26.0f}}}, 9.0f, glm::mix(glm::vec4(0.6f, 0.8f, 1.0f, 1.0f), kWhite, 0.25f * static_cast<float>(i)));
    }
    return p.Finish("vrim_trimmed");
}

// Maps a CTRLR value to its picture. Paired arrows use size 16 where single ones use 26, because
// both must fit on the same disc. A value without a case paints nothing, yet a texture is still
// finished under the given name.
PresentationArt::TexturePtr PresentationArt::ControllerGlyph(int glyph, const std::string& name) {
    TexturePainter p(kIcon, kIcon);
    const glm::vec2 up(0, -1), down(0, 1), left(-1, 0), right(1, 0);
    switch (glyph) {
        case CTRLR::DOWN: ArrowGlyph(p, {down}, 26.0f); break;
        case CTRLR::LEFT: ArrowGlyph(p, {left}, 26.0f); break;
        case CTRLR::RIGHT: ArrowGlyph(p, {right}, 26.0f); break;
        case CTRLR::UP: ArrowGlyph(p, {up}, 26.0f); break;
        case CTRLR::A: FaceButton(p, 'A', {0.20f, 0.72f, 0.30f, 1.0f}); break;
        case CTRLR::B: FaceButton(p, 'B', {0.85f, 0.22f, 0.22f, 1.0f}); break;
        case CTRLR::X: FaceButton(p, 'X', {0.22f, 0.45f, 0.90f, 1.0f}); break;
        case CTRLR::Y: FaceButton(p, 'Y', {0.92f, 0.76f, 0.12f, 1.0f}); break;
        case CTRLR::UPDOWN: ArrowGlyph(p, {up, down}, 16.0f); break;
        case CTRLR::LEFTRIGHT: ArrowGlyph(p, {left, right}, 16.0f); break;
        case CTRLR::DPAD: DpadGlyph(p); break;
        case CTRLR::BACK: BackGlyph(p); break;
        default: break;
    }
    return p.Finish(name);
}

PresentationArt::TexturePtr PresentationArt::ExtraShip() {
    TexturePainter p(64, 64);
    Ship(p, {32.0f, 32.0f}, 26.0f, kIconWhite);
    // A cyan engine light in the tail's cutaway: the notch lies at y = 32 + 0.55 * 26 = 46.3, just
    // above the disc's upper edge at 46.5.
    p.Disc({32.0f, 50.0f}, 3.5f, glm::vec4(0.4f, 1.0f, 1.0f, 1.0f));
    return p.Finish("bg17_extra_ship");
}

PresentationArt::TexturePtr PresentationArt::PlusMark() {
    TexturePainter p(64, 64);
    // Both bars run from 12 to 52, so they cross at the canvas centre (32, 32).
    p.Strokes({{{32.0f, 12.0f}, {32.0f, 52.0f}}, {{12.0f, 32.0f}, {52.0f, 32.0f}}}, 12.0f, kIconWhite);
    return p.Finish("plusmark");
}

PresentationArt::TexturePtr PresentationArt::Alert() {
    TexturePainter     p(128, 64);
    const engine::Rect box{2.0f, 2.0f, 124.0f, 60.0f};
    p.RoundedRect(box, 14.0f, glm::vec4(0.30f, 0.03f, 0.03f, 0.88f));
    p.RoundedRectOutline(box, 14.0f, 3.0f, glm::vec4(1.0f, 0.35f, 0.25f, 1.0f));
    // A warning sign beside a saucer.
    p.Polygon({{36.0f, 10.0f}, {60.0f, 54.0f}, {12.0f, 54.0f}}, glm::vec4(1.0f, 0.78f, 0.15f, 1.0f));
    // The exclamation mark: a vertical stroke and, below it, a stroke of a single point for the
    // dot.
    p.Strokes({{{36.0f, 24.0f}, {36.0f, 38.0f}}, {{36.0f, 47.0f}}}, 6.0f, glm::vec4(0.25f, 0.05f, 0.02f, 1.0f));
    p.Disc({92.0f, 30.0f}, 11.0f, glm::vec4(0.7f, 0.95f, 1.0f, 1.0f));
    // Painted after the dome so that it covers the disc's lower half, from y = 30 down, leaving a
    // half-round canopy above the hull.
    p.RoundedRect({70.0f, 30.0f, 44.0f, 12.0f}, 6.0f, glm::vec4(1.0f, 0.55f, 0.30f, 1.0f));
    return p.Finish("alert_1");
}
