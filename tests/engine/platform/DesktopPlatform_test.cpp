/*
 * Checks which URLs the desktop platform agrees to open and how it hands them to the system's
 * opener. The first tests need no opener, since they cover the URL filter and refused links. The
 * fixture tests put a scripted xdg-open first on PATH, call OpenURL, wait for the script's record
 * of its arguments and count the child processes left over. PATH and the adoption of orphans
 * belong to the whole process, so TearDown has to undo both.
 */
#include "engine/platform/DesktopPlatform.h"

#include "support/TempDir.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <sys/prctl.h>
#include <sys/wait.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(DesktopPlatform, OnlyWebAndMailLinksAreOpenable) {
    const struct {
        const char* url;
        bool        openable;
    } cases[] = {
        {"http://example.org", true},
        {"https://example.org/path?q=1&r=2#frag", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"mailto:someone@example.org", true},
        {"https://", false},
        {"mailto:", false},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"steam://run/1", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"example.org", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--version", false},
        {"https://example.org/\x7f", false},
        {"httpx://example.org", false},
    };
    for (const auto& c : cases) EXPECT_EQ(DesktopPlatform::IsOpenableURL(c.url), c.openable) << "'" << c.url << "'";
}

TEST(DesktopPlatform, RefusedUrlsAreNotOpened) {
    DesktopPlatform platform;
    EXPECT_FALSE(platform.OpenURL("file:///etc/passwd"));
    EXPECT_FALSE(platform.OpenURL("javascript:alert(1)"));
    EXPECT_TRUE(platform.openedUrls().empty());
}

// A stand-in opener on PATH: it records its arguments, so nothing real is launched. The
// test process adopts orphans while it runs, so it can count and reap what was started.
class FakeOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch.path().empty());
        const std::string opener = scratch / "xdg-open";
        // The script writes the argument count and the first argument to args.tmp and then renames
        // it. A reader waiting for "args" to exist therefore finds it complete, not half written.
        std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << (scratch / "args.tmp") << "'\nmv '"
                              << (scratch / "args.tmp") << "' '" << (scratch / "args") << "'\n";
        fs::permissions(opener, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath        = path != nullptr ? path : "";
        // The scratch directory goes in front, so the script is found before a real xdg-open; the
        // rest of PATH stays because the script itself needs mv.
        setenv("PATH", (scratch.path() + ":" + savedPath).c_str(), 1);
        ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    }
    void TearDown() override {
        // Must run while orphans are still adopted and before the scratch directory goes away, as
        // a running opener may still be writing there.
        ReapChildren();
        prctl(PR_SET_CHILD_SUBREAPER, 0);
        setenv("PATH", savedPath.c_str(), 1);
    }

    // The opener runs detached, so its record shows up a moment later.
    std::string WaitForArguments() const {
        const std::string file = scratch / "args";
        const auto        end  = Deadline();
        while (!fs::exists(file) && std::chrono::steady_clock::now() < end) Nap();
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // How many children were left to reap: adopted openers, and anything OpenURL left behind.
    static int ReapChildren() {
        int        reaped = 0;
        const auto end    = Deadline();
        while (std::chrono::steady_clock::now() < end) {
            // With WNOHANG, 0 means that children exist but none has exited, so the loop naps and
            // asks again; ECHILD means that none are left and ends it early.
            const pid_t child = waitpid(-1, nullptr, WNOHANG);
            if (child > 0) ++reaped;
            else if (child < 0 && errno == ECHILD) break;
            else Nap();
        }
        return reaped;
    }

    static std::chrono::steady_clock::time_point Deadline() {
        return std::chrono::steady_clock::now() + std::chrono::seconds(5);  // only reached when something is wrong
    }
    static void Nap() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

    testing_support::TempDir  scratch;
    std::string savedPath;
};

TEST_F(FakeOpenerTest, OpenerGetsTheUrlAsOneArgumentAndOnlyTheOpenerOutlivesTheCall) {
    DesktopPlatform   platform;
    // A shell would act on the $( ), quotes, semicolon and pipe. A recorded count of 1 and
    // unchanged text show that the URL went through as plain data.
    const std::string url = "https://example.org/?a=1&b=$(touch%20x);c='d'|e";
    ASSERT_TRUE(platform.OpenURL(url));
    EXPECT_EQ(WaitForArguments(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(scratch / "x"));
    EXPECT_EQ(ReapChildren(), 1);  // the opener itself; the intermediate child is already gone
}

TEST_F(FakeOpenerTest, MissingOpenerIsReported) {
    // Nothing creates this directory, so the search for xdg-open finds nothing, and OpenURL has to
    // pass that failure back to its caller.
    setenv("PATH", (scratch / "empty").c_str(), 1);
    DesktopPlatform platform;
    EXPECT_FALSE(platform.OpenURL("https://example.org"));
}

}  // namespace
}  // namespace engine
