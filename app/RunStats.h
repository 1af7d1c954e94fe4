#pragma once

#include <string>
#include <vector>

namespace app {

// Per-frame CPU time of a run and the figures the summary reports, in bounded memory however long the
// run: the first exactFrames times are kept and give exact percentiles; beyond them every time goes into
// a histogram of buckets 1% wide (from 1 us to 100 s), so percentiles are within 1%. The maximum is exact.
class RunStats {
public:
    static constexpr size_t exactFrames = 1 << 16;

    void   AddFrame(double ms);
    size_t frames() const { return frames_; }
    double Percentile(double p) const;  // p in [0, 100]; 0 with no frames
    double Max() const { return max_; }

    static double ThreadCpuMs();        // CPU time of the calling thread
    static double PeakRssMb();          // this process's peak resident memory (not its launcher's)

private:
    static size_t Bucket(double ms);
    static double BucketMiddle(size_t bucket);

    std::vector<double> frameMs_;       // until there are more than exactFrames
    std::vector<size_t> histogram_;     // after
    size_t              frames_ = 0;
    double              max_    = 0.0;
};

// A JSON object written field by field, on one line.
class JsonLine {
public:
    JsonLine& Add(const std::string& key, double value);
    JsonLine& Add(const std::string& key, long value);
    JsonLine& Add(const std::string& key, const std::string& value);
    JsonLine& AddRaw(const std::string& key, const std::string& json);
    JsonLine& Add(const std::string& key, const std::vector<std::string>& values);
    std::string str() const { return "{" + body_ + "}"; }

    static std::string Quote(const std::string& s);

private:
    void Key(const std::string& key);
    std::string body_;
};

}  // namespace app
