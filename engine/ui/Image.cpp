/*
 * Turns a sprite, or plain colour without one, into the quads of a UI mesh. PopulateMesh sets the
 * texture and passes the current rect to the routine for the image's type; Sliced falls back to
 * Simple when there is nothing to slice, and Filled hands circular fills to PopulateRadial.
 * Changes are noticed in two ways: the setters mark the mesh dirty at once, while public fields
 * and the sprite's uv and border are found by comparing them with the snapshot in polled_.
 */
#include "engine/ui/Image.h"

#include "engine/resources/Asset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMesh.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::ui {

namespace {

constexpr Rect fullUv{0.0f, 0.0f, 1.0f, 1.0f};

// The point where a direction from the centre leaves the square -1..1: radial fills measure angles
// in the rect's own square, so the corners are always at 45 degrees.
glm::vec2 OnSquare(glm::vec2 direction) { return direction / std::max(std::fabs(direction.x), std::fabs(direction.y)); }

// With y downward a positive angle turns clockwise: the top (0, -1) turned by 90 becomes (1, 0),
// the right.
glm::vec2 Rotated(glm::vec2 v, float degrees) {  // clockwise on screen (y downward)
    const float r = glm::radians(degrees);
    return {v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
}

}  // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    // Renewing the snapshot keeps the next PollChanges from reporting this change again. Other
    // fields changed since the last poll are taken in too, which loses nothing: the rebuild asked
    // for below reads them as well.
    polled_ = fields();
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    // Clamping before the comparison means that 1.5 on a full image asks for no rebuild. The fill
    // code relies on the 0..1 range.
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount == fillAmount_) return;
    fillAmount_ = amount;
    SetVerticesDirty();
}

Image::Fields Image::fields() const {
    return {type, preserveAspect, fillMethod, fillOrigin, fillClockwise, sprite_ ? sprite_->uv : fullUv,
            sprite_ ? sprite_->border : glm::vec4(0.0f)};
}

bool Image::PollChanges() {
    const Fields now = fields();
    if (now == polled_) return false;
    polled_ = now;
    return true;
}

void Image::PopulateMesh(UIMesh& mesh) const {
    mesh.SetTexture(sprite_ ? sprite_->texture : nullptr);
    const Rect rect = rectTransform().rect();
    switch (type) {
    case Type::Simple: PopulateSimple(mesh, rect); break;
    case Type::Sliced: PopulateSliced(mesh, rect); break;
    case Type::Filled: PopulateFilled(mesh, rect); break;
    }
}

void Image::PopulateSimple(UIMesh& mesh, const Rect& rect) const {
    const Rect uv  = sprite_ ? sprite_->uv : fullUv;
    Rect       box = rect;
    const glm::vec2 pixels = sprite_ ? sprite_->pixelSize() : glm::vec2(0.0f);
    // A zero size would divide by zero or leave nothing to fit, so such cases keep the plain
    // stretched box.
    if (preserveAspect && pixels.x > 0.0f && pixels.y > 0.0f && rect.width > 0.0f && rect.height > 0.0f) {
        // The smaller ratio makes both sides fit: a 200x100 sprite in a 100x100 rect gets scale
        // 0.5 and is drawn 100x50.
        const float     scale = std::min(rect.width / pixels.x, rect.height / pixels.y);
        const glm::vec2 size  = pixels * scale;
        box = {rect.center().x - size.x * 0.5f, rect.center().y - size.y * 0.5f, size.x, size.y};
    }
    mesh.AddQuad(box, uv, color());
}

