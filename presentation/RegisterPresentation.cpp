/*
 * Connects the interface to the rest of the program at boot, through two separate steps. The asset
 * step registers the image loaders and a factory that builds the fine skin from its two pictures.
 * The hook step subscribes to the game's events, so the rules announce things without calling the
 * interface directly, and gives the mixer a function that turns a world position into a stereo
 * pan. The list of texture paths stands apart from both and is built when it is first asked for.
 */
#include "presentation/RegisterPresentation.h"
#include "settings/Accessibility.h"
#include "engine/ui/Text.h"

#include "engine/audio/AudioMixer.h"
#include "engine/gui/Font.h"
#include "engine/gui/GuiSkin.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "presentation/CTRLR.h"
#include "game/GameEvents.h"
#include "presentation/AlertAnnunciator.h"
#include "presentation/CameraColorController.h"
#include "presentation/HUDForZunn.h"
#include "presentation/SlidingMessage.h"
#include "presentation/OurStyles.h"

#include <algorithm>

namespace {

// The fine skin's button is nine-sliced: its picture's rounded corners fit in this border (texture
// pixels, drawn one to one), so they stay round on the wide pause hint and the square back button.
constexpr int        kSkinFineBorder = 24;
constexpr const char* kSkinFineNormal = "Textures/styles/skinfine_button_normal";
constexpr const char* kSkinFineActive = "Textures/styles/skinfine_button_active";
constexpr glm::vec4  kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// World sounds lean towards the side of the screen they happen on, never wholly to one side.
constexpr float kPanWidth = 0.7f;

float ScreenPan(float x, float y, float z) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return 0.0f;
    const glm::vec3 viewport = camera->WorldToViewportPoint({x, y, z});
    // Dividing by a negative depth mirrors a projected point, so its x could lean the sound to the
    // wrong side.
    if (viewport.z <= 0.0f) return 0.0f;  // behind the camera
    return std::clamp((viewport.x - 0.5f) * 2.0f, -1.0f, 1.0f) * kPanWidth;
}

std::shared_ptr<engine::Texture> Picture(const char* path) { return engine::Resources::Load<engine::Texture>(path); }

std::shared_ptr<engine::GuiSkin> MakeSkinFine() {
    // Starts from a copy of the default skin, so whatever is not set below keeps the default's
    // value.
    auto skin = std::make_shared<engine::GuiSkin>(*engine::GuiSkin::MakeDefault());
    skin->SetName("SKINFINE");
    skin->font                     = OurStyles::Font();
    skin->button.normal.background = Picture(kSkinFineNormal);
    // Hover shares the normal picture and text colour, so only a press changes the button's look.
    skin->button.hover.background  = skin->button.normal.background;
    skin->button.active.background = Picture(kSkinFineActive);
    skin->button.border            = {kSkinFineBorder, kSkinFineBorder, kSkinFineBorder, kSkinFineBorder};
    skin->button.padding           = {8, 8, 4, 4};
    skin->button.wordWrap          = true;
    skin->button.normal.textColor = skin->button.hover.textColor = kWhite;
    skin->button.active.textColor  = OurStyles::colorButtonActive;
    return skin;
}

// The fixed paths are kept by hand: a picture newly loaded by the interface has to be added here
// to be covered by the checks.
std::vector<std::string> AllTexturePaths() {
    std::vector<std::string> paths = {
        OurStyles::s_Button4x1Normal,
        OurStyles::s_Button4x1Active,
        OurStyles::s_Button1x1Normal,
        OurStyles::s_Button1x1Active,
        kSkinFineNormal,
        kSkinFineActive,
        "Textures/uibuttons/20130208_directional_blank",
        "Textures/uibuttons/analogcircularbutton1",
        "Textures/uibuttons/20130926_button_ring",
        "Textures/uibuttons/white32x32",
        "Textures/uibuttons/20141107_back_arrow",
        "Textures/uibuttons/20130911_autofire_on",
        "Textures/uibuttons/20130911_autofire",
        "Textures/uibuttons/20130911_autofire_off",
        "Textures/uibuttons/20130911_repeatfire_on",
        "Textures/uibuttons/20130911_repeatfire",
        "Textures/uibuttons/20130911_repeatfire_off",
        "Textures/uibuttons/20130829_game_center",
        "Textures/uibuttons/facebook_256",
        "Textures/uibuttons/twitter_256",
        "Textures/vrimlogo/vrim_trimmed",
        HUDForZunn::s_ShipIcon,
        HUDForZunn::s_PlusMark,
        "Textures/HUD/alert_1",
        "Textures/styles/cursor_frame",
        "Textures/gameoptions2/mode_arcade_basic",
        "Textures/gameoptions2/mode_arcade_mosh",
        "Textures/gameoptions2/mode_campaign_basic",
        "Textures/gameoptions2/mode_campaign_mosh",
    };
    for (int level = 0; level < 4; ++level) paths.push_back("Textures/uibuttons/speaker_" + std::to_string(level));
    // Folder and file name are joined as they stand, so the separator has to be part of one of
    // them.
    for (const char* file : CTRLR::s_Files) paths.push_back(std::string(CTRLR::s_Folder) + file);
    return paths;
}

}  // namespace

const std::vector<std::string>& PresentationTexturePaths() {
    // Built on the first call, then shared by reference; later calls do no work and the reference
    // stays valid until the program ends.
    static const std::vector<std::string> paths = AllTexturePaths();
    return paths;
}

void RegisterPresentationAssets() {
    // MakeSkinFine loads textures when it runs, so the loaders are registered before the skin's
    // factory.
    engine::ImageFile::RegisterResourceLoaders();
    engine::Resources::Register(OurStyles::s_SkinFine, []() -> std::shared_ptr<engine::Asset> { return MakeSkinFine(); });
}

void RegisterPresentationHooks() {
    GameEvents::Message.Listen("presentation", [](const std::string& text, int line) { SlidingMessage::Create(text, line); });
    GameEvents::ClearMessages.Listen("presentation", [] { SlidingMessage::Reset(); });
    GameEvents::SaucerAlert.Listen("presentation", [] { AlertAnnunciator::Create(); });
    GameEvents::DeathFlash.Listen("presentation", [](float intensity) { CameraColorController::DeathFlashStart(intensity); });
    GameEvents::PhazeFlash.Listen("presentation", [] { CameraColorController::PhazeFlashStart(); });
    // ScreenPan keeps no state and looks up the main camera on each call, so it follows a change
    // of camera without being set again.
    engine::AudioMixer::SetPanner(&ScreenPan);
    // The retained UI's texts follow TEXT SIZE as the immediate GUI's styles do.
    engine::ui::Text::SetSizeScaleSource([] { return Accessibility::TextScale(); });
}
