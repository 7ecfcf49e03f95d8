#pragma once

// The console reporter every benchmark program uses, and the closing lines
// that compare two benchmarks of the same run.
//
// A ratio is taken from the median of each benchmark's repetitions: the
// "median" aggregate when the library computed one (also under
// --benchmark_report_aggregates_only), else the median of the repetitions
// seen. Times are nanoseconds of real time per iteration.
//
// A goal prints one line "goal | <label> | <ratio>x | <= <limit>x | met"
// (">=" for a lower bound, another unit for a figure of the program's own;
// "NOT met" when missed); scripts/bench.sh collects these lines into its
// table.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

// The median of figures a program collected itself; 0 for none.
inline double benchMedian(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

class BenchRatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that piped output stays plain text.
    BenchRatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const std::string name = run.run_name.function_name;
            if (run.error_occurred) {
                failed_[name] = true;
                continue;
            }
            const double unit = 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const double nanos = run.GetAdjustedRealTime() * unit;
            const double cpu = run.GetAdjustedCPUTime() * unit;
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                samples_[name].push_back(nanos);
                cpuSamples_[name].push_back(cpu);
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"
                       && run.aggregate_unit == benchmark::kTime) {
                medians_[name] = nanos;
                cpuMedians_[name] = cpu;
            }
        }
    }

    // Median nanoseconds (real time) per iteration of the benchmark
    // function; 0 when it did not run or failed.
    double nanos(const std::string &name) const { return median(name, medians_, samples_); }
    // The same for the CPU time the benchmark measured.
    double cpuNanos(const std::string &name) const { return median(name, cpuMedians_, cpuSamples_); }

    // numerator / denominator, or 0 when either is missing.
    double ratio(const std::string &numerator, const std::string &denominator) const
    {
        const double a = nanos(numerator);
        const double b = nanos(denominator);
        return a > 0 && b > 0 ? a / b : 0;
    }

    // Time of numerator / time of denominator at most limit. Prints the goal
    // line; a benchmark that did not run (filtered out) prints nothing.
    // Answers false when the goal was measured and missed.
    bool goal(const char *label, const std::string &numerator, const std::string &denominator, double limit) const
    {
        return check(label, ratio(numerator, denominator), numerator, denominator, limit, AtMost);
    }

    // How many times as fast `ours` runs as `reference` (a throughput ratio:
    // time of reference / time of ours) at least limit.
    bool speedGoal(const char *label, const std::string &ours, const std::string &reference, double limit) const
    {
        return check(label, ratio(reference, ours), ours, reference, limit, AtLeast);
    }

    // A goal on a figure the program worked out itself from nanos(); 0 means
    // not measured and prints nothing, or "failed" when the benchmark named
    // as its source failed.
    enum Bound { AtMost, AtLeast };
    bool figureGoal(const char *label, double value, Bound bound, double limit, const char *unit = "x",
                    const std::string &source = {}) const
    {
        return check(label, value, source, {}, limit, bound, unit);
    }

    // A figure without a goal, for the reader.
    void note(const char *label, const std::string &numerator, const std::string &denominator) const
    {
        const double r = ratio(numerator, denominator);
        if (r > 0)
            std::printf("ratio | %s | %.3fx\n", label, r);
    }
    void noteCpu(const char *label, const std::string &numerator, const std::string &denominator) const
    {
        const double a = cpuNanos(numerator);
        const double b = cpuNanos(denominator);
        if (a > 0 && b > 0)
            std::printf("ratio | %s | %.3fx\n", label, a / b);
    }

private:
    bool check(const char *label, double r, const std::string &a, const std::string &b, double limit, Bound bound,
               const char *unit = "x") const
    {
        const char *direction = bound == AtLeast ? ">=" : "<=";
        if (r <= 0) {
            if (failed_.count(a) || failed_.count(b)) {
                std::printf("goal | %s | failed | %s %.2f%s | NOT met\n", label, direction, limit, unit);
                return false;
            }
            return true;
        }
        const bool met = bound == AtLeast ? r >= limit : r <= limit;
        std::printf("goal | %s | %.2f%s | %s %.2f%s | %s\n", label, r, unit, direction, limit, unit,
                    met ? "met" : "NOT met");
        return met;
    }

    using Samples = std::map<std::string, std::vector<double>>;
    using Medians = std::map<std::string, double>;

    double median(const std::string &name, const Medians &medians, const Samples &samples) const
    {
        if (failed_.count(name))
            return 0;
        if (const auto it = medians.find(name); it != medians.end())
            return it->second;
        const auto it = samples.find(name);
        if (it == samples.end() || it->second.empty())
            return 0;
        std::vector<double> sorted = it->second;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }

    Samples samples_;
    Samples cpuSamples_;
    Medians medians_;
    Medians cpuMedians_;
    std::map<std::string, bool> failed_;
};
