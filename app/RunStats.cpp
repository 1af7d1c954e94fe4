#include "app/RunStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace app {

namespace {

double PercentileOf(const std::vector<double>& values, double p) {
    if (values.empty()) return 0.0;
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size() - 1);
    const size_t lo = static_cast<size_t>(std::floor(rank));
    const size_t hi = std::min(lo + 1, sorted.size() - 1);
    return sorted[lo] + (sorted[hi] - sorted[lo]) * (rank - static_cast<double>(lo));
}

double MaxOf(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

}  // namespace

double RunStats::Percentile(double p) const { return PercentileOf(frameMs_, p); }
double RunStats::Max() const { return MaxOf(frameMs_); }
double RunStats::PresentPercentile(double p) const { return PercentileOf(presentMs_, p); }
double RunStats::PresentMax() const { return MaxOf(presentMs_); }

double RunStats::PresentShareWithin(double target, double tolerance) const {
    if (presentMs_.empty()) return 0.0;
    const auto near = std::count_if(presentMs_.begin(), presentMs_.end(),
                                    [&](double ms) { return std::fabs(ms - target) <= tolerance; });
    return static_cast<double>(near) / static_cast<double>(presentMs_.size());
}

double RunStats::ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double RunStats::PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports kilobytes
}

void JsonLine::Key(const std::string& key) {
    if (!body_.empty()) body_ += ", ";
    body_ += Quote(key) + ": ";
}

JsonLine& JsonLine::Add(const std::string& key, double value) {
    Key(key);
    char buf[64];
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
