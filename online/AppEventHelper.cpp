/*
 * Builds event texts and the form fields that travel with them, and hands the texts to
 * AppEventLogger::SendAppEvent. Control passes back here once on the way: LogEventSimple gives the
 * logger a text, and the logger calls MakeForm to wrap it with the device and installation fields
 * before posting. The launch and device texts share one layout, a name followed by "/key:value"
 * parts. Game state, settings and platform values are read at the moment of the call, so a text
 * reflects the state when it was composed.
 */
#include "online/AppEventHelper.h"

#include "online/AppEventIdentifier.h"
#include "online/AppEventLogger.h"

#include "game/CounterSet.h"
#include "game/STATE.h"
#include "input/MovementControlOptions.h"
#include "settings/configure.h"
#include "online/BuildDate.h"
#include "settings/ProductConfiguration.h"
#include "settings/SETTINGS.h"
#include "varpod/VPM.h"

#include "engine/input/Input.h"
#include "engine/net/WebForm.h"
#include "engine/platform/Platform.h"

#include <cmath>
#include <cstdio>
#include <memory>

AppEventSettings& AppEventSettings::Get() { return engine::Context::Current().Get<AppEventSettings>(); }


namespace {

constexpr const char* kGameID   = "zunn";
constexpr const char* kTvSuffix = "tv";

// A number without trailing zeros: 420 reads "420", 440.5 reads "440.5".
std::string Plain(float value) {
    char text[32];
    // Printing three decimals gives the zero stripping below a point to stop at: 420 becomes
    // "420.000", then "420.", then "420". Without the decimals the loop would eat the number's own
    // zero and leave "42".
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// An observable counter as a whole number; 0 when it is missing or does not read as one.
int CounterValue(const std::shared_ptr<Varpod>& counter) { return counter ? counter->iValue() : 0; }

// An empty value drops its key as well, so the text carries no blank "key:" part.
void AddText(std::string& to, const char* key, const std::string& value) {
    if (!value.empty()) to += std::string("/") + key + ":" + value;
}

// Zero is still written and only a negative value drops the part: 0 gives "/graphicsMemorySize:0",
// -1 gives nothing.
void AddNumber(std::string& to, const char* key, int value) {
    if (value >= 0) to += std::string("/") + key + ":" + std::to_string(value);
}

}  // namespace

std::string AppEventHelper::GetGameID() { return configure::Instance().TV ? std::string(kGameID) + kTvSuffix : kGameID; }

std::string AppEventHelper::GetAppID() {
    return configure::Instance().TV ? s_PackageIdentifier() + kTvSuffix : s_PackageIdentifier();
}

std::string AppEventHelper::PlatformDescriptor() {
    const engine::PlatformServices& platform = engine::Platform::Get();
    return platform.PlatformName() + "(" + std::to_string(platform.ScreenWidth()) + "x" +
           std::to_string(platform.ScreenHeight()) + "x" + Plain(platform.ScreenDpi()) + ")";
}

// The game id is the caller's choice, while the platform, build stamp and installation id are
// filled in here. MyGUID may store an identifier on its first call, so composing a form can write
// to the store.
engine::WebForm AppEventHelper::MakeForm(const std::string& gameID, const std::string& appEvent) {
    engine::WebForm form;
    form.AddField("gameid", gameID);
    form.AddField("platform", PlatformDescriptor());
    form.AddField("builddate", BuildDate::s_BuildDate);
    form.AddField("userid", AppEventIdentifier::MyGUID());
    form.AddField("appevent", appEvent);
    return form;
}

void AppEventHelper::LogEventSimple(const std::string& eventText) { AppEventLogger::SendAppEvent(eventText, GetGameID()); }

std::string AppEventHelper::LaunchText() {
    // The two VPM counters go through CounterValue, so a missing counter reads 0 and the text
    // keeps its five parts.
    const CounterSet& allTime = STATE::cs_alltime();
    return "AppLaunched/plays:" + std::to_string(allTime.games_completed) +
           "/mode:" + ProductConfiguration::GetCurrentZunnViewModeName() +
           "/phaz:" + std::to_string(allTime.phaze_use_count) +
           "/market:" + std::to_string(CounterValue(VPM::Counters::TimesToMarket())) +
           "/statistics:" + std::to_string(CounterValue(VPM::Counters::TimesToStatistics()));
}

std::string AppEventHelper::DeviceSpecificationsText() {
    const engine::PlatformServices& p = engine::Platform::Get();
    std::string text = "DeviceSpecifications";
    AddText(text, "deviceModel", p.DeviceModel());
    AddText(text, "deviceOS", p.OperatingSystem());
    AddText(text, "deviceName", p.DeviceName());
    AddText(text, "deviceType", p.DeviceType());
    AddNumber(text, "graphicsDeviceID", p.GraphicsDeviceID());
    AddText(text, "graphicsDeviceName", p.GraphicsDeviceName());
    AddText(text, "graphicsDeviceType", p.GraphicsDeviceType());
    AddText(text, "graphicsDeviceVendor", p.GraphicsDeviceVendor());
    AddNumber(text, "graphicsMemorySize", p.GraphicsMemorySize());
    const std::vector<std::string>& pads = engine::Input::padNames();
    text += "/gamepads:" + std::to_string(pads.size());
    // The index follows the order of the pad list, and a pad with an empty name keeps its entry,
    // so the Joy parts match the count: pads A and B give "/gamepads:2/Joy0:A/Joy1:B".
    for (size_t i = 0; i < pads.size(); ++i) text += "/Joy" + std::to_string(i) + ":" + pads[i];
    return text;
}

// Called by zeroscene at start and by AppEventLogger::OnFocus when the day has changed, so one run
// can send both events more than once.
void AppEventHelper::ApplicationLaunched() {
    LogEventSimple(LaunchText());
    ReportDeviceSpecifications();
}

void AppEventHelper::ReportDeviceSpecifications() { LogEventSimple(DeviceSpecificationsText()); }

void AppEventHelper::HighScoresErasedAllLocalScores(const std::string& board, int topScore) {
    LogEventSimple("HighScoresErasedAllLocalScores(" + board + "/topScore:" + std::to_string(topScore) + ")");
}

int AppEventHelper::GetScore() { return STATE::score; }
int AppEventHelper::GetWave() { return STATE::wave; }
// Fractions of a second are dropped, not rounded: 59.9 gives 59.
int AppEventHelper::GetPlayTime() { return static_cast<int>(std::trunc(STATE::cs_thisgame().time_played)); }
int AppEventHelper::GetPowerupsThisGame() { return STATE::PowerupsThisGame; }
int AppEventHelper::GetPowerupsHighwater() { return STATE::PowerupsHighwater; }
bool AppEventHelper::GetAutofire() { return SETTINGS::AutofireEnabled(); }

std::string AppEventHelper::GetMovementControlType() {
    return MovementControlOptions::GetMovementControlName(MovementControlOptions::movementControlType());
}

