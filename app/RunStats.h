#pragma once

#include <string>
#include <vector>

namespace app {

// Per-frame CPU time of a run, the intervals between a window's presents, and the figures the
// summary reports.
class RunStats {
public:
    void  Reserve(size_t frames) { frameMs_.reserve(frames); }
    void  AddFrame(double ms) { frameMs_.push_back(ms); }
    size_t frames() const { return frameMs_.size(); }
    double Percentile(double p) const;  // p in [0, 100]; 0 with no frames
    double Max() const;

    void   AddPresent(double ms) { presentMs_.push_back(ms); }
    size_t presents() const { return presentMs_.size(); }
    double PresentPercentile(double p) const;  // 0 with no presents
    double PresentMax() const;
    // The share of present intervals within `tolerance` ms of `target` ms, 0 to 1.
    double PresentShareWithin(double target, double tolerance) const;

    static double ThreadCpuMs();        // CPU time of the calling thread
    static double PeakRssMb();

private:
    std::vector<double> frameMs_;
    std::vector<double> presentMs_;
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
