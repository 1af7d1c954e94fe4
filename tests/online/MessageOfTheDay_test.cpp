/*
 * Tests how the menu's messages are fetched, merged and shown, with a loopback server that answers
 * from the files_ map. A test fills the map, starts the menu and runs frames until the flags in
 * MOTDStrings say that the general and the game file are dealt with, then compares the message
 * list and the number of requests. Further tests call the timing, fading and device mark functions
 * directly, with no server answer involved. The shipped messages serve as the expected list
 * wherever fetching fails or is switched off.
 */
#include "tests/online/OnlineFixture.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

#include <cmath>
#include <map>

namespace {

using Request  = testing_support::HttpTestServer::Request;
using Response = testing_support::HttpTestServer::Response;

// Keys of files_ are request targets such as "/motd/motd.txt". The handler looks them up at each
// request, so a test can swap an answer between two menu visits; a target without an entry gets a
// 404.
class MessageOfTheDayTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // Base() ends in '/', so this yields the "/motd/" prefix that the keys of files_ carry.
        MOTDStrings::s_MOTDBase = Base() + "motd/";
        server_.SetHandler([this](const Request& r) {
            const auto it = files_.find(r.target);
            if (it != files_.end()) return it->second;
            Response missing;
            missing.status = 404;
            missing.reason = "Not Found";
            return missing;
        });
    }
    static Response Ok(const std::string& body, int delayMs = 0) {
        Response r;
        r.body    = body;
        r.delayMs = delayMs;
        return r;
    }
    static Response Failing(int delayMs = 0) {
        Response r;
        r.status  = 500;
        r.reason  = "Internal Server Error";
        r.delayMs = delayMs;
        return r;
    }
    MOTDStrings* StartMenu() {
        MOTDStrings* m = MOTDStrings::Create();
        RunFrames(1);
        return m;
    }
    // True once both files are settled, which includes a failed fetch. It leaves out gotPlatform,
    // which stays false on the desktop.
    bool Handled() { return MOTDStrings::gotMotd && MOTDStrings::gotGame; }
    // Runs the shipped text through the same Parse as the code under test, so the expected list
    // follows the file's content and the device flags in force at the time of the call.
    static std::vector<std::string> Offline() {
        std::vector<std::string> offline;
        MOTDStrings::Parse(engine::Resources::Load<engine::TextAsset>(MOTDStrings::s_Offline)->text, offline);
        return offline;
    }
    std::map<std::string, Response> files_;
};

TEST_F(MessageOfTheDayTest, CommentsAndShortLinesAreSkippedAndBarsBreakLines) {
    // Of three lines one survives: the first is a comment, "abc" is too short, and the bar in
    // "two|words" becomes a line break.
    files_["/motd/motd.txt"] = Ok("; a comment\nabc\ntwo|words\n");
    // An empty file adds no message but still counts as fetched, otherwise Handled() would never
    // hold.
    files_["/motd/zunn.txt"] = Ok("");
    StartMenu();
    ASSERT_TRUE(RunUntil([&] { return Handled(); }));
    EXPECT_EQ(MOTDStrings::motd(), std::vector<std::string>{"two\nwords"});
    EXPECT_FALSE(MOTDStrings::gotPlatform) << "no platform file on the desktop";
    EXPECT_EQ(server_.RequestCount(), 2u);
}

TEST_F(MessageOfTheDayTest, AFailureAddsTheShippedMessagesOnlyWhenNothingElseIsThere) {
    // The delay lets the game news arrive first. When the failure comes in, the list already has
    // messages, so the shipped ones stay out.
    files_["/motd/motd.txt"] = Failing(600);
    files_["/motd/zunn.txt"] = Ok("game news one\ngame news two\n");
    StartMenu();
    ASSERT_TRUE(RunUntil([&] { return Handled(); }));
    EXPECT_EQ(MOTDStrings::motd(), (std::vector<std::string>{"game news one", "game news two"}));
}

TEST_F(MessageOfTheDayTest, WhenEveryFetchFailsTheShippedMessagesAppearOnce) {
    files_["/motd/motd.txt"] = Failing();
    // The second failure comes later than the first, when the shipped messages may already be in
    // the list; they must not be added twice.
    files_["/motd/zunn.txt"] = Failing(100);
    StartMenu();
    ASSERT_TRUE(RunUntil([&] { return Handled(); }));
    EXPECT_EQ(MOTDStrings::motd(), Offline());
    EXPECT_GE(Offline().size(), 5u) << "the shipped file has real content";
    StartMenu();  // a later menu visit fetches nothing again
    RunRealFrames(10);
    EXPECT_EQ(server_.RequestCount(), 2u);
}

TEST_F(MessageOfTheDayTest, AnHtmlAnswerIsIgnoredAndFetchedAgainOnTheNextVisit) {
    files_["/motd/motd.txt"] = Ok("<html><body>login</body></html>\n");
    files_["/motd/zunn.txt"] = Ok("game news\n");
    StartMenu();
    // Handled() can't be used here, because the HTML answer leaves gotMotd false. The extra frames
    // after this give that answer time to arrive.
    ASSERT_TRUE(RunUntil([&]() -> bool { return MOTDStrings::gotGame; }));
    RunRealFrames(10);
    EXPECT_FALSE(MOTDStrings::gotMotd);
    EXPECT_EQ(MOTDStrings::motd(), std::vector<std::string>{"game news"});
    files_["/motd/motd.txt"] = Ok("general news\n");
    StartMenu();
    ASSERT_TRUE(RunUntil([&]() -> bool { return MOTDStrings::gotMotd; }));
    // New messages are appended, so the general news of the second visit follows the game news of
    // the first.
    EXPECT_EQ(MOTDStrings::motd(), (std::vector<std::string>{"game news", "general news"}));
    // Two requests on the first visit and one on the second.
    EXPECT_EQ(server_.RequestCount(), 3u) << "the game's file is not fetched twice";
}

