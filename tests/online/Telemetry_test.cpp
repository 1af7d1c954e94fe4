/*
 * Tests the usage events that are posted to "/logevent" on a loopback server. AppEventHelper
 * builds the event texts and AppEventLogger sends them; the tests run frames until enough posts
 * have arrived, decode the forms and compare the fields. The day of the year comes from the
 * fixture's today_, so a test can move to the next day without waiting. Sending is also checked to
 * stop in development runs and without an address.
 */
#include "tests/online/OnlineFixture.h"

#include "game/CounterSet.h"
#include "online/BuildDate.h"
#include "online/AppEventIdentifier.h"

namespace {

// Compared as a whole list, so the order of the fields counts as well as their presence.
const std::vector<std::string> kFieldOrder = {"gameid", "platform", "builddate", "userid", "appevent"};

class TelemetryTest : public OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        // Built from the port and without the closing slash that Base() would add.
        AppEventLogger::s_ServiceAddress = "http://127.0.0.1:" + std::to_string(server_.Port());
        // The source reads today_ at each call, so assigning to it is enough to change the day.
        AppEventLogger::SetDayOfYearSource([this] { return today_; });
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const auto& post : Posts("/logevent")) events.push_back(Field(DecodeForm(post.body), "appevent"));
        return events;
    }
    // The event starting with `prefix`; posts in flight together may arrive in either order.
    std::string EventStarting(const std::string& prefix, size_t from = 0) const {
        // Passing the number of events already seen as from skips them: after one launch, 2 leaves
        // just those of the second.
        const auto events = Events();
        for (size_t i = from; i < events.size(); ++i)
            if (events[i].rfind(prefix, 0) == 0) return events[i];
        return "";
    }
    bool WaitForEvents(size_t n) {
        return RunUntil([&] { return Events().size() >= n; });
    }
    int today_ = 100;
};

TEST_F(TelemetryTest, LaunchSendsTheLaunchAndDeviceEventsWithTheSharedFields) {
    AppEventHelper::ApplicationLaunched();
    // A launch sends two events, and both must be in before the loop below looks at them.
    ASSERT_TRUE(WaitForEvents(2));
    const auto posts = Posts("/logevent");
    for (const auto& post : posts) {
        const Fields fields = DecodeForm(post.body);
        EXPECT_EQ(Names(fields), kFieldOrder);
        EXPECT_EQ(Field(fields, "gameid"), "zunn");
        EXPECT_EQ(Field(fields, "platform"), "Linux(1280x720x96)");
        EXPECT_EQ(Field(fields, "builddate"), BuildDate::s_BuildDate);
        EXPECT_EQ(Field(fields, "userid"), platform_->deviceId);
        EXPECT_EQ(post.Header("Content-Type"), "application/x-www-form-urlencoded");
    }
    EXPECT_EQ(EventStarting("AppLaunched/"), "AppLaunched/plays:0/mode:BASIC MODE/phaz:0/market:0/statistics:0");
    const std::string device = EventStarting("DeviceSpecifications/");
    EXPECT_EQ(device.rfind("DeviceSpecifications/deviceModel:Headless/deviceOS:Headless/", 0), 0u) << device;
    EXPECT_NE(device.find("/graphicsDeviceName:Null graphics device"), std::string::npos);
    // "/gamepads:0" has 11 characters, so this checks the end of the text, as the check before it
    // does for the start.
    EXPECT_EQ(device.substr(device.size() - 11), "/gamepads:0");
    EXPECT_EQ(AppEventLogger::DailyTickDayOfYear(), 100);
}

TEST_F(TelemetryTest, LaunchCarriesTheHistory) {
    STATE::cs_alltime().games_completed = 12;
    STATE::cs_alltime().phaze_use_count = 3;
    SETTINGS::SetzunnViewMode(ZunnViewMode::THIRD);
    VPM::Counters::TimesToMarket()->SetiValue(2);
    // A stored value that isn't a number is reported as 0.
    VPM::Counters::TimesToStatistics()->SetValue("not a number");
    EXPECT_EQ(AppEventHelper::LaunchText(), "AppLaunched/plays:12/mode:MOSH PIT/phaz:3/market:2/statistics:0");
}

TEST_F(TelemetryTest, RegainingFocusRelaunchesOnANewDayOnly) {
    AppEventHelper::ApplicationLaunched();
    ASSERT_TRUE(WaitForEvents(2));
    // Losing and regaining focus is what triggers the check of the day. On day 100 again it sends
    // nothing.
    platform_->SetFocus(false);
    platform_->SetFocus(true);  // the same day
    RunRealFrames(20);
    EXPECT_EQ(Events().size(), 2u);
    today_ = 101;
    platform_->SetFocus(false);
    platform_->SetFocus(true);
    // Two events from the first launch and two from the new day.
    ASSERT_TRUE(WaitForEvents(4));
    EXPECT_NE(EventStarting("AppLaunched/", 2), "");
    EXPECT_NE(EventStarting("DeviceSpecifications/", 2), "");
    EXPECT_EQ(AppEventLogger::DailyTickDayOfYear(), 101);
}

TEST_F(TelemetryTest, ErasingTheScoresSendsTheBoardAndItsTopScore) {
    AppEventHelper::HighScoresErasedAllLocalScores("b", 1200);
    ASSERT_TRUE(WaitForEvents(1));
    EXPECT_EQ(Events()[0], "HighScoresErasedAllLocalScores(b/topScore:1200)");
}

TEST_F(TelemetryTest, OfflineOrInADevelopmentRunNothingIsSent) {
    OnlineServices::DevelopmentRun = true;
    AppEventHelper::ApplicationLaunched();
    RunRealFrames(20);
    OnlineServices::DevelopmentRun = false;
    // With the flag false again, only the empty address can hold back the next event.
    AppEventLogger::s_ServiceAddress().clear();
    AppEventHelper::LogEventSimple("x/y");
    RunRealFrames(20);
    EXPECT_EQ(server_.RequestCount(), 0u);
}

TEST_F(TelemetryTest, OneSenderCarriesEveryEvent) {
    AppEventHelper::LogEventSimple("first");
    engine::Object* sender = Find(AppEventLogger::s_ObjectName);
    ASSERT_NE(sender, nullptr);
    AppEventHelper::LogEventSimple("second");
    ASSERT_TRUE(WaitForEvents(2));
    // Comparing the object's pointer shows that the second event reused the first one's sender.
    EXPECT_EQ(AppEventLogger::ael->GetObject(), sender);
}

}  // namespace
