/*
 * Gathers the settings of the online services as name and value pairs, checks each one as it
 * arrives and hands the accepted ones to the clients. File lines and command-line options both go
 * through Set, so the same checks hold for both and whichever comes later wins. A refused value
 * leaves the earlier one in place. Set and ReadFile change only this object; the clients see the
 * values when Apply copies them into their static variables.
 */
#include "app/ServiceSettings.h"

#include "highscores/GlobalHighScoreTable.h"
#include "menus/mainmenu.h"
#include "online/AppEventHelper.h"
#include "online/AppEventLogger.h"
#include "online/ButtonOpenURL.h"
#include "online/MOTDStrings.h"
#include "online/OnlineServices.h"

#include "engine/net/Net.h"
#include "engine/platform/DesktopPlatform.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr const char* kLinkFacebook      = "facebook";
constexpr const char* kLinkTwitter       = "twitter";
constexpr const char* kLinkWebsite       = "website";
constexpr const char* kLinkWebsiteSecure = "website-secure";
constexpr const char* kLinkIosStore      = "ios-store";
constexpr const char* kLinkGooglePlay    = "google-play";
constexpr const char* kUtf8Bom           = "\xEF\xBB\xBF";

std::string Trimmed(const std::string& s) {
    // Text of nothing but blanks gives an empty string; past that test a last non-blank character
    // must exist. For " dev " first is 1 and last is 3, so the length is 3.
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

bool CheckServiceAddress(const std::string& url, std::string& error) {
    // The check answers with the reason for refusing, so an empty answer means the address is
    // accepted.
    const std::string refusal = engine::Net::CheckAddress(url);
    if (refusal.empty()) return true;
    error = "'" + url + "': " + refusal;
    return false;
}

// Links go to the platform's opener, so only what it would open qualifies.
bool CheckLinkAddress(const std::string& url, std::string& error) {
    if (engine::DesktopPlatform::IsOpenableURL(url)) return true;
    error = "'" + url + "': a link must be an http, https or mailto address without spaces";
    return false;
}

bool IsPackageIdentifier(const std::string& id) {
    if (id.empty() || id.front() == '.' || id.back() == '.') return false;
    // The characters are taken as unsigned char because isalnum is undefined for negative values,
    // which bytes above 127 would be where char is signed.
    return std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_' || c == '-'; });
}

std::string WithSlash(std::string url) {
    // "api" becomes "api/" and "api/" stays as it is. An empty address stays empty, since a lone
    // "/" would no longer read as unset.
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

bool ParseBool(const std::string& value, bool& out) {
    // An empty value counts as true, so "dev =" switches it on. The words are matched in lower
    // case only, and a refused word leaves out unchanged.
    if (value == "true" || value == "1" || value == "yes" || value.empty()) out = true;
    else if (value == "false" || value == "0" || value == "no") out = false;
    else return false;
    return true;
}

}  // namespace

// Set accepts exactly these kinds, and its error message lists them in this order. A new kind also
// needs a branch in Apply, or it would be accepted and then have no effect.
const std::vector<std::string>& ServiceSettings::LinkKinds() {
    static const std::vector<std::string> kinds = {kLinkFacebook, kLinkTwitter,    kLinkWebsite,
                                                   kLinkWebsiteSecure, kLinkIosStore, kLinkGooglePlay};
    return kinds;
}

bool ServiceSettings::Set(const std::string& name, const std::string& value, std::string& error) {
    if (name == "score-service") {
        if (!CheckServiceAddress(value, error)) return false;
        scoreService = WithSlash(value);
    } else if (name == "telemetry-service") {
        if (!CheckServiceAddress(value, error)) return false;
        // Stored without an added slash, unlike the other two service addresses, because
        // "/logevent" is what follows it.
        telemetryService = value;
    } else if (name == "motd-base") {
        if (!CheckServiceAddress(value, error)) return false;
        motdBase = WithSlash(value);
    } else if (name == "package-id") {
        if (!IsPackageIdentifier(value)) {
            error = "'" + value + "': a package id is a reverse-domain name such as org.example.game";
            return false;
        }
        packageIdentifier = value;
    } else if (name == "link-url") {
        // Split at the first '=', so the address may hold more of them: "website=U?a=b" gives the
        // kind "website" and the address "U?a=b". With no '=' the kind is empty and fails the
        // lookup below, so eq + 1 is not reached with npos.
        const auto eq = value.find('=');
        const std::string kind = eq == std::string::npos ? "" : value.substr(0, eq);
        const auto& kinds = LinkKinds();
        if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
            std::string list;
            for (const std::string& k : kinds) list += (list.empty() ? "" : ", ") + k;
            error = "'" + value + "': expected KIND=URL with KIND one of " + list;
            return false;
        }
        const std::string url = value.substr(eq + 1);
        if (!CheckLinkAddress(url, error)) return false;
        // A repeated kind is added, not replaced. Apply walks the list in order, so the last
        // address given for a kind is the one that stays.
        links.emplace_back(kind, url);
    } else if (name == "dev") {
        if (!ParseBool(value, dev)) {
            error = "'" + value + "': expected true or false";
            return false;
        }
    } else {
        error = "unknown setting '" + name + "'";
        return false;
    }
    return true;
}

