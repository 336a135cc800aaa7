// A console reporter that also keeps each run's time per iteration, so a
// benchmark program can print how its measured work compares with the
// baseline measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

// Points standard error at /dev/null unless PTZPANEL_BENCH_KEEP_STDERR is set:
// traces and button lines written to a terminal would be the largest cost.
// Returns a descriptor of the old standard error, for restoring it.
inline int silence_stderr()
{
    const int saved = dup(2);
    if (!std::getenv("PTZPANEL_BENCH_KEEP_STDERR")) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(null);
    }
    return saved;
}

struct Pair
{
    std::string label;
    std::string program;  // run name of the program's work
    std::string baseline; // run name of the baseline
    double goal;          // highest acceptable ratio; 0 when there is none
};

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // With repetitions the median stands for the run; otherwise the one
    // iteration run does.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const std::string name = run.run_name.str();
            if (!median && medians_.count(name))
                continue;
            if (median)
                medians_.insert(name);
            // Nanoseconds per iteration, whatever unit the run prints in.
            times_[name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
        }
    }

    bool has(const std::string &name) const { return times_.count(name) != 0; }
    double ns(const std::string &name) const { return times_.at(name); }

    // One line per pair whose two runs both took place.
    void printRatios(const std::vector<Pair> &pairs) const
    {
        std::printf("\n%-28s %14s %14s %8s %8s\n", "comparison", "program", "baseline", "ratio",
                    "goal");
        for (const Pair &p : pairs) {
            if (!has(p.program) || !has(p.baseline))
                continue;
            const double a = ns(p.program), b = ns(p.baseline);
            const double ratio = a / b;
            char goal[32] = "-";
            if (p.goal > 0)
                std::snprintf(goal, sizeof goal, "<= %.2f", p.goal);
            std::printf("%-28s %14s %14s %8.2f %8s %s\n", p.label.c_str(), human(a).c_str(),
                        human(b).c_str(), ratio, goal,
                        p.goal <= 0 ? "" : (ratio <= p.goal ? "met" : "MISSED"));
        }
        std::fflush(stdout);
    }

    static std::string human(double ns)
    {
        char text[32];
        if (ns >= 1e6)
            std::snprintf(text, sizeof text, "%.3f ms", ns / 1e6);
        else if (ns >= 1e3)
            std::snprintf(text, sizeof text, "%.3f us", ns / 1e3);
        else
            std::snprintf(text, sizeof text, "%.1f ns", ns);
        return text;
    }

private:
    std::map<std::string, double> times_;
    std::set<std::string> medians_;
};

} // namespace bench
