/*
 * Kills a saving process at random moments and checks that the store it leaves holds one whole
 * save. Each round forks a child that saves numbered sets of values and sends each finished number
 * through a pipe; the parent kills it, collects the numbers and opens the same folder itself. The
 * folder lives on between rounds, so each child continues from what the last one left, and the
 * parent drops its own loaded state before the next fork.
 */
#include "PrefsFixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

using engine::Prefs;

namespace {

constexpr int keysPerSave = 12;
constexpr int valueBytes  = 3000;  // a save spans many pages, and every few dozen saves checkpoint
constexpr int maxSaves    = 100000;

std::string ValueOf(int save, int key) {
    std::string value = std::to_string(save) + ":" + std::to_string(key) + ":";
    // The padding letter shifts with both numbers, so values differ along their whole length: save
    // 3, key 2 gives "3:2:" and then 'f' up to 3000 bytes.
    value.resize(valueBytes, static_cast<char>('a' + (save + key) % 26));
    return value;
}

std::string ParityKey(int save) {
    return "parity" + std::to_string(save % 2);
}

// Every key derives from the save's number, so a store mixing two saves shows.
void MakeSave(int save) {
    Prefs::SetInt("counter", save);
    Prefs::SetFloat("half", save * 0.5f);
    for (int key = 0; key < keysPerSave; ++key) Prefs::SetString("key" + std::to_string(key), ValueOf(save, key));
    // Puts a deletion into each save: save 7 drops parity0 and sets parity1 to 7, so a lost
    // deletion shows as a second parity key.
    Prefs::DeleteKey(ParityKey(save + 1));
    Prefs::SetInt(ParityKey(save), save);
}

void ExpectSave(int save) {
    EXPECT_EQ(Prefs::GetInt("counter", -1), save);
    EXPECT_EQ(Prefs::GetFloat("half"), save * 0.5f);
    for (int key = 0; key < keysPerSave; ++key)
        EXPECT_EQ(Prefs::GetString("key" + std::to_string(key)), ValueOf(save, key)) << "key " << key;
    EXPECT_EQ(Prefs::GetInt(ParityKey(save), -1), save);
    EXPECT_FALSE(Prefs::HasKey(ParityKey(save + 1)));
}

// The writer goes on from the stored counter and reports each number whose Save returned.
[[noreturn]] void RunWriter(const std::string& dir, int reportFd) {
    // _exit skips the exit handlers and buffered output that the fork copied from the test
    // process.
    if (!Prefs::Open(dir)) _exit(2);
    for (int save = Prefs::GetInt("counter") + 1; save < maxSaves; ++save) {
        MakeSave(save);
        if (!Prefs::Save()) _exit(3);
        if (write(reportFd, &save, sizeof save) != sizeof save) _exit(4);
    }
    _exit(0);
}

struct KilledWriter {
    // Stays 0 when nothing was reported.
    int  lastReported = 0;
    bool killed       = false;
};

// Lets a writer complete `saves` saves, waits `delay` more and kills it.
KilledWriter KillWriterAfter(const std::string& dir, int saves, std::chrono::microseconds delay) {
    KilledWriter result;
    int          fds[2];
    if (pipe(fds) != 0) return result;
    pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return result;
    }
    if (child == 0) {
        close(fds[0]);
        RunWriter(dir, fds[1]);
    }
    // The parent must give up its write end, or the draining read after the kill would never see
    // end of file and would block.
    close(fds[1]);
    int save = 0;
    for (int seen = 0; seen < saves && read(fds[0], &save, sizeof save) == sizeof save; ++seen)
        result.lastReported = save;
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // False if the writer exited by itself, for example with code 3 after a failed save, so the
    // round fails instead of passing without a kill.
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    while (read(fds[0], &save, sizeof save) == sizeof save) result.lastReported = save;
    close(fds[0]);
    return result;
}

using PrefsCrashTest = PrefsFixture;

TEST_F(PrefsCrashTest, AKilledWriterNeverLosesOrCorruptsACompletedSave) {
    constexpr int rounds = 24;
    std::mt19937  random(12345);
    int           completed = 0;
    for (int round = 0; round < rounds; ++round) {
        int                       saves = static_cast<int>(random() % 6);
        std::chrono::microseconds delay(random() % 2000);
        SCOPED_TRACE("round " + std::to_string(round) + ", kill " + std::to_string(delay.count()) + " us after " +
                     std::to_string(saves) + " saves");

        KilledWriter writer = KillWriterAfter(dir, saves, delay);
        ASSERT_TRUE(writer.killed);
        // A writer killed before its first report leaves the number from the round before
        // standing.
        if (writer.lastReported != 0) completed = writer.lastReported;

        testing::internal::CaptureStderr();
        ASSERT_TRUE(Prefs::Open(dir));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // The save in flight at the kill may have completed without being reported.
        int found = Prefs::GetInt("counter");
        ASSERT_TRUE(found == completed || found == completed + 1) << found << " after " << completed;
        if (found != 0) ExpectSave(found);
        completed = found;
        Prefs::Abandon();
    }
    EXPECT_TRUE(FilesStartingWith("prefs.sqlite3.damaged").empty());
}

}  // namespace
