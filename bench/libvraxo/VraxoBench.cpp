// One mixing cycle of the server (0.2 s at 48 kHz stereo) with 1, 8 and 64
// looping file sources at the server's rate and pitch 1, written to the
// ALSA null device; and the mixing step alone against a scalar version of
// the original formula (wrapping, not vectorised) and a plain saturating add,
// with the ratio of the mixing step to that add.
//
// rt_fraction: CPU time of one cycle divided by the 0.2 s it plays.
#include "libvraxo/Vraxo.h"
#include "libvraxo/VraxoMix.h"
#include "platform/audio/AudioSettings.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const int rate = 48000;
const long blockSamples = 2L * rate / 5;  // 0.2 s of stereo

// Library messages would drown the report: stderr goes to /dev/null while
// sources are made and destroyed.
struct QuietStderr {
    int saved = dup(2);
    QuietStderr()
    {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(null);
    }
    ~QuietStderr()
    {
        dup2(saved, 2);
        close(saved);
    }
};

std::string toneFile()
{
    static std::string name;
    if (!name.empty()) return name;
    name = "/tmp/vraxo-bench-" + std::to_string(getpid()) + ".wav";
    std::FILE* f = std::fopen(name.c_str(), "wb");
    auto le = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) std::fputc(static_cast<int>((v >> (8 * i)) & 0xff), f);
    };
    uint32_t bytes = rate * 4;
    std::fwrite("RIFF", 1, 4, f);
    le(36 + bytes, 4);
    std::fwrite("WAVEfmt ", 1, 8, f);
    le(16, 4);
    le(1, 2);
    le(2, 2);
    le(rate, 4);
    le(rate * 4, 4);
    le(4, 2);
    le(16, 2);
    std::fwrite("data", 1, 4, f);
    le(bytes, 4);
    for (int k = 0; k < rate; ++k) {
        auto v = static_cast<uint16_t>(static_cast<int16_t>(20000 * std::sin(2 * M_PI * 440.0 * k / rate)));
        le(v, 2);
        le(v, 2);
    }
    std::fclose(f);
    return name;
}

double threadCpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_Cycle(benchmark::State& state)
{
    std::vector<std::unique_ptr<VSoundFile>> sources;
    {
        QuietStderr quiet;
        AudioSettings::setDevice("null");
        AudioSettings::setParam(AL_OUTPUT_RATE, rate);
        VraxoServer::setStartMode(VraxoServer::StartMode::Manual);
        for (int i = 0; i < state.range(0); ++i) {
            sources.push_back(std::make_unique<VSoundFile>());
            sources.back()->loadFile(toneFile().c_str());
            sources.back()->enableLoop();
            sources.back()->startPlaying();
        }
        VSound::server->runCycle();  // opens the port
    }
    double cpu = 0.0;
    for (auto _ : state) {
        double before = threadCpuSeconds();
        if (VSound::server->runCycle() != 0) state.SkipWithError("cycle did not write");
        cpu += threadCpuSeconds() - before;
    }
    state.counters["rt_fraction"] = cpu / (static_cast<double>(state.iterations()) * 0.2);
    QuietStderr quiet;
    sources.clear();
    VraxoServer::shutdownServer();
}
BENCHMARK(BM_Cycle)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

// The mixing step of one cycle: n scratch blocks into one output block.
struct Blocks {
    std::vector<Sample> out, in;
    explicit Blocks(long n) : out(static_cast<size_t>(blockSamples)), in(static_cast<size_t>(n * blockSamples))
    {
        for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<Sample>((i * 2654435761u) >> 16);
    }
};

void BM_MixSaturating(benchmark::State& state)
{
    long n = state.range(0);
    Blocks b(n);
    for (auto _ : state) {
        for (long s = 0; s < n; ++s)
            VraxoMix::mixSaturating(b.out.data(), b.in.data() + s * blockSamples, blockSamples, 1.0f,
                                    static_cast<float>(n));
        benchmark::DoNotOptimize(b.out.data());
        std::fill(b.out.begin(), b.out.end(), 0);
    }
}
BENCHMARK(BM_MixSaturating)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

// The original formula, one sample at a time, wrapping to 16 bits.
__attribute__((optimize("no-tree-vectorize"))) void mixScalar(Sample* out, const Sample* in, long count,
                                                                float scale, float divisor)
{
    for (long i = 0; i < count; ++i) {
        float v = static_cast<float>(out[i]) + (scale * static_cast<float>(in[i])) / divisor;
        out[i] = static_cast<Sample>(static_cast<int>(v) & 0xffff);
    }
}

void BM_ScalarFormula(benchmark::State& state)
{
    long n = state.range(0);
    Blocks b(n);
    for (auto _ : state) {
        for (long s = 0; s < n; ++s)
            mixScalar(b.out.data(), b.in.data() + s * blockSamples, blockSamples, 1.0f, static_cast<float>(n));
        benchmark::DoNotOptimize(b.out.data());
        std::fill(b.out.begin(), b.out.end(), 0);
    }
}
BENCHMARK(BM_ScalarFormula)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

// A plain saturating add of the unweighted samples of n blocks.
void saturatingAdd(Blocks& b, long n)
{
    for (long s = 0; s < n; ++s) {
        const Sample* in = b.in.data() + s * blockSamples;
        for (long i = 0; i < blockSamples; ++i) {
            int v = b.out[i] + in[i];
            b.out[i] = static_cast<Sample>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
        }
    }
}

// For information.
void BM_SaturatingAdd(benchmark::State& state)
{
    long n = state.range(0);
    Blocks b(n);
    for (auto _ : state) {
        saturatingAdd(b, n);
        benchmark::DoNotOptimize(b.out.data());
        std::fill(b.out.begin(), b.out.end(), 0);
    }
}
BENCHMARK(BM_SaturatingAdd)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

double nowSeconds()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The mixing step of n sources against the plain saturating add of the same
// samples: rounds of 50 blocks alternate between the two, and the ratio's
// median and range over the rounds are reported.
void BM_MixVsSaturatingAdd(benchmark::State& state)
{
    long n = state.range(0);
    Blocks b(n);
    const int rounds = 15, blocks = 50;
    std::vector<double> ratios;
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            double start = nowSeconds();
            for (int k = 0; k < blocks; ++k) {
                for (long s = 0; s < n; ++s)
                    VraxoMix::mixSaturating(b.out.data(), b.in.data() + s * blockSamples, blockSamples, 1.0f,
                                            static_cast<float>(n));
                benchmark::DoNotOptimize(b.out.data());
                std::fill(b.out.begin(), b.out.end(), 0);
            }
            double middle = nowSeconds();
            for (int k = 0; k < blocks; ++k) {
                saturatingAdd(b, n);
                benchmark::DoNotOptimize(b.out.data());
                std::fill(b.out.begin(), b.out.end(), 0);
            }
            ratios.push_back((middle - start) / (nowSeconds() - middle));
        }
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_max"] = ratios.back();
}
BENCHMARK(BM_MixVsSaturatingAdd)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
