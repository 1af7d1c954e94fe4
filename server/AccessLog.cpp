/*
 * Builds one JSON line per request, event or summary and appends it to a file or standard output.
 * The public methods put their fields together, with outside texts passing through Json, and hand
 * them to Write, which adds the time and the braces, rotates the file when needed and flushes.
 * Write takes no lock itself but changes out_ and written_, so its callers must hold mutex_.
 */
#include "server/AccessLog.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <sys/time.h>

namespace {

std::string Now() {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm utc{};
    gmtime_r(&tv.tv_sec, &utc);
    char text[40];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(text + n, sizeof text - n, ".%03ldZ", static_cast<long>(tv.tv_usec / 1000));
    return text;
}

}  // namespace

AccessLog::AccessLog() : out_(stdout) {}

AccessLog::AccessLog(const std::string& path, size_t maxBytes) : path_(path), maxBytes_(maxBytes) {
    out_ = std::fopen(path.c_str(), "a");
    if (!out_) throw std::runtime_error("cannot open the access log " + path);
    // An existing file's bytes count toward the cap, so a restart does not give it a fresh
    // allowance.
    std::fseek(out_, 0, SEEK_END);
    written_ = static_cast<size_t>(std::max(0L, std::ftell(out_)));
}

AccessLog::~AccessLog() {
    if (out_ && out_ != stdout) std::fclose(out_);
}

std::string AccessLog::Json(const std::string& text, size_t longest) {
    std::string out = "\"";
    // `longest` counts bytes of the input, before escaping and without the dots: "abcd" cut to 3
    // gives "abc...".
    const size_t n = std::min(text.size(), longest);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {  // bytes past ASCII too: the log stays ASCII whatever was sent
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > longest) out += "...";
    return out + "\"";
}

void AccessLog::Write(const std::string& fields) {
    const std::string line = "{\"t\":\"" + Now() + "\"," + fields + "}\n";
    // Tested before the write, so the line that would cross the cap opens the new file: with a cap
    // of 1000, 990 written and a line of 20, the old file stays at 990. A cap of 0 turns rotation
    // off.
    if (maxBytes_ > 0 && written_ + line.size() > maxBytes_) {
        std::fclose(out_);
        std::rename(path_.c_str(), (path_ + ".1").c_str());
        out_ = std::fopen(path_.c_str(), "w");
        written_ = 0;
        // With maxBytes_ at 0 this branch is not entered again, so standard output is not closed
        // by a later rotation.
        if (!out_) out_ = stdout, maxBytes_ = 0;
    }
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fflush(out_);
    written_ += line.size();
}

void AccessLog::Request(const Entry& e) {
    char numbers[128];
    std::snprintf(numbers, sizeof numbers, "\"status\":%d,\"bytes\":%zu,\"in\":%zu,\"ms\":%.2f", e.status, e.bytes, e.received,
                  e.millis);
    std::string fields = "\"addr\":" + Json(e.address, 64) + ",\"method\":" + Json(e.method, 10) +
                         ",\"path\":" + Json(e.path, kPathBytes) + "," + numbers;
    if (!e.note.empty()) fields += ",\"note\":" + Json(e.note, kNoteBytes);
    std::lock_guard<std::mutex> lock(mutex_);
    Write(fields);
}

void AccessLog::Count(Counter& counter, const char* event, double now) {
    std::lock_guard<std::mutex> lock(mutex_);
    ++counter.count;
    // The first event, say at 0 seconds, is written at once, as last starts far in the past.
    // Events at 10 and 30 then only add up, and one at 61 writes a line with count 3.
    if (now - counter.last < kRateSummarySeconds) return;
    Write(std::string("\"event\":\"") + event + "\",\"count\":" + std::to_string(counter.count));
    counter.count = 0;
    counter.last = now;
}

void AccessLog::RateLimited(double now) { Count(limited_, "rate_limited", now); }

void AccessLog::ConnectionRefused(double now) { Count(refused_, "connections_refused", now); }

void AccessLog::DeadlineMissed(double now) { Count(missed_, "deadlines_missed", now); }

void AccessLog::Event(const std::string& what, const std::string& detail) {
    std::lock_guard<std::mutex> lock(mutex_);
    Write("\"event\":" + Json(what, 40) + ",\"detail\":" + Json(detail, 400));
}