TEST_F(MessageOfTheDayTest, OfflineTheShippedMessagesAreShownWithoutAnyRequest) {
    // An empty address means offline. Starting the menu twice then also shows that the shipped
    // messages aren't doubled.
    MOTDStrings::s_MOTDBase().clear();
    StartMenu();
    StartMenu();
    EXPECT_EQ(MOTDStrings::motd(), Offline());
    EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(MessageOfTheDayTest, EachMessageShowsFiveSecondsWithFades) {
    MOTDStrings::motd() = {"a", "b", "c"};
    // Three messages make a cycle of 15 seconds. A boundary belongs to the next message: 4.9 still
    // gives 0, 5.0 gives 1, and 15.0 wraps round to 0.
    const std::pair<double, int> shown[] = {{0.0, 0}, {4.9, 0}, {5.0, 1}, {9.9, 1}, {10.0, 2}, {15.0, 0}, {19.9, 0}};
    for (const auto& [time, which] : shown) EXPECT_EQ(MOTDStrings::WhichAt(time), which) << time;
    // The fades are linear over 0.4 seconds at either end of the five: 0.2 is halfway in, and 4.8,
    // with 0.2 left, is halfway out.
    const std::pair<float, float> brightness[] = {{0.0f, 0.0f}, {0.2f, 0.5f}, {0.4f, 1.0f}, {4.6f, 1.0f}, {4.8f, 0.5f}};
    for (const auto& [a, b] : brightness) EXPECT_NEAR(MOTDStrings::Brightness(a), b, 1e-5f) << a;
}

}  // namespace

namespace {

TEST(MessageOfTheDayMarks, ADeviceKeepsUnmarkedLinesAndLinesMarkedForItOnly) {
    // The shown text is compared only for lines that are kept. Device names match whole, so "tvx"
    // doesn't count as "tv", and a line whose bracket never closes is treated as unmarked.
    struct Case { const char* line; const char* device; bool kept; const char* shown; };
    const Case cases[] = {
        {"for everyone", "tv", true, "for everyone"},
        {"[pc]press Ctrl", "pc", true, "press Ctrl"},
        {"[pc]press Ctrl", "touch", false, ""},
        {"[pc]press Ctrl", "tv", false, ""},
        {"[touch,tv]no keys", "tv", true, "no keys"},
        {"[touch,tv]no keys", "touch", true, "no keys"},
        {"[touch,tv]no keys", "pc", false, ""},
        {"[tvx]not a tv", "tv", false, ""},
        {"[no close bracket", "pc", true, "[no close bracket"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " on " + c.device);
        // KeepForDevice strips the mark from the string it is given, so each case works on its own
        // copy.
        std::string line = c.line;
        EXPECT_EQ(MOTDStrings::KeepForDevice(line, c.device), c.kept);
        if (c.kept) {
            EXPECT_EQ(line, c.shown);
        }
    }
}

}  // namespace

namespace {

// The shipped messages name keys only on desktops, touches only on touch devices, pad buttons only
// on television devices.
TEST_F(MessageOfTheDayTest, TheShippedMessagesGiveEachDeviceOnlyItsOwnControls) {
    // No message may contain a foreign word, while the own word has to turn up in at least one.
    // The search is case sensitive.
    struct Case { const char* device; bool pc; bool tv; std::vector<const char*> foreign; const char* own; };
    const Case cases[] = {
        {"pc", true, false, {"Touch", "Tap", "B thrusts", "Back pauses"}, "Ctrl"},
        {"touch", false, false, {"Ctrl", "Space", "Esc", "Press M", "H shows", "B thrusts"}, "Tap"},
        {"tv", false, true, {"Ctrl", "Space", "Esc", "Press M", "H shows", "Tap", "Touch", "Hold PLAY"}, "B thrusts"},
    };
    const bool savedPc = configure::Instance().PC, savedTv = configure::Instance().TV;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        configure::Instance().PC = c.pc;
        configure::Instance().TV = c.tv;
        // The kind follows from the two flags; with both false it is "touch".
        EXPECT_EQ(MOTDStrings::DeviceKind(), c.device);
        // Has to come after the flags are set, since parsing drops the lines marked for other
        // devices.
        const std::vector<std::string> messages = Offline();
        ASSERT_GE(messages.size(), 6u);
        bool own = false;
        for (const std::string& m : messages) {
            // Any '[' fails, so a shipped message can't use one in its ordinary text either.
            EXPECT_EQ(m.find('['), std::string::npos) << m << ": the mark is not shown";
            for (const char* word : c.foreign) EXPECT_EQ(m.find(word), std::string::npos) << m;
            own |= m.find(c.own) != std::string::npos;
        }
        EXPECT_TRUE(own) << "a hint for this device's own controls";
    }
    configure::Instance().PC = savedPc;
    configure::Instance().TV = savedTv;
}

}  // namespace
