#pragma once

#include "engine/core/Component.h"

#include <string>

// Where "other games" links lead on each platform, and a delayed opener for scene buttons: the accept
// sound first, then the platform leaves for the browser or store. Addresses are settings of the
// product; an empty one opens nothing.
class ButtonOpenURL : public engine::Component {
public:
    static constexpr float       OpenDelay         = 0.4f;
    static constexpr const char* s_MarketDetails   = "market://details?id=";

    static std::string s_IOSAppStore;
    static std::string s_GooglePlay;      // the maker's developer page on the web store
    static std::string s_WebsiteSecure;   // for the web-browser platform
    static std::string s_Website;

    // Tested in the order iOS, Android (a television device gets this game's own store page), web
    // browser, other.
    static std::string GetPlatformURL();

    void OpenURL(const std::string& URL);  // starts the delayed opener

    static void ClearAddresses();
    static void ResetForTests() { ClearAddresses(); }
};
