// __mvIT_ConvertFrame on 640x480 frames: 1090 to 1001, 1001 to 1091, and
// the 32-bit flip (1100 to 1101), each against a memcpy of the frame.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "movie/internal/MVimageLayout.h"
#include "platform/mediaparams/ImageParams.h"

namespace {

// Times the conversion of one 640x480 frame between layouts and sets it against a plain memcpy of
// a 32-bit frame. Each conversion case passes its packings and target orientation to convert,
// which builds both layouts and both buffers, then loops over the library call alone. Rates are
// taken from source bytes, so a case with a smaller destination still counts what it read.
constexpr int width = 640;
constexpr int height = 480;

DMparams* layout(int packing, int orientation)
{
    DMparams* p = nullptr;
    dmParamsCreate(&p);
    dmSetImageDefaults(p, width, height, packing);
    // Set after the defaults, so this orientation stands whatever they put there; the caller
    // destroys the result.
    dmParamsSetEnum(p, DM_IMAGE_ORIENTATION, orientation);
    return p;
}

void convert(benchmark::State& state, int fromPacking, int toPacking, int toOrientation)
{
    DMparams* from = layout(fromPacking, DM_TOP_TO_BOTTOM);
    DMparams* to = layout(toPacking, toOrientation);
    std::vector<unsigned char> source(std::size_t(dmImageFrameSize(from)), 0x5A);
    std::vector<unsigned char> destination(std::size_t(dmImageFrameSize(to)));
    for (auto _ : state) {
        __mvIT_ConvertFrame(source.data(), destination.data(), from, to);
        // These two make the compiler treat the written frame as used, so the loop's work can't be
        // dropped.
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
    dmParamsDestroy(from);
    dmParamsDestroy(to);
}

void BM_FrameMemcpy(benchmark::State& state)
{
    std::vector<unsigned char> source(std::size_t(width) * height * 4, 0x5A),
        destination(source.size());
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), source.size());
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

void BM_Convert1090To1001(benchmark::State& state)
{
    convert(state, DM_PACKING_XRGB, DM_PACKING_RGBX, DM_TOP_TO_BOTTOM);
}

void BM_Convert1001To1091(benchmark::State& state)
{
    convert(state, DM_PACKING_RGBX, DM_PACKING_RGB555, DM_TOP_TO_BOTTOM);
}

void BM_Flip32(benchmark::State& state)
{
    // The source in convert is top row first, so with equal packings only the row order changes.
    convert(state, DM_PACKING_RGBX, DM_PACKING_RGBX, DM_BOTTOM_TO_TOP);
}

BENCHMARK(BM_FrameMemcpy);
BENCHMARK(BM_Convert1090To1001);
BENCHMARK(BM_Convert1001To1091);
BENCHMARK(BM_Flip32);

}  // namespace
