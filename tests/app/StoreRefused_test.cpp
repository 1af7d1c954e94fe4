// A FIFO where the store belongs would block an open for good: the game must reach its main menu at
// once and say why nothing will be saved.
#include "engine/prefs/Prefs.h"
#include "menus/mainmenu.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

TEST(StoreRefusedTest, AFifoAsTheStoreReachesTheMainMenuWithinASecondAndSaysWhy) {
    testing_support::TempDir dir;
    const std::string        fifo = dir.path() + "/" + engine::Prefs::fileName;
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const char*       bin     = std::getenv("SKARVERS_BIN");
    const std::string errors  = dir.path() + "/stderr.txt";
    // The timeout ends a run that blocks, so that the test fails instead of hanging.
    const std::string command = "timeout 10 " + std::string(bin ? bin : "./skarvers") +
                                " --headless --frames 30 --start mainmenu --summary --data-dir " + dir.path() +
                                " 2>" + errors;
    const auto start = std::chrono::steady_clock::now();
    FILE*      pipe  = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char        buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    const int status = pclose(pipe);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    EXPECT_LT(seconds, 1.0);
    EXPECT_NE(out.find("\"scene\": \"mainmenu\""), std::string::npos) << out;
    std::ifstream     in(errors);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find(fifo + " is a FIFO, not a file: nothing is saved"), std::string::npos) << said;
    struct stat info {};
    ASSERT_EQ(stat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "left as it is";

    // What the main menu shows under its title for that store.
    engine::Prefs::Abandon();
    engine::Prefs::Open(dir.path());
    EXPECT_EQ(mainmenu::StoreNoticeText(engine::Prefs::Notice()),
              "NOTHING WILL BE SAVED: PREFS.SQLITE3 IS A FIFO, NOT A FILE");
    engine::Prefs::Abandon();
}

}  // namespace
