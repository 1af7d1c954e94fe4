#pragma once

#include "engine/context/Context.h"
#include "engine/gui/Rect.h"

#include <glm/vec2.hpp>

#include <array>
#include <memory>

namespace engine {
class Texture;
}

// The control glyphs loaded so far: the run's (a slot of the current context).
struct ControlGlyphs {
    static ControlGlyphs& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<ControlGlyphs, Member>;

    std::array<std::shared_ptr<engine::Texture>, 12> cache_{};  // CTRLR::GlyphCount
};

// Game-pad glyphs drawn beside buttons on television screens.
class CTRLR {
public:
    enum Glyph : int {
        DOWN      = 0,
        LEFT      = 1,
        RIGHT     = 2,
        UP        = 3,
        A         = 4,
        B         = 5,
        X         = 6,
        Y         = 7,
        UPDOWN    = 8,
        LEFTRIGHT = 9,
        DPAD      = 10,
        BACK      = 11,
    };
    static constexpr int GlyphCount = 12;

    static constexpr float SIZE   = 0.05f;  // of the shorter screen side
    static constexpr float SIZE2  = 0.08f;  // the combined glyphs
    static constexpr float LARGER = SIZE2 / SIZE;

    static constexpr const char* s_Folder = "Textures/controller/";
    static constexpr std::array<const char*, GlyphCount> s_Files = {
        "controller_arrow_down",   "controller_arrow_left",     "controller_arrow_right", "controller_arrow_up",
        "controller_button_a",     "controller_button_b",       "controller_button_x",    "controller_button_y",
        "controller_combo_updown", "controller_combo_leftright", "controller_combo_dpad",  "controller_button_back",
    };

    // A square centred on the GUI point `pos`.
    static engine::Rect GetRect(glm::vec2 pos, int glyph);
    // Loaded on first use; null for a glyph outside the table or a missing texture.
    static std::shared_ptr<engine::Texture> GetTexture(int glyph);
    // In a GUI pass: the glyph in white at `pos`.
    static void GuiControllerButton(glm::vec2 pos, int glyph);


private:
    static bool IsCombined(int glyph) { return glyph == UPDOWN || glyph == LEFTRIGHT || glyph == DPAD; }
    static constexpr ControlGlyphs::Field<&ControlGlyphs::cache_> cache_{};
};
