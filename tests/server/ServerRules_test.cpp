/*
 * Checks the server's rules by calling them directly, with no socket or store in between. Most
 * tests walk a table in which an empty expected error means the input is accepted, so one loop
 * covers both outcomes. Times are passed to the limiter as plain seconds, so a minute's pause
 * costs nothing to run. Each test builds its own objects, so their order doesn't matter.
 */
#include "server/AccessLog.h"
#include "server/LeaderboardPage.h"
#include "server/PostedFields.h"
#include "server/RateLimiter.h"
#include "server/ScoreCheck.h"
#include "server/ServerOptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Form = std::multimap<std::string, std::string>;

// A post that passes as it stands. Cases change one field of a fresh copy, so an error can only
// come from that field. It is a multimap because a form may repeat a name, which a map would hide.
Form GoodForm() {
    return {{"gameid", "org.skarvers.arcade-hszunnbasic"}, {"platform", "Linux(1280x720x96)"}, {"builddate", "20231202-1240"},
            {"userid", "ZRT-0123abcd"}, {"appevent", "Score:5000"}};
}

TEST(PostedFieldsTest, APostNeedsEachFieldOnceWithinItsLengthAsCleanText) {
    struct Case {
        const char* field;
        std::string value;  // "\x01" marks a second copy of the field; "" with erase removes it
        bool        erase;
        const char* error;  // "" = accepted
    };
    // The long values sit one byte past their limits: 101 for 100, 4097 for 4096. An empty
    // platform is accepted, while the shortest gameid or appevent is one byte. Well-formed UTF-8
    // is not enough: control characters and non-characters are refused although their bytes are
    // valid, and the "just past" row shows that their neighbours still pass.
    const Case cases[] = {
        {"gameid", "org.skarvers.arcade-hszunnbasic", false, ""},
        {"platform", "", false, ""},
        {"gameid", "", true, "gameid is missing"},
        {"userid", "\x01", false, "userid is repeated"},
        {"userid", "short", false, "userid must be 8 to 64 bytes long"},
        {"gameid", std::string(101, 'g'), false, "gameid must be 1 to 100 bytes long"},
        {"appevent", std::string(4097, 'e'), false, "appevent must be 1 to 4096 bytes long"},
        {"gameid", "has space", false, "gameid may hold only letters, digits, '.', '_' and '-'"},
        {"gameid", "<script>", false, "gameid may hold only letters, digits, '.', '_' and '-'"},
        {"platform", "line\nbreak", false, "platform is not UTF-8 text without control characters"},
        {"appevent", "bad \xC3 utf8", false, "appevent is not UTF-8 text without control characters"},
        {"appevent", "overlong \xC0\xAF", false, "appevent is not UTF-8 text without control characters"},
        {"appevent", "fine \xC3\xA9\xE2\x82\xAC\xF0\x9F\x9A\x80", false, ""},
        {"appevent", "next line \xC2\x85", false, "appevent is not UTF-8 text without control characters"},
        {"platform", "C1 \xC2\x9F", false, "platform is not UTF-8 text without control characters"},
        {"appevent", "non-character \xEF\xBF\xBF", false, "appevent is not UTF-8 text without control characters"},
        {"appevent", "non-character \xF0\x9F\xBF\xBE", false, "appevent is not UTF-8 text without control characters"},
        {"appevent", "non-character \xEF\xB7\xAF", false, "appevent is not UTF-8 text without control characters"},
        {"appevent", "just past \xC2\xA0\xEF\xB7\xB0", false, ""},
    };
    for (const Case& c : cases) {
        Form form = GoodForm();
        if (c.erase) form.erase(c.field);
        else if (c.value == "\x01") form.emplace(c.field, "ZRT-second1");
        else {
            // Adding to a multimap never replaces, so the good value has to go first; otherwise
            // each of these cases would fail as a repeated field.
            form.erase(c.field);
            form.emplace(c.field, c.value);
        }
        // Goes into every case, so the accepted rows also prove that an unknown field doesn't
        // spoil a post.
        form.emplace("newer-field", "ignored");
        PostedFields fields;
        std::string error;
        EXPECT_EQ(PostedFields::FromForm(form, fields, error), std::string(c.error).empty()) << c.field << " " << c.value;
        EXPECT_EQ(error, c.error) << c.field;
    }
}

