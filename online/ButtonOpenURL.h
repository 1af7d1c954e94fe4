#pragma once

#include "engine/context/Context.h"
#include "engine/core/Component.h"

#include <string>

// The menus' link addresses for the run (a slot of the current context), set from the service settings.
struct LinkAddresses {
    static LinkAddresses& Get();  // the current context's
    template <auto Member>
    using Field = engine::ContextField<LinkAddresses, Member>;

    std::string s_IOSAppStore{};
    std::string s_GooglePlay{};      // the maker's developer page on the web store
    std::string s_WebsiteSecure{};   // for the web-browser platform
    std::string s_Website{};
};

// Where "other games" links lead on each platform, and a delayed opener for scene buttons: the accept
// sound first, then the platform leaves for the browser or store. Addresses are settings of the
// product; an empty one opens nothing.
class ButtonOpenURL : public engine::Component {
public:
    static constexpr float       OpenDelay         = 0.4f;
    static constexpr const char* s_MarketDetails   = "market://details?id=";

    static constexpr LinkAddresses::Field<&LinkAddresses::s_IOSAppStore> s_IOSAppStore{};
    static constexpr LinkAddresses::Field<&LinkAddresses::s_GooglePlay> s_GooglePlay{};      // the maker's developer page on the web store
    static constexpr LinkAddresses::Field<&LinkAddresses::s_WebsiteSecure> s_WebsiteSecure{};   // for the web-browser platform
    static constexpr LinkAddresses::Field<&LinkAddresses::s_Website> s_Website{};

    // Tested in the order iOS, Android (a television device gets this game's own store page), web
    // browser, other.
    static std::string GetPlatformURL();

    void OpenURL(const std::string& URL);  // starts the delayed opener

    static void ClearAddresses();
};
