/*
 * Picks the link for the running platform and opens links after a short delay, with the addresses
 * held in the current context.
 */
#include "online/ButtonOpenURL.h"

#include "audio/AUDIO.h"
#include "settings/configure.h"
#include "online/AppEventHelper.h"

#include "engine/platform/Platform.h"
#include "engine/platform/PlatformServices.h"
#include "engine/routine/Routine.h"

LinkAddresses& LinkAddresses::Get() { return engine::Context::Current().Get<LinkAddresses>(); }


namespace {

// The address is copied into the routine because the caller's string may be gone after the wait.
// An empty address still plays the sound and waits, but opens nothing.
engine::Routine OpenURLCoRo(std::string url) {
    AUDIO::PlayAccept();
    co_await engine::WaitSeconds(ButtonOpenURL::OpenDelay);
    if (!url.empty()) engine::Platform::Get().OpenURL(url);
}

}  // namespace

std::string ButtonOpenURL::GetPlatformURL() {
    const std::string platform = engine::Platform::Get().PlatformName();
    if (platform == engine::platform_names::iOS) return s_IOSAppStore;
    if (platform == engine::platform_names::Android) {
        // Uses the bare package identifier, not GetAppID, which would append "tv" on these
        // devices.
        return configure::Instance().TV ? s_MarketDetails + AppEventHelper::s_PackageIdentifier() : s_GooglePlay;
    }
    if (configure::Instance().WebGL) return s_WebsiteSecure;
    return s_Website;
}

void ButtonOpenURL::OpenURL(const std::string& URL) { StartRoutine(OpenURLCoRo(URL)); }

void ButtonOpenURL::ClearAddresses() {
    s_IOSAppStore().clear();
    s_GooglePlay().clear();
    s_WebsiteSecure().clear();
    s_Website().clear();
}
