#include "presentation/RegisterPresentation.h"

#include "engine/gui/GuiSkin.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "input/CTRLR.h"
#include "presentation/OurStyles.h"
#include "presentation/PresentationArt.h"

#include <functional>
#include <utility>

namespace {

using Art       = PresentationArt;
using Maker     = std::function<Art::TexturePtr()>;
using Entry     = std::pair<std::string, Maker>;
using A         = Art::Availability;

std::vector<Entry> Table() {
    std::vector<Entry> table = {
        {OurStyles::s_Button4x1Normal, [] { return Art::RoundedButton(256, 64, false, "buttonrounded4x1_normal"); }},
        {OurStyles::s_Button4x1Active, [] { return Art::RoundedButton(256, 64, true, "buttonrounded4x1_active"); }},
        {OurStyles::s_Button1x1Normal, [] { return Art::RoundedButton(128, 128, false, "buttonrounded1x1_normal"); }},
        {OurStyles::s_Button1x1Active, [] { return Art::RoundedButton(128, 128, true, "buttonrounded1x1_active"); }},
        {"Textures/uibuttons/20130208_directional_blank", Art::ButtonBlank},
        {"Textures/uibuttons/analogcircularbutton1", Art::AnalogCircle},
        {"Textures/uibuttons/20130926_button_ring", Art::ButtonRing},
        {"Textures/uibuttons/white32x32", Art::White32},
        {"Textures/uibuttons/20141107_back_arrow", Art::BackArrow},
        {"Textures/uibuttons/20130911_autofire_on", [] { return Art::Autofire(A::On, "20130911_autofire_on"); }},
        {"Textures/uibuttons/20130911_autofire", [] { return Art::Autofire(A::Off, "20130911_autofire"); }},
        {"Textures/uibuttons/20130911_autofire_off", [] { return Art::Autofire(A::None, "20130911_autofire_off"); }},
        {"Textures/uibuttons/20130911_repeatfire_on", [] { return Art::Repeatfire(A::On, "20130911_repeatfire_on"); }},
        {"Textures/uibuttons/20130911_repeatfire", [] { return Art::Repeatfire(A::Off, "20130911_repeatfire"); }},
        {"Textures/uibuttons/20130911_repeatfire_off", [] { return Art::Repeatfire(A::None, "20130911_repeatfire_off"); }},
        {"Textures/uibuttons/20130829_game_center", Art::GameCenter},
        {"Textures/uibuttons/facebook_256", [] { return Art::LetterBadge('F', 0.23f, 0.35f, 0.62f, "facebook_256"); }},
        {"Textures/uibuttons/twitter_256", [] { return Art::LetterBadge('T', 0.11f, 0.60f, 0.93f, "twitter_256"); }},
        {"Textures/vrimlogo/vrim_trimmed", Art::OtherGamesLogo},
        {"Textures/HUD/bg17_extra_ship", Art::ExtraShip},
        {"Textures/HUD/plusmark", Art::PlusMark},
        {"Textures/HUD/alert_1", Art::Alert},
    };
    for (int level = 0; level < 4; ++level)
        table.emplace_back("Textures/uibuttons/speaker_" + std::to_string(level), [level] { return Art::Speaker(level); });
    for (int glyph = 0; glyph < CTRLR::GlyphCount; ++glyph) {
        const std::string file = CTRLR::s_Files[static_cast<size_t>(glyph)];
        table.emplace_back(CTRLR::s_Folder + file, [glyph, file] { return Art::ControllerGlyph(glyph, file); });
    }
    return table;
}

}  // namespace

const std::vector<std::string>& PresentationTexturePaths() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> out;
        for (const Entry& e : Table()) out.push_back(e.first);
        return out;
    }();
    return paths;
}

void RegisterPresentationAssets() {
    for (Entry& e : Table()) {
        Maker make = std::move(e.second);
        engine::Resources::Register(e.first, [make]() -> std::shared_ptr<engine::Asset> { return make(); });
    }
    engine::Resources::Register(OurStyles::s_SkinFine, []() -> std::shared_ptr<engine::Asset> { return Art::SkinFine(); });
}
