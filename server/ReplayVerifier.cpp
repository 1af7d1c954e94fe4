/*
 * Runs the game on a posted replay in a limited child process and turns its exit status and
 * printed summary into a Verification. Submit puts jobs in a bounded queue, Work takes them off on
 * the worker threads, and Verify does the run and can also be called directly. The mutex guards
 * the queue, the stop flag and the file counter; it is not held during a run or a callback, so
 * checks proceed side by side.
 */
#include "server/ReplayVerifier.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr size_t kMaxOutput = 64 * 1024;  // a summary is a line of about 2 KB

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The number after "key": from `at` on; false when there is none.
bool NumberAfter(const std::string& text, const std::string& key, size_t at, long& out) {
    // The offset below skips the key, its two quotes, the colon and the space: for "score" that is
    // 5 + 4 = 9 characters. The search needs exactly one space after the colon.
    const size_t p = text.find("\"" + key + "\": ", at);
    if (p == std::string::npos) return false;
    char* end = nullptr;
    const char* start = text.c_str() + p + key.size() + 4;
    out = std::strtol(start, &end, 10);
    return end != start;
}

// Sets the soft and the hard limit alike, so the child cannot raise its own.
void Limit(int resource, rlim_t value) {
    rlimit r{value, value};
    setrlimit(resource, &r);
}

}  // namespace

const char* Verification::Name(Outcome o) {
    switch (o) {
        case Outcome::Verified: return "verified";
        case Outcome::Mismatch: return "mismatch";
        case Outcome::Refused:  return "refused";
        case Outcome::Failed:   return "failed";
    }
    return "failed";
}

ReplayVerifier::ReplayVerifier(std::string game, std::string workDir, ReplayLimits limits, size_t queueCapacity, int workers)
    : game_(std::move(game)), workDir_(std::move(workDir)), limits_(limits), capacity_(queueCapacity) {
    // Errors are dropped here: if the folder cannot be made, each Verify fails to open its file
    // and reports Failed.
    std::error_code ec;
    std::filesystem::create_directories(workDir_, ec);
    std::filesystem::permissions(workDir_, std::filesystem::perms::owner_all, ec);
    for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

ReplayVerifier::~ReplayVerifier() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock so that a worker between its test and its wait cannot miss the
        // wake-up. The callbacks of the jobs cleared here are never called.
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    // A joinable std::thread must be joined before it is destroyed. This can wait for a running
    // check, up to about its wall-clock deadline.
    for (std::thread& t : workers_) t.join();
}

size_t ReplayVerifier::queued() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

bool ReplayVerifier::Submit(std::string replay, int claimedScore, Done done) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only waiting jobs count: with a capacity of 8 and 2 workers, 10 replays can be in hand.
        // Without workers a job would wait for ever, so it is refused.
        if (stopping_ || queue_.size() >= capacity_ || workers_.empty()) return false;
        queue_.push_back({std::move(replay), claimedScore, std::move(done)});
    }
    wake_.notify_one();
    return true;
}

void ReplayVerifier::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        // The lock is released by now, so Submit stays quick while the game runs. The callback
        // runs on this worker thread and must not throw.
        const Verification v = Verify(job.replay, job.claimedScore);
        if (job.done) job.done(v);
    }
}

