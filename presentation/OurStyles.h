#pragma once

#include "engine/context/Context.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiStyle.h"

#include <glm/vec4.hpp>

#include <map>
#include <memory>

namespace engine {
class Font;
}

// The GUI styles built so far, by size, and the fine skin: the run's (a slot of the current context).
struct StyleCaches {
    static StyleCaches& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<StyleCaches, Member>;
    using StyleCache = std::map<int, engine::GuiStyle>;

    StyleCache _buttonstyles{};
    StyleCache _button1x1styles{};
    StyleCache _buttoninvisiblestyles{};
    StyleCache _labelrjstyles{};
    StyleCache _labelcjstyles{};
    StyleCache _labelljstyles{};
    StyleCache _labelulxstyles{};
    StyleCache _labelurxstyles{};
    StyleCache _BUTTONFINE{};
    StyleCache _CENTERWRAP{};
    std::shared_ptr<engine::GuiSkin> _SKINFINE{};
};

// The immediate-mode styles of every screen, cached per nominal font size. Sizes are given for a
// nominal screen 320 pixels wide (the panel width) and scaled to the real one when a style is first
// built; Reset() drops the caches so that the next request builds for the current screen.
class OurStyles {
public:
    static constexpr int FontSize0     = 40;
    static constexpr int FontSize0a    = 32;
    static constexpr int FontSize1     = 24;
    static constexpr int FontSize2     = 16;
    static constexpr int FontSize3     = 12;
    static constexpr int FontSizeFine  = 10;
    static constexpr int FontSizeScore = 18;
    static constexpr int LRG_Size      = 24;
    static constexpr int LRGR_Size     = 32;

    static constexpr glm::vec4 colorButtonNormal{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 colorButtonActive{0.4f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 colorButtonHover{1.0f, 1.0f, 1.0f, 1.0f};

    static constexpr const char* s_SkinFine           = "GUISkins/SKINFINE";
    static constexpr const char* s_Font               = "Fonts/Play-Regular";
    static constexpr const char* s_Button4x1Normal    = "Textures/styles/buttonrounded4x1_normal";
    static constexpr const char* s_Button4x1Active    = "Textures/styles/buttonrounded4x1_active";
    static constexpr const char* s_Button1x1Normal    = "Textures/styles/buttonrounded1x1_normal";
    static constexpr const char* s_Button1x1Active    = "Textures/styles/buttonrounded1x1_active";

    // Buttons
    static const engine::GuiStyle& Button4x1(int size);
    static const engine::GuiStyle& Button1x1(int size);
    static const engine::GuiStyle& ButtonInvisible(int size);
    static const engine::GuiStyle& BUTTONFINE(int size);
    static const engine::GuiStyle& BUTTONBASE(int size) { return BUTTONFINE(size); }
    static const engine::GuiStyle& Button4x1_MID() { return Button4x1(20); }
    static const engine::GuiStyle& Button4x1_LRG() { return Button4x1(LRG_Size); }
    static const engine::GuiStyle& Button4x1_LRGR() { return Button4x1(LRGR_Size); }

    // Labels
    static const engine::GuiStyle& LABELRJ(int size);
    static const engine::GuiStyle& LABELCJ(int size);
    static const engine::GuiStyle& LABELLJ(int size);
    static const engine::GuiStyle& LABELULX(int size);
    static const engine::GuiStyle& LABELURX(int size);
    static const engine::GuiStyle& CENTERWRAP(int size);
    static const engine::GuiStyle& LABELLJ_LARGE() { return LABELCJ(FontSize1); }  // centred, as the screens expect

    static std::shared_ptr<engine::GuiSkin> SKINFINE();
    // The game's face, set on every style made here; null when the build found no Play font, and
    // then the GUI's default font serves.
    static std::shared_ptr<engine::Font> Font();

    // The nominal size that draws as `size` does at the plain text size, whatever the player's text size:
    // for faces whose parts are placed by hand around one another (the play button).
    static int   Unscaled(int size);
    static float NominalScreenWidth();
    static void  DoFontSizeCalculation(engine::GuiStyle& style, int size);
    static void  Reset();


private:
    using StyleCache = StyleCaches::StyleCache;
    static constexpr float nominalWidth = 320.0f;

    static engine::GuiStyle MakeLabel(int size, engine::TextAnchor alignment, bool wordWrap);
    static engine::GuiStyle MakeRoundedButton(int size, const char* normal, const char* active);
    static const engine::GuiStyle& Cached(StyleCache& cache, int size, engine::GuiStyle (*build)(int));

    static constexpr StyleCaches::Field<&StyleCaches::_buttonstyles> _buttonstyles{};
    static constexpr StyleCaches::Field<&StyleCaches::_button1x1styles> _button1x1styles{};
    static constexpr StyleCaches::Field<&StyleCaches::_buttoninvisiblestyles> _buttoninvisiblestyles{};
    static constexpr StyleCaches::Field<&StyleCaches::_labelrjstyles> _labelrjstyles{};
    static constexpr StyleCaches::Field<&StyleCaches::_labelcjstyles> _labelcjstyles{};
    static constexpr StyleCaches::Field<&StyleCaches::_labelljstyles> _labelljstyles{};
    static constexpr StyleCaches::Field<&StyleCaches::_labelulxstyles> _labelulxstyles{};
    static constexpr StyleCaches::Field<&StyleCaches::_labelurxstyles> _labelurxstyles{};
    static constexpr StyleCaches::Field<&StyleCaches::_BUTTONFINE> _BUTTONFINE{};
    static constexpr StyleCaches::Field<&StyleCaches::_CENTERWRAP> _CENTERWRAP{};
    static constexpr StyleCaches::Field<&StyleCaches::_SKINFINE> _SKINFINE{};
};
