/*
 * Checks the identifiers that travel with posted events. The random forms are matched digit group
 * by digit group, then the tests follow how a device id or a random UUID is chosen, stored in
 * Prefs and kept. The later tests cover the game id, application id and platform text, which
 * depend on the TV flag and the screen. Tests set the fixture's platform_ first and then ask the
 * helpers, because an identifier once stored no longer follows the platform.
 */
#include "tests/online/OnlineFixture.h"

#include "online/AppEventIdentifier.h"

#include "engine/prefs/Prefs.h"
#include "engine/random/Random.h"

#include <cctype>
#include <vector>

namespace {

using engine::Prefs;

// True when `text` is `prefix` and then groups of lowercase hex digits of the given sizes joined by
// single hyphens.
bool HexGroups(const std::string& text, const std::string& prefix, const std::vector<size_t>& sizes) {
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test.
    if (text.rfind(prefix, 0) != 0) return false;
    size_t at = prefix.size();
    for (size_t g = 0; g < sizes.size(); ++g) {
        // The length check has to come first, because the second half both reads the character and
        // steps past it. With the prefix "ZRT-" and a first group of 8, the first hyphen is looked
        // for at index 12.
        if (g > 0 && (at >= text.size() || text[at++] != '-')) return false;
        for (size_t k = 0; k < sizes[g]; ++k, ++at)
            if (at >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[at])) || std::isupper(static_cast<unsigned char>(text[at])))
                return false;
    }
    // Text left over after the last group makes the match fail.
    return at == text.size();
}

class IdentityTest : public OnlineTest {};

TEST_F(IdentityTest, FallbackIdentifiersAreFortyCharactersGroupedByHyphens) {
    // The groups hold 32 digits and are joined by 4 hyphens, which gives the 36 characters of a
    // UUID. The four characters of "ZRT-" bring the fallback form to 40.
    const std::vector<size_t> groups = {8, 4, 4, 4, 12};
    const std::string first = AppEventIdentifier::MakeGUID();
    for (int i = 0; i < 50; ++i) {
        const std::string guid = AppEventIdentifier::MakeGUID();
        ASSERT_EQ(guid.size(), 40u);
        ASSERT_TRUE(HexGroups(guid, "ZRT-", groups)) << guid;
    }
    EXPECT_NE(AppEventIdentifier::MakeGUID(), first);
    const std::string uuid = AppEventIdentifier::MakeUUID();
    EXPECT_TRUE(HexGroups(uuid, "", groups)) << uuid;
    // Index 14 is 8 + 1 + 4 + 1, the first digit of the third group. Index 19, five further on, is
    // the first digit of the fourth.
    EXPECT_EQ(uuid[14], '4') << "version 4";
    EXPECT_NE(std::string("89ab").find(uuid[19]), std::string::npos) << "the standard variant";
    EXPECT_FALSE(HexGroups("ZRT-0123456-89ab-cdef-0123-456789abcdef", "ZRT-", groups)) << "a short group";
    EXPECT_FALSE(HexGroups("ZRT-0123456A-89ab-cdef-0123-456789abcdef", "ZRT-", groups)) << "upper case";
}

// A seeded game plays the same whether or not it posts: identifiers never draw from its generator.
TEST_F(IdentityTest, MakingIdentifiersLeavesTheGamesRandomSequenceAlone) {
    engine::Random::Seed(7);
    // The first number after seeding with 7 is the reference. The same seed must yield it again
    // with identifiers made in between.
    const uint32_t untouched = engine::Random::NextU32();
    engine::Random::Seed(7);
    const std::string first = AppEventIdentifier::MakeGUID();
    // With the preferences emptied, MyGUID has to choose an identifier instead of returning a
    // stored one, so that path is covered too.
    Prefs::DeleteAll();
    AppEventIdentifier::MyGUID();
    EXPECT_EQ(engine::Random::NextU32(), untouched);
    engine::Random::Seed(7);
    EXPECT_NE(AppEventIdentifier::MakeGUID(), first) << "a reseeded game does not repeat identifiers";
}

TEST_F(IdentityTest, TheFirstCallFixesTheIdentifierForGood) {
    struct Case {
        std::string deviceId;
        bool        usesDeviceId;
    };
    // Seven characters are too few for a device id to be used and eight are enough, so the first
    // two rows sit on either side of the limit.
    for (const Case& c : {Case{"1234567", false}, Case{"12345678", true}, Case{"0123456789abcdef0123456789abcdef", true}}) {
        Prefs::DeleteAll();
        platform_->deviceId = c.deviceId;
        const std::string id = AppEventIdentifier::MyGUID();
        if (c.usesDeviceId) EXPECT_EQ(id, c.deviceId);
        else EXPECT_EQ(id.size(), 36u) << "a random UUID in place of a short device id";
        EXPECT_EQ(Prefs::GetString(AppEventIdentifier::s_Key), id);
        EXPECT_FALSE(Prefs::HasUnsavedChanges()) << "written to disk at once";
        // With a different, long enough device id on the platform, an unchanged answer must come
        // from the stored value.
        platform_->deviceId = "another-device-id";
        EXPECT_EQ(AppEventIdentifier::MyGUID(), id) << "never rewritten";
    }
}

TEST_F(IdentityTest, AStoredIdentifierTooShortIsNeverSentNorRepaired) {
    // Both the stored value and the device id have five characters, so neither is usable and each
    // call falls back to a new random UUID.
    Prefs::SetString(AppEventIdentifier::s_Key, "abcde");
    platform_->deviceId = "short";
    const std::string a = AppEventIdentifier::MyGUID();
    const std::string b = AppEventIdentifier::MyGUID();
    EXPECT_EQ(a.size(), 36u);
    EXPECT_NE(a, b) << "a fresh candidate each call";
    EXPECT_EQ(Prefs::GetString(AppEventIdentifier::s_Key), "abcde");
}

TEST_F(IdentityTest, GameAndApplicationIdsFollowTheDeviceKind) {
    EXPECT_EQ(AppEventHelper::GetGameID(), "zunn");
    EXPECT_EQ(AppEventHelper::GetAppID(), AppEventHelper::s_DefaultPackageIdentifier);
    configure::Instance().TV = true;
    EXPECT_EQ(AppEventHelper::GetGameID(), "zunntv");
    EXPECT_EQ(AppEventHelper::GetAppID(), std::string(AppEventHelper::s_DefaultPackageIdentifier) + "tv");
}

TEST_F(IdentityTest, PlatformDescriptorFollowsTheScreen) {
    platform_->name = "Android";
    platform_->SetScreenSize(1080, 1920);
    // A whole number of dots per inch is written without decimals, 420.0 as 420, while 440.5 keeps
    // its fraction.
    platform_->SetScreenDpi(420.0f);
    EXPECT_EQ(AppEventHelper::PlatformDescriptor(), "Android(1080x1920x420)");
    platform_->SetScreenSize(1920, 1080);  // rotated
    platform_->SetScreenDpi(440.5f);
    EXPECT_EQ(AppEventHelper::PlatformDescriptor(), "Android(1920x1080x440.5)");
}

}  // namespace
