#pragma once

#include "engine/gui/Font.h"
#include "engine/gui/GuiDrawList.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiStyle.h"
#include "engine/gui/Rect.h"

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace engine {

// Immediate-mode GUI: screens call the elements once per frame between BeginFrame and EndFrame,
// and the frame's draw list comes out of EndFrame. Layout, text measuring, hit testing and presses
// work the same with or without a window.
//
// Depth: lower depths draw in front and get the pointer first. A Box or Button that contained the
// pointer in the last frame blocks it for elements at higher depths in this one (immediate mode
// cannot know which elements a frame will still draw). Labels and textures never block.
//
// Buttons complete a press when the pointer goes up over the button it went down on. A button is
// known across frames by its rect under the matrix, and among buttons with the same one, by call
// order: so buttons keep their presses while others come and go, but a button that moves while
// held loses its press.
//
// Keyboard and pad focus, for screens that ask for it with EnableFocus() in a frame's GUI pass:
// the buttons drawn after that call in the frame can take the focus. With none focused, the first
// arrow key or d-pad press focuses the first of them; later presses move the focus to the nearest
// button in that direction (a press with nothing that way keeps it). Return or the pad's A presses
// the focused button once, as a click would. The focused button draws in its style's active look
// (the look of a held button) over a halo of that same background in focusHaloColor just outside it,
// so the focus follows the button's shape. A pointer press
// clears the focus. Screens that do not ask are untouched: their keys keep whatever meaning the
// screen gives them.
class Gui {
public:
    static constexpr int       defaultFontSize   = 16;
    static constexpr glm::vec4 focusHaloColor{1.0f, 0.85f, 0.25f, 1.0f};
    static constexpr float     focusHaloFraction = 0.08f;  // of the button's shorter side

    // frame
    static void               BeginFrame();  // screen size from the platform, pointer from Input
    static void               EndFrame();    // sorts by depth and fills drawList()
    static const GuiDrawList& drawList();

    // state; BeginFrame resets it (ResetState), and it persists from element to element within a frame
    static glm::vec4                color();  // multiplies the colours of everything drawn after
    static void                     SetColor(glm::vec4 color);
    static int                      depth();
    static void                     SetDepth(int depth);
    static glm::mat3                matrix();  // GUI to screen, applied to rects and (inverted) to the pointer
    static void                     SetMatrix(const glm::mat3& matrix);
    // Both act in screen space: the pivot is a screen point, and the result is applied after matrix().
    static void                     RotateAroundPivot(float degrees, glm::vec2 pivot);  // clockwise on screen
    static void                     ScaleAroundPivot(glm::vec2 scale, glm::vec2 pivot);
    static std::shared_ptr<GuiSkin> skin();  // never null
    static void                     SetSkin(std::shared_ptr<GuiSkin> skin);  // null: the default skin
    static void                     ResetState();  // white, depth 0, identity, default skin

    // elements; a null style means the skin's style for the element
    static void Label(const Rect& rect, const std::string& text, const GuiStyle* style = nullptr);
    static void Label(const Rect& rect, const std::shared_ptr<Texture>& image, const GuiStyle* style = nullptr);
    static bool Button(const Rect& rect, const std::string& text, const GuiStyle* style = nullptr);
    static bool Button(const Rect& rect, const std::shared_ptr<Texture>& image, const GuiStyle* style = nullptr);
    static bool Button(const Rect& rect, const std::shared_ptr<Texture>& image, const std::string& text,
                       const GuiStyle* style = nullptr);
    static void Box(const Rect& rect, const std::string& text, const GuiStyle* style = nullptr);

    enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };
    // alphaBlend false is accepted, but the draw list blends everything: opaque textures look the same.
    static void DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture,
                            ScaleMode scaleMode = ScaleMode::StretchToFill, bool alphaBlend = true);
    // uv: normalised, origin at the texture's top left (its row 0), y downward, like GUI rects.
    static void DrawTextureWithTexCoords(const Rect& rect, const std::shared_ptr<Texture>& texture, const Rect& uv);

    // Finished quads (four vertices each, screen pixels, colours final: Gui::color() and the matrix
    // do not apply) at the current depth, in one texture; clip is x, y, width, height in pixels.
    static void DrawQuads(const GuiVertex* vertices, size_t quadCount, const std::shared_ptr<Texture>& texture,
                          bool alphaTexture, glm::vec4 clip);

    // text
    static glm::vec2             CalcSize(const std::string& text, const GuiStyle& style);  // one line per '\n', padding in
    static float                 CalcHeight(const std::string& text, const GuiStyle& style, float width);
    static std::shared_ptr<Font> DefaultFont();  // null when no font file can be read
    static void                  SetDefaultFontFile(const std::string& path);
    static void                  RegisterResourceLoaders();  // "ttf" files load as Font

    static void Reset();  // for tests: state, pointer, presses, fonts, skin and draw list

    // pointer
    static glm::vec2 pointerPosition();  // GUI pixels, top-left origin
    static bool      pointerHeld();
    // Something outside this GUI (a retained UI canvas) covers the pointer for this frame at
    // `depth`: elements at that depth or behind it neither hover nor press. Call after BeginFrame.
    static void      BlockPointerAt(int depth);

    // focus
    static void EnableFocus();  // for the rest of this frame's pass, buttons can take the focus
    static bool focusEnabled();
    // The focused button's box on screen, as drawn in the last finished frame; false with none.
    static bool FocusedRect(Rect& rect);
    static void ClearFocus();
};

}  // namespace engine
