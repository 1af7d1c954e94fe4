#pragma once

#include "engine/context/Context.h"
#include "game/SceneNames.h"
#include "online/MOTDStrings.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gui/Rect.h"
#include "engine/prefs/Prefs.h"

#include <glm/vec2.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Texture;
}

// The main menu's links, store notice, hold timer and link pictures: the run's (a slot of the current context).
struct MainMenuState {
    static MainMenuState& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<MainMenuState, Member>;

    std::string s_FacebookURL{};
    std::string s_TwitterURL{};
    engine::PrefsNotice s_StoreNotice = engine::PrefsNotice::None;
    float PlayButtonHeldTimer = 0.0f;
    std::shared_ptr<engine::Texture> _t2d_facebook{};
    std::shared_ptr<engine::Texture> _t2d_twitter{};
};

// The main menu of phones, tablets and desktops, drawn anew in every GUI pass over drifting rocks, and
// the entry points and scene names that every screen shares. Left alone for 20 seconds it goes back to
// the intro.
class mainmenu : public engine::Component {
public:
    static constexpr const char* s_FirstGameScene   = SceneNames::Intro2;
    static constexpr const char* s_Initgame         = SceneNames::Initgame;
    static constexpr const char* s_Statistics       = SceneNames::Statistics;
    static constexpr const char* s_Highscores       = SceneNames::Highscores;
    static constexpr const char* s_Credits          = SceneNames::Credits;
    static constexpr const char* s_Controls         = SceneNames::Controls;
    static constexpr const char* s_Mainmenu_PRIVATE = SceneNames::Mainmenu;
    static constexpr const char* s_Options_PRIVATE  = SceneNames::Options;
    static std::string s_Gameoptions();  // "gameoptions2" with the campaign enabled, else "gameoptions"

    static constexpr const char* s_VrimLogo     = "Textures/vrimlogo/vrim_trimmed";
    static constexpr const char* s_Facebook     = "Textures/uibuttons/facebook_256";
    static constexpr const char* s_Twitter      = "Textures/uibuttons/twitter_256";

    static constexpr float PlayButtonHeldRequired = 1.0f;   // seconds of holding that open mode selection
    static constexpr float IdleReturnSeconds      = 20.0f;  // without a pointer press, back to the intro
    // The idle return of the main menus: the player's best kept game of the mode, shown until it ends or
    // any input comes, then the menu as it was; the story again where none is kept or none can be shown
    // (the story itself has played at start-up).
    static void IdleReturn();
    static constexpr float WebsiteDelay           = 0.5f;

    // The maker's social pages. Settings of the product: empty until configured, and an empty one opens
    // nothing. The other-games corner opens ButtonOpenURL::GetPlatformURL().
    static constexpr MainMenuState::Field<&MainMenuState::s_FacebookURL> s_FacebookURL{};
    static constexpr MainMenuState::Field<&MainMenuState::s_TwitterURL> s_TwitterURL{};

    // What the store asks the player be told (damage salvaged, a newer version's file, saves failing);
    // shown as a line under the title. Set through the store's notice event.
    static constexpr MainMenuState::Field<&MainMenuState::s_StoreNotice> s_StoreNotice{};
    static std::string StoreNoticeText(engine::PrefsNotice notice);  // "" for none

    // How long the play button has been held; shared by every screen that shows it.
    static constexpr MainMenuState::Field<&MainMenuState::PlayButtonHeldTimer> PlayButtonHeldTimer{};

    float dwellTimer = 0.0f;  // since the last pointer press
    std::shared_ptr<engine::Texture> _t2d_vrimlogo;
    engine::Ref<MOTDStrings> motd;  // the message of the day in row 3

    // Every return to the main menu goes through here; television devices get their own menu.
    static void ActivateMainMenu();
    static void ActivateOptions();
    static void ProceedToPlay();
    static void DoGameOptions();
    static void DoHighscores();
    static void DoStatistics();

    // In a GUI pass: a tap plays, a hold of PlayButtonHeldRequired or longer opens mode selection.
    static void GuiProcessPlayButtonSingle(const engine::Rect& r);
    void LaunchOurWebsite() { LaunchOurWebsite(*this); }
    // The other-games routine (clear messages, wait, open the platform's page, count the visit), run
    // by `host`: it ends with host's scene.
    static void LaunchOurWebsite(engine::Component& host);
    // The arcade corner's best and last scores in r; a press on it cycles the mode. sceneTime picks
    // the salvage phase where salvage is on.
    static void GuiArcadeSummary(const engine::Rect& r, float sceneTime);
    static engine::Rect ArcadeSummaryRect();  // the corner: top right, 2 % in from the edges

    // The primary pointer (the left mouse button, else the first touch), in GUI pixels while it presses.
    static std::optional<glm::vec2> PrimaryPointer();
    static bool PrimaryPointerWentDown();

    // The best and last scores of the arcade corner; empty when both are 0.
    static std::string ArcadeSummaryText();
    static std::string WithThousandsSeparators(int n);


    void Start() override;
    void Update() override;
    void OnGui() override;
    static void GuiStoreNotice();

private:
    static void GuiPlayButtonFace(const engine::Rect& r);
    void GuiOtherGames();
    void GuiMenuButtons();
    static void GuiShowSocialLinks(const engine::Rect& r);
    static void GuiDailyButton(engine::Rect r);
    void GuiArcadeMode() const;
    void HandleKeys();

    static constexpr MainMenuState::Field<&MainMenuState::_t2d_facebook> _t2d_facebook{};
    static constexpr MainMenuState::Field<&MainMenuState::_t2d_twitter> _t2d_twitter{};
    float sceneTime_ = 0.0f;
};