TEST(ScoreCheckTest, ImpossibleRecordsAreRefusedAndOnesNoGameOfThatLengthReachesAreNotRanked) {
    struct Case {
        int         score;
        float       time;
        int         wave;
        bool        refused, ranked;
    };
    // The third and fourth rows straddle the limit of 2000 points a second plus 25000: in 100
    // seconds 225000 is ranked and 225001 is not. A time of 0 means untimed, where 900000 still
    // ranks and 1000001 doesn't. An unranked record is still accepted; refusal is for a score of 0
    // or less, or a negative time or wave.
    const Case cases[] = {
        {18030, 368.0f, 4, false, true},     // an autopilot game
        {25000, 1.0f, 1, false, true},       // a strong opening
        {2000 * 100 + 25000, 100.0f, 10, false, true},
        {2000 * 100 + 25001, 100.0f, 10, false, false},
        {99999999, 3.0f, 1, false, false},
        {5000, 10.0f, 23, false, false},     // waves faster than rocks can be cleared
        {900000, 0.0f, 0, false, true},      // an untimed report of a local best
        {1000001, 0.0f, 0, false, false},
        {0, 10.0f, 1, true, false},
        {-5, 10.0f, 1, true, false},
        {100, -1.0f, 1, true, false},
        {100, 10.0f, -1, true, false},
    };
    for (const Case& c : cases) {
        const GlobalHighScoreEntry e("", c.score, c.time, c.wave, "");
        EXPECT_EQ(!ScoreCheck::Refusal(e).empty(), c.refused) << c.score << " in " << c.time;
        // The verdict is asked only about records that weren't refused, so the ranked column of a
        // refused row is never read.
        if (!c.refused) {
            EXPECT_EQ(ScoreCheck::Verdict(e).empty(), c.ranked) << c.score << " in " << c.time;
        }
    }
}

TEST(RateLimiterTest, EachKeySpendsItsMinuteAtOnceAndEarnsItBackOverTheMinute) {
    RateLimiter limiter(6);  // one a ten seconds
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(limiter.Allow("a", 0.0)) << i;
    EXPECT_FALSE(limiter.Allow("a", 0.0));
    EXPECT_TRUE(limiter.Allow("b", 0.0)) << "keys have budgets of their own";
    // Nine seconds earn 0.9 of a request, which is not enough. The failed try costs nothing, or
    // the request at 10 seconds would fail too.
    EXPECT_FALSE(limiter.Allow("a", 9.0));
    EXPECT_TRUE(limiter.Allow("a", 10.0));
    EXPECT_FALSE(limiter.Allow("a", 10.0));
    // The 990 seconds since the last request would earn 99, yet exactly six pass.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(limiter.Allow("a", 1000.0)) << "a long pause refills to the cap, not past it";
    EXPECT_FALSE(limiter.Allow("a", 1000.0));

    // A rate of 0 switches the limit off rather than refusing everything.
    RateLimiter off(0);
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(off.Allow("a", 0.0));
}

TEST(RateLimiterTest, InventedKeysCannotGrowTheTableOrEscapeTheLimit) {
    // Two requests a minute for each key and room for three keys. The first loop fills the table
    // with buckets that have just been used, so none can be dropped yet at time 0.
    RateLimiter limiter(2, 3);
    for (int k = 0; k < 3; ++k) limiter.Allow("k" + std::to_string(k), 0.0);
    int allowed = 0;
    // These 97 keys find no room and draw on one shared budget of two, which Keys() doesn't count.
    for (int k = 3; k < 100; ++k) allowed += limiter.Allow("k" + std::to_string(k), 0.0);
    EXPECT_EQ(limiter.Keys(), 3u);
    EXPECT_EQ(allowed, 2) << "new keys share one overflow bucket";
    // After two minutes the old buckets are full again, and a full bucket holds nothing a new one
    // wouldn't, so dropping it lets no key off its limit.
    EXPECT_TRUE(limiter.Allow("fresh", 120.0)) << "buckets that refilled are forgotten to make room";
    EXPECT_LE(limiter.Keys(), 3u);
}

