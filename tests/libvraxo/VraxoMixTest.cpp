// Every mixing kernel gives the samples of the single-precision formula,
// divided sample by sample, for every 16-bit input.
#include "libvraxo/VraxoMix.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Compares each mixing kernel the machine offers with a plain reference, sample for sample and
// without tolerance. The reference adds scale * in / divisor to out in single precision, truncates
// toward zero and then clamps: 32767 + 100 becomes 32867 and ends as 32767. One test sweeps the
// whole input range, the other checks odd lengths and shifted starts for writes outside the block.
Sample reference(Sample out, Sample in, float scale, float divisor)
{
    float v = static_cast<float>(out) + (scale * static_cast<float>(in)) / divisor;
    int t = static_cast<int>(v);
    return static_cast<Sample>(t < -32768 ? -32768 : (t > 32767 ? 32767 : t));
}

const VraxoMix::Kernel kernels[] = {VraxoMix::Kernel::Portable, VraxoMix::Kernel::Avx2Fma};

TEST(VraxoMix, EveryKernelGivesTheDividedFormulaForEveryInput)
{
    std::vector<Sample> in(65536);
    for (int k = 0; k < 65536; ++k) in[static_cast<size_t>(k)] = static_cast<Sample>(k - 32768);
    std::vector<float> divisors;
    for (int d = 1; d <= 40; ++d) divisors.push_back(static_cast<float>(d));
    // A kernel that multiplied by a rounded 1/divisor could differ from true division in the last
    // bit. Powers of two such as 64 and 256 have an exact reciprocal, their neighbours 63 and 257
    // do not.
    for (float d : {63.0f, 64.0f, 100.0f, 255.0f, 256.0f, 257.0f, 1000.0f, 2047.0f, 2048.0f, 2049.0f, 2.5f})
        divisors.push_back(d);
    const float scales[] = {1.0f, -1.0f, 0.5f, 0.3f, -0.77f, 1e-3f, 0.999999f};
    const Sample bases[] = {0, 7, -12345, 32767, -32768};

    for (VraxoMix::Kernel kernel : kernels) {
        if (!VraxoMix::hasKernel(kernel)) continue;
        for (float divisor : divisors)
            for (float scale : scales)
                for (Sample base : bases) {
                    // Mixing adds in place, so out starts from the base again for each
                    // combination.
                    std::vector<Sample> out(in.size(), base);
                    VraxoMix::mixSaturatingWith(kernel, out.data(), in.data(), static_cast<long>(in.size()),
                                                scale, divisor);
                    for (size_t i = 0; i < in.size(); ++i) {
                        Sample want = reference(base, in[i], scale, divisor);
                        if (out[i] != want) {
                            FAIL() << "kernel " << static_cast<int>(kernel) << ": " << base << " + " << scale
                                   << " * " << in[i] << " / " << divisor << " gave " << out[i] << ", not "
                                   << want;
                        }
                    }
                }
    }
}

TEST(VraxoMix, OddCountsAndUnalignedBlocksStopAtTheirEnd)
{
    for (VraxoMix::Kernel kernel : kernels) {
        if (!VraxoMix::hasKernel(kernel)) continue;
        for (long count : {0L, 1L, 15L, 16L, 17L, 33L, 100L}) {
            for (size_t offset : {size_t(0), size_t(1), size_t(3)}) {
                std::vector<Sample> in(128 + offset), out(128 + offset + 8, 1000);
                for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<Sample>(i * 97);
                VraxoMix::mixSaturatingWith(kernel, out.data() + offset, in.data() + offset, count, 1.0f, 3.0f);
                for (size_t i = 0; i < out.size(); ++i) {
                    bool inside = i >= offset && i < offset + static_cast<size_t>(count);
                    // With count 17 and offset 3, samples 3 to 19 are mixed and the rest keep
                    // 1000; sample 3 becomes 1000 + 291/3 = 1097.
                    Sample want = inside ? reference(1000, in[i], 1.0f, 3.0f) : 1000;
                    ASSERT_EQ(out[i], want) << "count " << count << ", offset " << offset << ", sample " << i;
                }
            }
        }
    }
}

}  // namespace