Verification ReplayVerifier::Verify(const std::string& replay, int claimedScore) {
    const Clock::time_point started = Clock::now();
    Verification v;
    // Fills in the outcome and the elapsed time and returns a copy of `v`, so a score set earlier
    // is kept in a Mismatch.
    auto finish = [&v, started](Verification::Outcome outcome, std::string detail) {
        v.outcome = outcome;
        v.detail = std::move(detail);
        v.seconds = SecondsSince(started);
        return v;
    };

    unsigned long n;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Workers run Verify at the same time; the counter gives each its own file and data
        // folder.
        n = ++files_;
    }
    const std::string file = workDir_ + "/replay-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".skrv";
    const std::string dataDir = workDir_ + "/data-" + std::to_string(::getpid()) + "-" + std::to_string(n);
    // Removes both on every return path. Once a child has been started, each return comes after
    // waitpid, so nothing is still writing there.
    struct Cleanup {
        std::string file, dir;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove(file, ec);
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{file, dataDir};
    {
        // O_EXCL refuses a file that already exists, and mode 0600 keeps the replay to the
        // server's own user.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return finish(Verification::Outcome::Failed, "cannot write the replay for its check");
        const bool written = ::write(fd, replay.data(), replay.size()) == static_cast<ssize_t>(replay.size());
        ::close(fd);
        if (!written) return finish(Verification::Outcome::Failed, "cannot write the replay for its check");
    }

    int out[2];
    // Close-on-exec matters because another worker may fork at this moment: a write end inherited
    // by its child would hold back the end of output here.
    if (::pipe2(out, O_CLOEXEC) != 0) return finish(Verification::Outcome::Failed, "no pipe for the check");
    // Everything the child needs is made before fork: after it, only calls safe in a child of a
    // threaded process (setrlimit, open, dup2, execve).
    const std::string dataArg = dataDir;
    const char* argv[] = {game_.c_str(), "--headless", "--replay", file.c_str(), "--summary", "--log-level", "off",
                          "--data-dir", dataArg.c_str(), nullptr};
    const char* envp[] = {"LC_ALL=C", "SDL_AUDIODRIVER=dummy", nullptr};
    const rlim_t cpu = static_cast<rlim_t>(limits_.cpuSeconds), memory = static_cast<rlim_t>(limits_.memoryBytes),
                 fileSize = static_cast<rlim_t>(limits_.fileBytes);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return finish(Verification::Outcome::Failed, "cannot start the check");
    }
    if (pid == 0) {
        Limit(RLIMIT_CPU, cpu);
        // A limit of 0 means none, so the call is skipped; setting 0 would leave the child no
        // address space.
        if (memory > 0) Limit(RLIMIT_AS, memory);
        Limit(RLIMIT_FSIZE, fileSize);
        Limit(RLIMIT_CORE, 0);
        // Input and errors go to /dev/null and output to the pipe. The copies dup2 makes do not
        // carry close-on-exec, so they survive execve. If execve fails, the child leaves with 127,
        // reported below as a failed check.
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(out[1], 1);
        ::dup2(null, 2);
        ::execve(argv[0], const_cast<char* const*>(argv), const_cast<char* const*>(envp));
        ::_exit(127);
    }
    ::close(out[1]);

    std::string summary;
    bool killed = false;
    for (;;) {
        // The deadline counts from the start of Verify and is worked out anew each round, so a
        // child that keeps printing cannot extend it.
        const double left = limits_.wallSeconds - SecondsSince(started);
        if (left <= 0.0) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        // The added millisecond makes up for truncation: with 0.4 ms left the wait is 1 ms, not a
        // busy loop of zero waits.
        const int ready = ::poll(&p, 1, static_cast<int>(left * 1000.0) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char buf[4096];
        const ssize_t got = ::read(out[0], buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        // Output past the cap is still read but dropped, so the child does not block on a full
        // pipe.
        if (summary.size() < kMaxOutput) summary.append(buf, static_cast<size_t>(got));
    }
    ::close(out[0]);
    int status = 0;
    // Reaps the child, killed or not; otherwise it would remain as a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}

    // Tested before the signal, since the SIGKILL sent above would otherwise be reported as
    // running out of CPU time.
    if (killed) return finish(Verification::Outcome::Failed, "the check ran out of time");
    if (WIFSIGNALED(status)) {
        const int sig = WTERMSIG(status);
        return finish(Verification::Outcome::Failed, sig == SIGXCPU || sig == SIGKILL ? "the check ran out of CPU time"
                                                                                        : "the check stopped on signal " + std::to_string(sig));
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 2) return finish(Verification::Outcome::Refused, "not a replay this server plays");
    if (code != 0) return finish(Verification::Outcome::Failed, "the check failed (exit " + std::to_string(code) + ")");
    const size_t at = summary.find("\"replay\": {");
    long score = 0;
    if (at == std::string::npos || !NumberAfter(summary, "score", at, score))
        return finish(Verification::Outcome::Failed, "the check printed no replay summary");
    // Set before the comparisons, so a Mismatch also tells what the replay scored.
    v.score = static_cast<int>(score);
    const std::string matches = "\"replay\": {\"matches\": true";
    if (summary.compare(at, matches.size(), matches) != 0)
        return finish(Verification::Outcome::Mismatch, "the replay does not end as it says it did");
    if (score != claimedScore)
        return finish(Verification::Outcome::Mismatch,
                      "the replay scores " + std::to_string(score) + ", not " + std::to_string(claimedScore));
    return finish(Verification::Outcome::Verified, "");
}
