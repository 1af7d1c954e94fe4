/*
 * Checks the text form in which a high score travels, in both directions, and when the score table
 * reports that it has no service to send to. Writing leaves out fields that are not set, and
 * reading starts from empty fields and fills in only the pairs it accepts, so a damaged text still
 * yields a usable entry.
 */
#include "highscores/GlobalHighScoreEntry.h"
#include "highscores/GlobalHighScoreTable.h"
#include "online/OnlineServices.h"

#include <gtest/gtest.h>

#include <string>

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

namespace {

TEST(GlobalHighScoreEntryTest, WireTextHoldsScoreThenOnlyTheFieldsThatAreSet) {
    GlobalHighScoreEntry retro;
    retro.Score   = 5;
    // The constructor takes no comment, so this case is built by hand.
    retro.Comment = GlobalHighScoreEntry::s_Comment_RetroactivelyReported;
    struct Case {
        GlobalHighScoreEntry entry;
        const char* wire;
    };
    // A time or wave of zero and an empty text count as not set, and so does the wave of -1. The
    // score is written even when negative, and the mode "m" never appears.
    const Case cases[] = {
        {GlobalHighScoreEntry("m", 500, 0.0f, 0, ""), "Score:500"},
        {GlobalHighScoreEntry("m", 12345, 321.0f, 7, "E"), "Score:12345 | Time:321 | Wave:7 | Extra:E"},
        {GlobalHighScoreEntry("m", 1, 2.5f, -1, ""), "Score:1 | Time:2.5"},
        {GlobalHighScoreEntry("m", 2, 60.0f, 0, ""), "Score:2 | Time:60"},  // not 6e+01
        {GlobalHighScoreEntry("m", 3, 3000.0f, 0, ""), "Score:3 | Time:3000"},
        {GlobalHighScoreEntry("m", 4, 0.1f, 0, ""), "Score:4 | Time:0.1"},
        {GlobalHighScoreEntry("m", -3, 0.0f, 2, "x y"), "Score:-3 | Wave:2 | Extra:x y"},
        {retro, "Score:5 | Comment:RetroactivelyReported"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.entry.GetWireRepresentation(), c.wire);
}

TEST(GlobalHighScoreEntryTest, ReaderKeepsWellFormedKnownPairsOnly) {
    struct Case {
        const char* wire;
        int   score;
        float time;
        int   wave;
        const char* extra;
        const char* comment;
    };
    // A bad pair is dropped without harm to the others: "Wave:x" is no number, "Comment:a:b" has a
    // second colon, "score" differs in case and 99999999999 does not fit an int. Spaces around a
    // value are ignored, and of two scores the later one wins.
    const Case cases[] = {
        {"Score:900 | Wave:x | Comment:a:b", 900, 0.0f, 0, "", ""},
        {"", 0, 0.0f, 0, "", ""},
        {"Score:12345 | Time:321 | Wave:7 | Extra:E", 12345, 321.0f, 7, "E", ""},
        {"Score:1 | Score:2", 2, 0.0f, 0, "", ""},
        {"Score: 7  | Time:-1.5 | Wave:+3", 7, -1.5f, 3, "", ""},
        {"score:5 | Foo:1 |  | Extra: | Comment:c", 0, 0.0f, 0, "", "c"},
        {"Score:99999999999 | Extra:PowerupCount:2/TotalPlays:1", 0, 0.0f, 0, "", ""},
        {"garbage", 0, 0.0f, 0, "", ""},
    };
    for (const Case& c : cases) {
        const GlobalHighScoreEntry e = GlobalHighScoreEntry::FromWire("hszunnbasic", c.wire);
        EXPECT_EQ(e.ModeID, "hszunnbasic") << c.wire;
        EXPECT_EQ(e.Score, c.score) << c.wire;
        EXPECT_EQ(e.Time, c.time) << c.wire;
        EXPECT_EQ(e.Wave, c.wave) << c.wire;
        EXPECT_EQ(e.Extra, c.extra) << c.wire;
        EXPECT_EQ(e.Comment, c.comment) << c.wire;
    }
}

TEST(GlobalHighScoreEntryTest, ModeIdIsNeverTakenFromTheWire) {
    EXPECT_EQ(GlobalHighScoreEntry::FromWire("mine", "ModeID:theirs | Score:3").ModeID, "mine");
}

TEST(GlobalHighScoreEntryTest, DisplayFormShowsTimeToOneDecimal) {
    // Unlike the wire text, this form keeps fields that are zero or empty.
    EXPECT_EQ(GlobalHighScoreEntry("m", 5, 2.34f, 3, "x").ToString(), "[GlobalHighScoreEntry/Score:5/Time:2.3s/Wave:3/Extra:x]");
    EXPECT_EQ(GlobalHighScoreEntry().ToString(), "[GlobalHighScoreEntry/Score:0/Time:0.0s/Wave:0/Extra:]");
}

TEST(GlobalHighScoreTableTest, WithoutAServiceAddressNothingIsSentAndNothingForNoScore) {
    EXPECT_EQ(GlobalHighScoreTable::BASEURL, "");
    CaptureStderr();
    // Entries without a positive score are turned away quietly.
    GlobalHighScoreTable::ReportScore(GlobalHighScoreEntry("m", 0, 1.0f, 1, ""));
    GlobalHighScoreTable::ReportScore(GlobalHighScoreEntry("m", -5, 1.0f, 1, ""));
    EXPECT_EQ(GetCapturedStderr(), "");
    CaptureStderr();
    GlobalHighScoreTable::ReportScore(GlobalHighScoreEntry("m", 2500, 0.0f, 0, ""));
    EXPECT_EQ(GetCapturedStderr(), "") << "an ordinary offline run stays quiet";
    // Set only after the quiet checks, since this flag is what turns the notice on.
    OnlineServices::DevelopmentRun = true;
    CaptureStderr();
    GlobalHighScoreTable::ReportScore(GlobalHighScoreEntry("m", 2500, 0.0f, 0, ""));
    // The notice ends with the entry's wire text, which is the score alone because time and wave
    // are zero.
    EXPECT_EQ(GetCapturedStderr(), std::string(GlobalHighScoreTable::s_NotConfigured) + "Score:2500\n");
}

}  // namespace
