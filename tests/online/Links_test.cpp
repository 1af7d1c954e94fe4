/*
 * Checks where the link button leads on each platform, when it opens the address, and how service
 * settings are accepted, read from a file and applied to the online clients. The button tests run
 * on the online fixture, whose platform records opened addresses instead of needing a browser. The
 * settings tests need no engine: they call Set or ReadFile on a local object, then Apply, and read
 * the clients' static addresses.
 */
#include "tests/online/OnlineFixture.h"

#include "audio/AUDIO.h"
#include "menus/mainmenu.h"
#include "app/ServiceSettings.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

#include "support/TempDir.h"

#include <fstream>

namespace {

class LinksTest : public OnlineTest {
protected:
    void SetUp() override {
        // The base set-up resets ButtonOpenURL, so it has to run before the addresses are
        // assigned.
        OnlineTest::SetUp();
        ButtonOpenURL::s_IOSAppStore   = "https://apps.example/dev";
        ButtonOpenURL::s_GooglePlay    = "https://play.example/dev";
        ButtonOpenURL::s_WebsiteSecure = "https://www.example/games";
        ButtonOpenURL::s_Website       = "http://www.example/games";
    }
};

TEST_F(LinksTest, ThePlatformDecidesWhereOtherGamesLead) {
    struct Case {
        const char* platform;
        bool        tv;
        bool        web;
        std::string expected;
    };
    // On Android the TV flag replaces the store page with a market link built from the package id.
    // On Linux the web flag chooses between the secure and the plain website.
    const Case cases[] = {
        {"iOS", false, false, "https://apps.example/dev"},
        {"Android", false, false, "https://play.example/dev"},
        {"Android", true, false, std::string("market://details?id=") + AppEventHelper::s_DefaultPackageIdentifier},
        {"Linux", false, true, "https://www.example/games"},
        {"Linux", false, false, "http://www.example/games"},
    };
    for (const Case& c : cases) {
        platform_->name = c.platform;
        // Both flags are set for every row, so a value from the row before cannot leak into the
        // next.
        configure::Instance().TV = c.tv;
        configure::Instance().WebGL = c.web;
        EXPECT_EQ(ButtonOpenURL::GetPlatformURL(), c.expected) << c.platform << " tv=" << c.tv;
    }
}

TEST_F(LinksTest, TheAcceptSoundComesBeforeTheDelayedOpen) {
    auto* opener = engine::CreateObject("button")->AddComponent<ButtonOpenURL>();
    opener->OpenURL("https://www.example/page");
    RunFrames(1);
    EXPECT_TRUE(AUDIO::sounds().count("chirp1_minus15db")) << "the accept sound played at once";
    // Nothing may be open about 0.3 seconds after the call, and exactly one address must be by
    // about 0.5 seconds, so the delay has to end between the two.
    RunSeconds(0.3f);
    EXPECT_TRUE(platform_->openedUrls().empty());
    RunSeconds(0.2f);
    EXPECT_EQ(platform_->openedUrls(), std::vector<std::string>{"https://www.example/page"});
}

TEST(ServiceSettingsTest, AddressesMustBeSecureUnlessLoopbackAndLinksWebPages) {
    struct Case {
        const char* name;
        const char* value;
        bool        accepted;
    };
    const Case cases[] = {
        {"score-service", "https://scores.example/api/", true},
        {"score-service", "http://127.0.0.1:8080/", true},
        {"score-service", "http://scores.example/", false},
        {"telemetry-service", "ftp://events.example", false},
        {"motd-base", "not a url", false},
        {"link-url", "website=https://www.example/", true},
        {"link-url", "website=javascript:alert(1)", false},
        {"link-url", "homepage=https://www.example/", false},
        {"link-url", "https://www.example/", false},
        {"package-id", "org.example.game", true},
        {"package-id", "org/example;rm", false},
        {"dev", "true", true},
        {"colour", "red", false},
    };
    for (const Case& c : cases) {
        ServiceSettings settings;
        std::string     error;
        EXPECT_EQ(settings.Set(c.name, c.value, error), c.accepted) << c.name << " " << c.value;
        // The error text must be filled exactly when the setting is refused.
        EXPECT_EQ(error.empty(), c.accepted) << error;
    }
}

TEST(ServiceSettingsTest, TheFileSetsTheClientsAndReportsBadLinesByNumber) {
    testing_support::TempDir dir;
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before ReadFile opens it.
    std::ofstream(dir / ServiceSettings::s_FileName) << "# services\n"
                                                        "score-service = https://scores.example/api\n"
                                                        "telemetry-service=https://events.example/\n"
                                                        "motd-base = http://news.example/motd/\n"
                                                        "link-url = twitter=https://social.example/us\n"
                                                        "nonsense\n";
    ServiceSettings settings;
    std::vector<std::string> problems;
    settings.ReadFile(dir / ServiceSettings::s_FileName, problems);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].rfind("services.cfg:4: ", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1].rfind("services.cfg:6: ", 0), 0u) << problems[1];
    settings.Apply();
    // The file gives this address without a final slash and Apply adds one. The telemetry address
    // already ends in a slash, and its endpoint still has just one before "logevent".
    EXPECT_EQ(GlobalHighScoreTable::BASEURL, "https://scores.example/api/");
    EXPECT_EQ(AppEventLogger::EndpointURL(), "https://events.example/logevent");
    EXPECT_EQ(MOTDStrings::s_MOTDBase, "");
    EXPECT_EQ(mainmenu::s_TwitterURL, "https://social.example/us");
    // Going offline empties addresses that Apply has just filled.
    ServiceSettings::ApplyOffline();
    EXPECT_EQ(GlobalHighScoreTable::BASEURL, "");
    EXPECT_EQ(mainmenu::s_TwitterURL, "");
}

}  // namespace