void Image::PopulateSliced(UIMesh& mesh, const Rect& rect) const {
    const glm::vec2 pixels = sprite_ ? sprite_->pixelSize() : glm::vec2(0.0f);
    const glm::vec4 border = sprite_ ? sprite_->border : glm::vec4(0.0f);
    // Past this line sprite_ is not null, because without a sprite the pixel size is zero.
    if (pixels.x <= 0.0f || pixels.y <= 0.0f || border == glm::vec4(0.0f)) return PopulateSimple(mesh, rect);
    const Rect  uv      = sprite_->uv;
    const auto  columns = NineSliceCuts(rect.x, rect.width, border.x, border.z);
    const auto  rows    = NineSliceCuts(rect.y, rect.height, border.y, border.w);
    // Borders are in sprite pixels, so they are scaled to the region's share of the texture: a
    // border of 16 on a sprite 64 wide with uv width 0.5 cuts 0.125 in.
    const float us[4]   = {uv.xMin(), uv.x + uv.width * border.x / pixels.x, uv.xMax() - uv.width * border.z / pixels.x, uv.xMax()};
    const float vs[4]   = {uv.yMin(), uv.y + uv.height * border.y / pixels.y, uv.yMax() - uv.height * border.w / pixels.y, uv.yMax()};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            mesh.AddQuad({columns[column], rows[row], columns[column + 1] - columns[column], rows[row + 1] - rows[row]},
                         {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]}, color());
}

void Image::PopulateFilled(UIMesh& mesh, const Rect& rect) const {
    const Rect  uv     = sprite_ ? sprite_->uv : fullUv;
    const float amount = fillAmount_;
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Radial360) return PopulateRadial(mesh, rect, uv);
    Rect box = rect, part = uv;
    if (fillMethod == FillMethod::Horizontal) {
        // Box and texture region shrink by the same fraction, so the picture is cut and not
        // squeezed. From the right, 0.25 of a rect 200 wide at x 0 is 50 wide and starts at 150.
        box.width *= amount;
        part.width *= amount;
        if (fillOrigin == 1) {
            box.x  = rect.xMax() - box.width;
            part.x = uv.xMax() - part.width;
        }
    } else {
        box.height *= amount;
        part.height *= amount;
        if (fillOrigin != 1) {  // from the bottom: the rect's (and the texture's) lower part
            box.y  = rect.yMax() - box.height;
            part.y = uv.yMax() - part.height;
        }
    }
    mesh.AddQuad(box, part, color());
}

// Four quarters around the centre, each one quad: the centre, where the quarter starts on the
// edge, the corner (once the fill passes it) and where the fill ends.
void Image::PopulateRadial(UIMesh& mesh, const Rect& rect, const Rect& uv) const {
    // Indexed by fillOrigin, with y downward, so (0, 1) is the bottom. The clamp below keeps an
    // origin out of range inside the table.
    static constexpr glm::vec2 origins[4] = {{0.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {-1.0f, 0.0f}};
    const glm::vec2 start = origins[std::clamp(fillOrigin, 0, 3)];
    const float     sign  = fillClockwise ? 1.0f : -1.0f;
    const float     total = fillAmount_ * 360.0f;
    const auto toRect = [&](glm::vec2 p) { return rect.center() + p * rect.size() * 0.5f; };
    const auto toUv   = [&](glm::vec2 p) { return uv.center() + p * uv.size() * 0.5f; };
    for (int quarter = 0; quarter < 4; ++quarter) {
        // A fill of 0.35 is 126 degrees: the first quarter covers 90, the second 36, and the third
        // comes out negative and ends the loop.
        const float covered = std::min(total - 90.0f * static_cast<float>(quarter), 90.0f);
        if (covered <= 0.0f) break;
        const float     from   = 90.0f * static_cast<float>(quarter);
        const glm::vec2 edge   = OnSquare(Rotated(start, sign * from));
        const glm::vec2 corner = OnSquare(Rotated(start, sign * (from + 45.0f)));
        const glm::vec2 end    = OnSquare(Rotated(start, sign * (from + covered)));
        // Without the corner point, a fill past 45 degrees would cut straight across the rect's
        // corner. Up to 45 the end point is used twice and the quad becomes a triangle.
        const std::array<glm::vec2, 4> points = {glm::vec2(0.0f), edge, covered > 45.0f ? corner : end, end};
        mesh.AddQuad({toRect(points[0]), toRect(points[1]), toRect(points[2]), toRect(points[3])},
                     {toUv(points[0]), toUv(points[1]), toUv(points[2]), toUv(points[3])}, color());
    }
}

}  // namespace engine::ui