TEST(LeaderboardPageTest, SenderTextIsEscapedForWhereItLands) {
    EXPECT_EQ(LeaderboardPage::EscapeHtml("<script>a&b\"c'</script>"), "&lt;script&gt;a&amp;b&quot;c&#39;&lt;/script&gt;");
    // The angle brackets are escaped as well, because inside an inline script a raw closing tag
    // would end the script even within a JSON string.
    EXPECT_EQ(LeaderboardPage::EscapeJson("a\"b\\c\n</script>"), "\"a\\\"b\\\\c\\u000a\\u003c/script\\u003e\"");
    EXPECT_EQ(LeaderboardPage::EscapeQuery("a b&c"), "a%20b%26c");
    StoredScore s;
    s.entry = GlobalHighScoreEntry("", 5000, 65.0f, 3, "");
    s.entry.Comment = "<img src=x onerror=alert(1)>";
    // 365 days after the start of 1970, which is no leap year, gives 1971-01-01. The 65 seconds
    // above read as 1:05.
    s.receivedAt = 86400 * 365;
    const std::string page = LeaderboardPage::Table("g<b>", {s});
    EXPECT_EQ(page.find("<img"), std::string::npos);
    EXPECT_EQ(page.find("g<b>"), std::string::npos);
    EXPECT_NE(page.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
    EXPECT_NE(page.find("<td>5000</td><td>3</td><td>1:05</td><td>1971-01-01</td>"), std::string::npos) << page;
    EXPECT_NE(page.find("width=device-width"), std::string::npos);
}

TEST(LeaderboardPageTest, PlayTimesAndDatesReadAsPeopleWriteThem) {
    // Fractions are cut, not rounded: 425.9 is 7 minutes and 5.9 seconds, shown as 7:05. An
    // untimed game shows nothing.
    const std::pair<float, const char*> times[] = {{0.0f, ""}, {5.0f, "0:05"}, {425.9f, "7:05"}, {3723.0f, "1:02:03"}};
    for (const auto& t : times) EXPECT_EQ(LeaderboardPage::PlayTime(t.first), t.second) << t.first;
    // This moment is 22:13 UTC, so a date taken in local time would already read the 15th two
    // hours further east.
    EXPECT_EQ(LeaderboardPage::Date(1700000000), "2023-11-14");
}

TEST(AccessLogTest, ALineHoldsOnlyBoundedEscapedValues) {
    // The limit counts input bytes, not output: these five stay whole under 10 although their
    // escapes are longer. Bytes beyond ASCII are escaped one by one, which keeps the line plain
    // ASCII.
    EXPECT_EQ(AccessLog::Json("a\"\n\xC3\xA9", 10), "\"a\\\"\\u000a\\u00c3\\u00a9\"");
    EXPECT_EQ(AccessLog::Json(std::string(500, 'x'), 4), "\"xxxx...\"");
}

TEST(ServerOptionsTest, TheCommandLineIsReadStrictly) {
    struct Case {
        std::vector<std::string> args;
        const char*              env;
        const char*              error;
    };
    // Zero is refused for threads, connections and the header timeout, but accepted for the queue
    // and the limit per address. 70000 is past the highest port, 65535. Asking for help succeeds
    // even without a database.
    const Case cases[] = {
        {{"--db", "sqlite:s.db", "--listen", "0.0.0.0:9000", "--rate-client", "0"}, nullptr, ""},
        {{}, "postgresql://u@h/db", ""},
        {{}, nullptr, "--db is required (or SKARVERS_SERVER_DB)"},
        {{"--db"}, nullptr, "--db needs a value"},
        {{"--db", "sqlite:s", "--listen", "8080"}, nullptr, "--listen wants HOST:PORT, not 8080"},
        {{"--db", "sqlite:s", "--listen", "h:70000"}, nullptr, "--listen wants HOST:PORT, not h:70000"},
        {{"--db", "sqlite:s", "--threads", "0"}, nullptr, "--threads wants a number, not 0"},
        {{"--db", "sqlite:s", "--tls-cert", "c.pem"}, nullptr, "--tls-cert and --tls-key go together"},
        {{"--db", "sqlite:s", "--bogus", "1"}, nullptr, "unknown option --bogus"},
        {{"--db", "sqlite:s", "--cors-post", "https://a.example,http://b:8000", "--cors-get", "none"}, nullptr, ""},
        {{"--db", "sqlite:s", "--cors-post", "a.example"}, nullptr,
         "--cors-post wants origins like https://host:port, comma-separated, or *, not a.example"},
        {{"--db", "sqlite:s", "--cors-get", "https://a.example/path"}, nullptr,
         "--cors-get wants origins like https://host:port, comma-separated, or *, not https://a.example/path"},
        {{"--db", "sqlite:s", "--header-timeout", "0"}, nullptr, "--header-timeout wants seconds, not 0"},
        {{"--db", "sqlite:s", "--max-connections", "0"}, nullptr, "--max-connections wants a number, not 0"},
        {{"--db", "sqlite:s", "--queue", "0", "--max-per-address", "0"}, nullptr, ""},
        {{"--help"}, nullptr, ""},
    };
    for (const Case& c : cases) {
        ServerOptions o;
        std::string error;
        EXPECT_EQ(o.Parse(c.args, c.env, error), std::string(c.error).empty()) << error;
        EXPECT_EQ(error, c.error);
    }
    ServerOptions o;
    std::string error;
    // The brackets keep the colons of an IPv6 address apart from the one before the port, and are
    // stripped from the stored host. The environment's value counts only when --db is absent.
    ASSERT_TRUE(o.Parse({"--db", "sqlite:s.db", "--listen", "[::1]:9000"}, "ignored-when-given", error));
    EXPECT_EQ(o.db, "sqlite:s.db");
    EXPECT_EQ(o.host, "::1");
    EXPECT_EQ(o.port, 9000);
}

}  // namespace
