// The score page in headless Chromium, when it is installed (CI installs it).
#include "tests/server/ServerFixture.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives the first candidate this user may execute, or an empty string, which the test takes as the
// signal to skip.
std::string Chromium() {
    for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (access(path, X_OK) == 0) return path;
    return "";
}

// Returns whatever the command printed, or an empty string if it could not be started. The exit
// status is dropped, so callers must judge success from the output or from files left behind.
std::string Shell(const std::string& command) {
    std::string out;
    FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
}

class LeaderboardBrowserTest : public ServerTest {
protected:
    // The profile lives in the test's own folder, which keeps runs apart from any browser profile
    // the user has.
    std::string Browser(const std::string& what) const {
        std::string command = Chromium() + " --headless --disable-gpu --no-first-run --disable-background-networking"
                              " --disable-component-update --disable-sync --user-data-dir=" + dir_ / "profile";
        if (geteuid() == 0) command += " --no-sandbox";  // Chromium refuses root without it
        return command + " " + what;
    }
};
INSTANTIATE_TEST_SUITE_P(Stores, LeaderboardBrowserTest, testing::Values("sqlite"));

TEST_P(LeaderboardBrowserTest, AnInjectedScriptShowsAsTextAndNeverRuns) {
    if (Chromium().empty()) GTEST_SKIP() << "chromium is not installed";
    Post("/logscore", Fields("Score:8000 | Time:300 | Wave:6 | Comment:<script>document.body.setAttribute('data-owned','1')</script>"));
    Post("/logscore", Fields("Score:4000 | Time:150 | Wave:3"));
    const std::string url = server_->BaseUrl() + "getallum?gameid=org.skarvers.arcade-hszunnbasic";
    // The dump shows the document after the page's scripts have run, so an executed script would
    // leave data-owned="1" on the body. The posted text itself has a comma and single quotes
    // there, so the search below cannot mistake it for the attribute.
    const std::string dom = Shell(Browser("--dump-dom '" + url + "'"));
    // Proves the page really loaded; on an empty dump the next check, which looks for something
    // absent, would pass for nothing.
    ASSERT_NE(dom.find("<td>8000</td>"), std::string::npos) << dom.substr(0, 600);
    EXPECT_EQ(dom.find("data-owned=\"1\""), std::string::npos) << "the script ran";
    EXPECT_NE(dom.find("&lt;script&gt;document.body.setAttribute('data-owned','1')&lt;/script&gt;"), std::string::npos)
        << "the script is shown as text";

    const std::string shot = dir_ / "leaderboard.png";
    Shell(Browser("--window-size=412,640 --hide-scrollbars --screenshot=" + shot + " '" + url + "'"));
    struct stat info{};
    // The file is the only evidence that the screenshot worked, since Shell reports no failure.
    ASSERT_EQ(stat(shot.c_str(), &info), 0) << "a phone-sized screenshot";
    EXPECT_GT(info.st_size, 2000);
    if (const char* keep = std::getenv("SKARVERS_KEEP_SCREENSHOT")) Shell("cp " + shot + " " + keep);
}

}  // namespace
