#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Checks a posted game by playing its replay again: the game's own executable runs it headless
// ("--headless --replay FILE --summary") in a child process of its own, under limits on CPU time,
// memory and the size of any file it writes, with no shell, no inherited environment and a wall-clock
// deadline; its summary says whether the replay ended as recorded and with what score. A score is
// verified only when it did and the score is the one claimed.
//
// Verifications wait in a bounded queue served by a few worker threads, so a flood of replays is
// refused at once (Submit returns false) rather than starving the server's other work.
struct ReplayLimits {
    int    cpuSeconds  = 10;                 // RLIMIT_CPU: far beyond an hour of play (about 0.12 s a minute)
    size_t memoryBytes = size_t{1} << 30;    // RLIMIT_AS; 0: none (a sanitizer build's game maps terabytes)
    size_t fileBytes   = size_t{1} << 20;    // RLIMIT_FSIZE: a replay run writes nothing of its own
    double wallSeconds = 30.0;               // then the child is killed
};

struct Verification {
    enum class Outcome { Verified, Mismatch, Refused, Failed };
    Outcome     outcome = Outcome::Failed;
    int         score = 0;                    // what the replay scored, when it ran to its end
    std::string detail;                       // one line: why not verified
    double      seconds = 0.0;                // wall time of the check

    bool verified() const { return outcome == Outcome::Verified; }
    static const char* Name(Outcome o);
};

class ReplayVerifier {
public:
    // `game`: the skarvers executable; `workDir`: a private folder for the replay files in flight.
    ReplayVerifier(std::string game, std::string workDir, ReplayLimits limits, size_t queueCapacity, int workers);
    ~ReplayVerifier();  // the checks still queued are dropped, the running ones finish
    ReplayVerifier(const ReplayVerifier&) = delete;
    ReplayVerifier& operator=(const ReplayVerifier&) = delete;

    using Done = std::function<void(const Verification&)>;
    // Queues the check of a replay against the score claimed for it; false at once when the queue is full.
    bool Submit(std::string replay, int claimedScore, Done done);
    // The same check on the calling thread.
    Verification Verify(const std::string& replay, int claimedScore);

    size_t queued() const;

private:
    struct Job {
        std::string replay;
        int         claimedScore;
        Done        done;
    };
    void Work();

    std::string  game_;
    std::string  workDir_;
    ReplayLimits limits_;
    size_t       capacity_;
    mutable std::mutex      mutex_;
    std::condition_variable wake_;
    std::deque<Job>         queue_;
    bool                    stopping_ = false;
    unsigned long           files_ = 0;
    std::vector<std::thread> workers_;
};
