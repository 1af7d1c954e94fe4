/*
 * Collects frame times and writes them out as JSON. AddFrame stores times one by one until
 * exactFrames is reached, then pours them into a logarithmic histogram and counts there from then
 * on; Percentile reads whichever of the two is in use, and a non-empty histogram_ is the sign of
 * the switch. JsonLine builds its object in body_, where each Add writes the key through Key and
 * then the value.
 */
#include "app/RunStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace app {

namespace {

constexpr double kBucketGrowth = 1.01;
constexpr double kSmallestMs   = 1e-3;
constexpr double kLargestMs    = 1e5;
// ln(1e8) / ln(1.01) is about 1851.3, rounded up to 1852, plus one: 1853 buckets.
const size_t     kBuckets      = static_cast<size_t>(std::ceil(std::log(kLargestMs / kSmallestMs) / std::log(kBucketGrowth))) + 1;

}  // namespace

size_t RunStats::Bucket(double ms) {
    // The negated test also sends NaN, zero and negative times to bucket 0, whose logarithm could
    // not be cast to an index.
    if (!(ms > kSmallestMs)) return 0;
    // 16 ms gives ln(16000) / ln(1.01), about 972.9, so bucket 972; BucketMiddle(972) returns
    // about 15.94 ms.
    const double index = std::floor(std::log(ms / kSmallestMs) / std::log(kBucketGrowth));
    return std::min(kBuckets - 1, static_cast<size_t>(index));
}

double RunStats::BucketMiddle(size_t bucket) {
    return kSmallestMs * std::pow(kBucketGrowth, static_cast<double>(bucket) + 0.5);
}

void RunStats::AddFrame(double ms) {
    if (!std::isfinite(ms)) ms = 0.0;
    // The first frame replaces the initial 0 instead of being compared with it.
    max_ = frames_ == 0 ? ms : std::max(max_, ms);
    ++frames_;
    if (histogram_.empty() && frameMs_.size() < exactFrames) {
        frameMs_.push_back(ms);
        return;
    }
    if (histogram_.empty()) {
        histogram_.assign(kBuckets, 0);
        for (double kept : frameMs_) ++histogram_[Bucket(kept)];
        // Swapping with an empty vector releases the storage, which clear() would keep.
        std::vector<double>().swap(frameMs_);
    }
    ++histogram_[Bucket(ms)];
}

double RunStats::Percentile(double p) const {
    if (frames_ == 0) return 0.0;
    if (!histogram_.empty()) {
        const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(frames_ - 1);
        size_t       seen = 0;
        for (size_t b = 0; b < histogram_.size(); ++b) {
            seen += histogram_[b];
            // rank counts from 0, so the wanted frame lies in the first bucket where seen exceeds
            // it. A bucket's middle can lie above the longest frame, hence the cap at max_.
            if (static_cast<double>(seen) > rank) return std::min(max_, BucketMiddle(b));
        }
        return max_;
    }
    std::vector<double> sorted = frameMs_;
    std::sort(sorted.begin(), sorted.end());
    const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size() - 1);
    const size_t lo = static_cast<size_t>(std::floor(rank));
    const size_t hi = std::min(lo + 1, sorted.size() - 1);
    // Interpolates between neighbours: for 10, 12, 14, 20 and p = 50 the rank is 1.5, giving 12 +
    // 2 * 0.5 = 13.
    return sorted[lo] + (sorted[hi] - sorted[lo]) * (rank - static_cast<double>(lo));
}

double RunStats::ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// getrusage's maximum survives exec, so a game started from a large process would report that process's
// peak; the kernel's high-water mark of this address space (VmHWM) starts anew at exec.
double RunStats::PeakRssMb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    long       kb     = -1;
    if (status) {
        // A line that does not match leaves kb at -1, so reading goes on until VmHWM turns up or
        // the file ends.
        char line[256];
        while (kb < 0 && std::fgets(line, sizeof line, status)) std::sscanf(line, "VmHWM: %ld kB", &kb);
        std::fclose(status);
    }
    if (kb < 0) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        kb = usage.ru_maxrss;  // Linux reports kilobytes
    }
    return static_cast<double>(kb) / 1024.0;
}

void JsonLine::Key(const std::string& key) {
    if (!body_.empty()) body_ += ", ";
    body_ += Quote(key) + ": ";
}

JsonLine& JsonLine::Add(const std::string& key, double value) {
    Key(key);
    char buf[64];
    // JSON has no NaN or infinity, so those become 0.000.
    std::snprintf(buf, sizeof buf, "%.3f", std::isfinite(value) ? value : 0.0);
    body_ += buf;
    return *this;
}

JsonLine& JsonLine::Add(const std::string& key, long value) {
    Key(key);
    body_ += std::to_string(value);
    return *this;
}

JsonLine& JsonLine::Add(const std::string& key, const std::string& value) {
    Key(key);
    body_ += Quote(value);
    return *this;
}

// The text goes in unquoted, so it must already be valid JSON.
JsonLine& JsonLine::AddRaw(const std::string& key, const std::string& json) {
    Key(key);
    body_ += json;
    return *this;
}

JsonLine& JsonLine::Add(const std::string& key, const std::vector<std::string>& values) {
    Key(key);
    body_ += "[";
    for (size_t i = 0; i < values.size(); ++i) body_ += (i ? ", " : "") + Quote(values[i]);
    body_ += "]";
    return *this;
}

std::string JsonLine::Quote(const std::string& s) {
    std::string out = "\"";
    // As unsigned char, UTF-8 bytes from 0x80 up do not compare below 0x20 and pass through
    // unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"':  out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

}  // namespace app
