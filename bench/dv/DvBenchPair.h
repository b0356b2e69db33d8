// Times a library path and its baseline alternately within each iteration,
// so that a machine loaded by other work slows both alike, and reports the
// ratio of their times. Paired benchmarks run several times and print the
// minimum, maximum and median of every counter.
#ifndef BENCH_DV_DVBENCHPAIR_H
#define BENCH_DV_DVBENCHPAIR_H

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

//! Accumulated times of a library path and of what it is compared with.
class DvBenchPair {
public:
    explicit DvBenchPair(benchmark::State& state) : _state(state) {}

    //! Runs f once and adds its time to the library's.
    template <typename F>
    void library(F f)
    {
        _library += timed(f);
    }
    //! Runs f once and adds its time to the baseline named name.
    template <typename F>
    void baseline(const char* name, F f)
    {
        size_t i = 0;
        while (i < _names.size() && _names[i] != name) i++;
        if (i == _names.size()) {
            _names.push_back(name);
            _baselines.push_back(0);
        }
        _baselines[i] += timed(f);
    }
    //! Counters: "<baseline>_ratio" (library time over baseline time) for
    //! each baseline and, given the bytes handled per run, "MBps" of the
    //! library and "<baseline>_MBps".
    void report(double bytesPerRun = 0)
    {
        double runs = double(_state.iterations());
        for (size_t i = 0; i < _names.size(); i++) {
            _state.counters[_names[i] + "_ratio"] = _library / _baselines[i];
            if (bytesPerRun > 0) _state.counters[_names[i] + "_MBps"] = bytesPerRun * runs / 1e6 / _baselines[i];
        }
        if (bytesPerRun > 0) _state.counters["MBps"] = bytesPerRun * runs / 1e6 / _library;
        _state.counters["library_ms"] = _library * 1e3 / runs;
    }
    //! Seconds spent in the library so far.
    double librarySeconds() const { return _library; }

private:
    template <typename F>
    static double timed(F& f)
    {
        auto start = std::chrono::steady_clock::now();
        f();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    benchmark::State& _state;
    double _library = 0;
    std::vector<std::string> _names;
    std::vector<double> _baselines;
};

//! The smallest of the repetitions' values.
inline double dvBenchMin(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

//! The largest of the repetitions' values.
inline double dvBenchMax(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

//! rounds repetitions of iterations each, reported as minimum, maximum,
//! median and mean.
#define DV_BENCH_ROUNDS(fn, iterations, rounds)                                         \
    BENCHMARK(fn)                                                                       \
        ->Unit(benchmark::kMillisecond)                                                 \
        ->UseRealTime()                                                                 \
        ->Iterations(iterations)                                                        \
        ->Repetitions(rounds)                                                           \
        ->ComputeStatistics("min", dvBenchMin)                                          \
        ->ComputeStatistics("max", dvBenchMax)                                          \
        ->ReportAggregatesOnly(true)

//! Three repetitions of iterations each.
#define DV_BENCH_PAIR(fn, iterations) DV_BENCH_ROUNDS(fn, iterations, 3)

#endif
