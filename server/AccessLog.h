#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

// The server's structured log: one JSON object per line, to standard output (for a supervisor that
// rotates it) or to a file that is rotated to FILE.1 at a size cap, so it never takes more than
// twice the cap. A line holds only bounded values: the path is cut at kPathBytes, no body or form
// value is ever written, and refused-for-rate requests are counted into one line a minute rather
// than logged one by one, so no sender can make the log grow faster than the limits allow.
class AccessLog {
public:
    static constexpr size_t kPathBytes = 120;
    static constexpr size_t kNoteBytes = 120;
    static constexpr double kRateSummarySeconds = 60.0;

    struct Entry {
        std::string address, method, path, note;
        int         status = 0;
        size_t      bytes = 0;     // answer body
        size_t      received = 0;  // request body: its size only
        double      millis = 0;
    };

    AccessLog();  // standard output
    AccessLog(const std::string& path, size_t maxBytes);  // throws when the file cannot be opened
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    void Request(const Entry& entry);
    void RateLimited(double now);   // counted; a summary line at most every kRateSummarySeconds
    void ConnectionRefused(double now);  // over a connection cap: counted the same way
    void DeadlineMissed(double now);     // a request's headers or body too slow: counted too
    void Event(const std::string& what, const std::string& detail);  // start, stop, store failures

    static std::string Json(const std::string& text, size_t longest);  // escaped, quoted, cut to `longest`

private:
    void Write(const std::string& fields);

    std::mutex  mutex_;
    std::FILE*  out_ = nullptr;
    std::string path_;
    size_t      maxBytes_ = 0;
    size_t      written_ = 0;
    struct Counter {
        int64_t count = 0;
        double  last = -1e300;
    };
    void Count(Counter& counter, const char* event, double now);

    Counter     limited_, refused_, missed_;
};
