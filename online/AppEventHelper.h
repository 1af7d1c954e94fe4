#pragma once

#include "engine/context/Context.h"

#include <string>

namespace engine {
class WebForm;
}

// The package identifier sent with every event: the run's (a slot of the current context).
struct AppEventSettings {
    static AppEventSettings& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<AppEventSettings, Member>;

    std::string s_PackageIdentifier = "org.skarvers.arcade";  // AppEventHelper::s_DefaultPackageIdentifier
};

// Composes the game's telemetry events and the identifying fields that every post to the game's
// web services carries. Sending goes through AppEventLogger; with no service address set nothing
// is sent.
class AppEventHelper {
public:
    static constexpr const char* s_DefaultPackageIdentifier = "org.skarvers.arcade";
    static constexpr AppEventSettings::Field<&AppEventSettings::s_PackageIdentifier> s_PackageIdentifier{};  // a setting of the build

    static std::string GetGameID();  // "zunntv" on television devices, else "zunn"
    static std::string GetAppID();   // the package identifier, with "tv" appended on television devices
    // "{platform}({width}x{height}x{dpi})", worked out anew for each post.
    static std::string PlatformDescriptor();

    // The fields of every post, in order: gameid, platform, builddate, userid, appevent.
    static engine::WebForm MakeForm(const std::string& gameID, const std::string& appEvent);

    static void LogEventSimple(const std::string& eventText);
    static void ApplicationLaunched();  // the launch event, then the device event
    static void ReportDeviceSpecifications();
    static void HighScoresErasedAllLocalScores(const std::string& board, int topScore);

    static std::string LaunchText();
    static std::string DeviceSpecificationsText();

    // Values that event payloads and score records are built from.
    static int         GetScore();
    static int         GetWave();
    static int         GetPlayTime();  // this game's play time in whole seconds
    static int         GetPowerupsThisGame();
    static int         GetPowerupsHighwater();
    static bool        GetAutofire();
    static std::string GetMovementControlType();
    static std::string Sanitize(const std::string& s) { return s; }

};
