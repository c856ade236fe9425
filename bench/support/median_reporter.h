#pragma once
// A console reporter that keeps each benchmark's median real time (the median
// of its repetitions when there are some), so a benchmark program can print
// ratios of benchmarks measured in the same interleaved run. The median, not
// the mean: on a shared machine a repetition now and then loses its cores to
// other work, and one such outlier moves a mean of six by several per cent.

#include <benchmark/benchmark.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench_support {

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            std::string name = r.benchmark_name();
            for (const char* tail : {"/iterations:", "/min_time:", "/real_time", "/manual_time"}) name = name.substr(0, name.find(tail));
            if (r.run_type == Run::RT_Aggregate) {
                if (r.aggregate_name != "median") continue;
                with_median_.insert(name);
            } else if (with_median_.count(name)) {
                continue;
            }
            time_[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // In the benchmark's own time unit; 0 when it did not run.
    double get(const std::string& name) const {
        auto it = time_.find(name);
        return it == time_.end() ? 0.0 : it->second;
    }

private:
    std::map<std::string, double> time_;
    std::set<std::string> with_median_;
};

}  // namespace bench_support
