// chromafan and chromafan_p against two baselines: memcpy of the same number
// of output bytes (what "memory speed" means here) and the straightforward
// scalar loop. The frame case walks a pool of frames far larger than the
// last-level cache, so every frame comes from and goes to memory; the line
// case reuses one line that stays in cache. The ratios are printed at the
// end of the run.
#include <benchmark/benchmark.h>

#include "gfxutil/chromafan/ChromafanKernels.h"
#include "gfxutil/chromafan/chromafan.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

using gfxutil::ChromafanLevel;

namespace {

const size_t kFramePixels = 1920 * 1080;
const size_t kLinePixels = 1920;
// 16 slots of (8 MB in + 8 MB out): about 265 MB, beyond any cache.
const size_t kFrameSlots = 16;

// The loop a programmer would write first: one group, two pixels, per step.
void scalarReference4(size_t pixels, const unsigned char* in, unsigned char* out)
{
    for (size_t i = 0; i < pixels; i += 2, in += 4, out += 8) {
        out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = 255;
        out[4] = in[2], out[5] = in[3], out[6] = in[0], out[7] = 255;
    }
}

void scalarReference3(size_t pixels, const unsigned char* in, unsigned char* out)
{
    for (size_t i = 0; i < pixels; i += 2, in += 4, out += 6) {
        out[0] = in[2], out[1] = in[1], out[2] = in[0];
        out[3] = in[2], out[4] = in[3], out[5] = in[0];
    }
}

// Input and output slots; a slot's input is big enough to be a memcpy source
// of a whole 4-byte output frame.
struct Pool {
    Pool(size_t pixels, size_t slots) : _slotBytes(4 * pixels), _slots(slots)
    {
        _in.resize(_slotBytes * slots);
        _out.resize(_slotBytes * slots);
        for (size_t i = 0; i < _in.size(); ++i) {
            _in[i] = static_cast<unsigned char>(i * 7 + 3);
        }
        std::memset(_out.data(), 1, _out.size());
    }
    const unsigned char* in(size_t slot) const { return _in.data() + slot * _slotBytes; }
    unsigned char* out(size_t slot) { return _out.data() + slot * _slotBytes; }
    size_t _slotBytes, _slots;
    std::vector<unsigned char> _in, _out;
};

// pixels, in, out -> expands (or copies) one frame or line.
typedef std::function<void(size_t, const unsigned char*, unsigned char*)> Job;

void registerCase(const std::string& name, Pool& pool, size_t pixels, int bpp, Job job)
{
    benchmark::RegisterBenchmark(name.c_str(), [&pool, pixels, bpp, job](benchmark::State& state) {
        size_t slot = 0;
        for (auto _ : state) {
            job(pixels, pool.in(slot), pool.out(slot));
            benchmark::ClobberMemory();
            slot = (slot + 1) % pool._slots;
        }
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bpp * pixels);
    })->Unit(benchmark::kMicrosecond);
}

void registerAll(const std::string& prefix, Pool& pool, size_t pixels)
{
    for (int bpp : {4, 3}) {
        const std::string fn = bpp == 4 ? "chromafan" : "chromafan_p";
        registerCase(prefix + "/memcpy_" + std::to_string(bpp), pool, pixels, bpp,
                     [bpp](size_t n, const unsigned char* in, unsigned char* out) {
                         std::memcpy(out, in, bpp * n);
                     });
        registerCase(prefix + "/scalar_" + std::to_string(bpp), pool, pixels, bpp,
                     bpp == 4 ? Job(scalarReference4) : Job(scalarReference3));
        registerCase(prefix + "/" + fn, pool, pixels, bpp,
                     [bpp](size_t n, const unsigned char* in, unsigned char* out) {
                         if (bpp == 4) {
                             chromafan(static_cast<int>(n), in, out);
                         } else {
                             chromafan_p(static_cast<unsigned>(n), in, out);
                         }
                     });
        const struct {
            ChromafanLevel level;
            const char* name;
        } levels[] = {{ChromafanLevel::Scalar, "kernel_scalar"},
                      {ChromafanLevel::Ssse3, "kernel_ssse3"},
                      {ChromafanLevel::Avx2, "kernel_avx2"}};
        for (const auto& l : levels) {
            if (l.level > gfxutil::chromafanBestLevel()) {
                continue;
            }
            const gfxutil::ChromafanKernel k = bpp == 4 ? gfxutil::chromafanKernel4(l.level)
                                                        : gfxutil::chromafanKernel3(l.level);
            registerCase(prefix + "/" + fn + "_" + l.name, pool, pixels, bpp,
                         [k](size_t n, const unsigned char* in, unsigned char* out) {
                             k(n / 2, in, out);
                         });
        }
    }
}

// Keeps each benchmark's time per iteration for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                _times[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const
    {
        std::printf("\nRatios of time per call (lower is faster):\n");
        for (const char* prefix : {"frame", "line"}) {
            for (int bpp : {4, 3}) {
                const std::string fn = bpp == 4 ? "chromafan" : "chromafan_p";
                const std::string p = std::string(prefix) + "/";
                const double* f = find(p + fn);
                const double* m = find(p + "memcpy_" + std::to_string(bpp));
                const double* s = find(p + "scalar_" + std::to_string(bpp));
                if (f == nullptr) {
                    continue;
                }
                std::printf("  %-5s %-11s vs memcpy of the output bytes: ", prefix, fn.c_str());
                m ? std::printf("%.2fx", *f / *m) : std::printf("n/a");
                std::printf("   vs the plain scalar loop: ");
                s ? std::printf("%.2fx\n", *f / *s) : std::printf("n/a\n");
            }
        }
    }

private:
    const double* find(const std::string& name) const
    {
        const auto it = _times.find(name);
        return it == _times.end() ? nullptr : &it->second;
    }
    std::map<std::string, double> _times;
};

} // namespace

int main(int argc, char** argv)
{
    Pool frames(kFramePixels, kFrameSlots);
    Pool line(kLinePixels, 1);
    registerAll("frame", frames, kFramePixels);
    registerAll("line", line, kLinePixels);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