void ServiceSettings::ReadFile(const std::string& path, std::vector<std::string>& problems) {
    // Only a regular file is read, and only up to the cap: a FIFO would block start-up, a device such as
    // /dev/urandom would never end.
    std::error_code         error;
    const auto              status = std::filesystem::status(path, error);
    // Tested ahead of the error code, because status may set that for a missing path as well, and
    // a missing file is no problem to report.
    if (status.type() == std::filesystem::file_type::not_found) return;
    auto refuse = [&problems](const std::string& why) { problems.push_back(std::string(s_FileName) + ": " + why); };
    if (error) return refuse("cannot be read (" + error.message() + ")");
    if (status.type() != std::filesystem::file_type::regular) return refuse("is not a regular file");
    const auto size = std::filesystem::file_size(path, error);
    // A file of exactly 65536 bytes is still read; one byte more is refused.
    if (error || size > s_MaxFileBytes)
        return refuse("is larger than " + std::to_string(s_MaxFileBytes) + " bytes");
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse("cannot be read");
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // A byte-order mark some editors write is not part of the first setting's name.
        if (number == 1 && line.rfind(kUtf8Bom, 0) == 0) line.erase(0, std::strlen(kUtf8Bom));
        // Trimming comes before the test for '#', so indented comments are skipped too, and it
        // removes the '\r' of Windows line ends, which binary mode leaves in. Skipped lines still
        // count, so a reported number matches the one in an editor.
        line = Trimmed(line);
        if (line.empty() || line.front() == '#') continue;
        const auto eq = line.find('=');
        // This text stands for a line without '='; for other lines Set replaces it with its own
        // reason. "link-url = website=U" is split at the first '=' here, and Set splits the rest.
        std::string error = "expected name = value";
        if (eq != std::string::npos && Set(Trimmed(line.substr(0, eq)), Trimmed(line.substr(eq + 1)), error)) continue;
        problems.push_back(std::string(s_FileName) + ":" + std::to_string(number) + ": " + error);
    }
}

void ServiceSettings::Apply() const {
    GlobalHighScoreTable::BASEURL  = scoreService;
    AppEventLogger::s_ServiceAddress = telemetryService;
    MOTDStrings::s_MOTDBase        = motdBase;
    AppEventHelper::s_PackageIdentifier = packageIdentifier.empty() ? AppEventHelper::s_DefaultPackageIdentifier : packageIdentifier;
    OnlineServices::DevelopmentRun = dev;
    // The loop below writes only the kinds that were given, so without clearing, links from an
    // earlier Apply would live on.
    mainmenu::s_FacebookURL().clear();
    mainmenu::s_TwitterURL().clear();
    ButtonOpenURL::ClearAddresses();
    for (const auto& [kind, url] : links) {
        if (kind == kLinkFacebook) mainmenu::s_FacebookURL = url;
        else if (kind == kLinkTwitter) mainmenu::s_TwitterURL = url;
        else if (kind == kLinkWebsite) ButtonOpenURL::s_Website = url;
        else if (kind == kLinkWebsiteSecure) ButtonOpenURL::s_WebsiteSecure = url;
        else if (kind == kLinkIosStore) ButtonOpenURL::s_IOSAppStore = url;
        else if (kind == kLinkGooglePlay) ButtonOpenURL::s_GooglePlay = url;
    }
}

// A default object has empty addresses, no links and dev false, so applying it also wipes what an
// earlier Apply set.
void ServiceSettings::ApplyOffline() { ServiceSettings().Apply(); }
