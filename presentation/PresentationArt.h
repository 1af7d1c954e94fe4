#pragma once

#include <memory>
#include <string>

namespace engine {
class Texture;
struct GuiSkin;
}  // namespace engine

// The interface pictures, drawn in code: rounded buttons, on-screen control art, game-pad glyphs, HUD
// icons, speaker and firing-option icons. All are white or light on transparent where they get tinted,
// and readable on black.
class PresentationArt {
public:
    using TexturePtr = std::shared_ptr<engine::Texture>;

    enum class Availability { On, Off, None };  // firing options: on, off, not offered in this mode

    // Menu buttons
    static TexturePtr RoundedButton(int width, int height, bool active, const std::string& name);
    static std::shared_ptr<engine::GuiSkin> SkinFine();

    // On-screen controls and shared pictures
    static TexturePtr ButtonBlank();
    static TexturePtr AnalogCircle();
    static TexturePtr ButtonRing();
    static TexturePtr White32();
    static TexturePtr BackArrow();
    static TexturePtr Speaker(int level);  // 0 (off) .. 3
    static TexturePtr Autofire(Availability state, const std::string& name);
    static TexturePtr Repeatfire(Availability state, const std::string& name);
    static TexturePtr GameCenter();
    static TexturePtr LetterBadge(char letter, float r, float g, float b, const std::string& name);
    static TexturePtr OtherGamesLogo();

    // Game-pad glyphs, by CTRLR glyph number
    static TexturePtr ControllerGlyph(int glyph, const std::string& name);

    // Head-up display
    static TexturePtr ExtraShip();
    static TexturePtr PlusMark();
    static TexturePtr Alert();
};
