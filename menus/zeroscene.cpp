#include "menus/zeroscene.h"

#include "game/STATE.h"
#include "highscores/HighScoreSocial.h"
#include "input/OrientationChangeSensor.h"
#include "settings/configure.h"
#include "game/SceneHelper.h"
#include "menus/mainmenu.h"
#include "online/AppEventHelper.h"
#include "presentation/OurStyles.h"
#include "varpod/VPM.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

void zeroscene::Start() {
    engine::Time::SetTargetFrameRate(TargetFrameRate);
    // Every change of screen size rebuilds the GUI styles, whichever screen is up.
    if (OrientationChangeSensor* sensor = OrientationChangeSensor::Create(nullptr, &OurStyles::Reset))
        engine::MarkSurviveSceneLoad(sensor->GetObject());
    // The directional pad steers only on television devices.
    if (!configure::Instance().TV)
        if (auto dpad = VPM::Settings::EnableDPADDirectional()) dpad->SetbValue(false);
    AppEventHelper::ApplicationLaunched();
    HighScoreSocial::AuthenticateOnly();
    STATE::LoadLastAttainedScore();
    // Every device opens on the story; its end leads to the device's own main menu.
    SceneHelper::LoadScene(mainmenu::s_FirstGameScene);
}
