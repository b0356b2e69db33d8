// Reading and setting a scaler's colour details; the probe picture and the
// outcomes of earlier checks.
#include "platform/cl/ClScalerCheck.h"

#include <algorithm>
#include <mutex>
#include <vector>

extern "C" {
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

// Decides whether a converter gives the same result as sws_scale by running both on one made-up
// picture and comparing the output byte for byte. read copies the colour details out of a scaler,
// apply sets them on the temporary scaler that agrees builds, and clAgreesOnProbe remembers each
// outcome in a process-wide list keyed by format and details. The converter is not part of that
// key, so a second one for the same format and details gets the first one's answer.
bool ClColourDetails::read(SwsContext* scaler)
{
    int *inverseTable = nullptr, *outTable = nullptr;
    if (!scaler || sws_getColorspaceDetails(scaler, &inverseTable, &sourceRange, &outTable,
                                            &destinationRange, &brightness, &contrast,
                                            &saturation) < 0)
        return false;
    // Copied because libswscale hands back pointers to tables inside the scaler.
    std::copy(inverseTable, inverseTable + 4, inverse);
    std::copy(outTable, outTable + 4, table);
    return true;
}

bool ClColourDetails::apply(SwsContext* scaler) const
{
    return sws_setColorspaceDetails(scaler, inverse, sourceRange, table, destinationRange,
                                    brightness, contrast, saturation) >= 0;
}

bool ClColourDetails::operator==(const ClColourDetails& o) const
{
    // Every field takes part, as this decides which remembered outcome is reused.
    return std::equal(inverse, inverse + 4, o.inverse) && std::equal(table, table + 4, o.table) &&
           sourceRange == o.sourceRange && destinationRange == o.destinationRange &&
           brightness == o.brightness && contrast == o.contrast && saturation == o.saturation;
}

namespace {

// Chroma rows r hold U = r and, in their first 256 samples, V = the
// column: every (U, V) pair; luma and the other samples mixed.
bool agrees(int format, const ClColourDetails& details, const ClProbeConvert& convert)
{
    constexpr int w = kClProbeWidth, h = kClProbeHeight;
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(AVPixelFormat(format));
    if (!d) return false;
    // Negating before and after the shift rounds up: 526 shifted by 2 gives 132, not 131.
    const int cw = -((-w) >> d->log2_chroma_w), ch = -((-h) >> d->log2_chroma_h);
    SwsContext* probe = sws_getContext(w, h, AVPixelFormat(format), w, h, AV_PIX_FMT_ABGR,
                                       SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!probe) return false;
    bool same = details.apply(probe);
    std::vector<uint8_t> luma(std::size_t(w) * h), u(std::size_t(cw) * ch), v(u.size());
    // A fixed seed makes the luma the same for every check.
    uint32_t seed = 12345;
    for (auto& y : luma) {
        seed = seed * 1103515245u + 12345u;
        y = uint8_t(seed >> 23);
    }
    for (int r = 0; r < ch; ++r)
        for (int c = 0; c < cw; ++c) {
            // With chroma halved both ways there are 256 rows of 263 samples, enough for all 65536
            // pairs.
            u[std::size_t(r) * cw + c] = uint8_t(r);
            v[std::size_t(r) * cw + c] = uint8_t(c < 256 ? c : c * 37 + r);
        }
    // Each plane starts at its last row and steps backwards, so the converter is tried with
    // negative steps.
    const uint8_t* planes[3] = {luma.data() + std::size_t(w) * (h - 1),
                                u.data() + std::size_t(cw) * (ch - 1),
                                v.data() + std::size_t(cw) * (ch - 1)};
    int steps[3] = {-w, -cw, -cw};
    std::vector<uint8_t> theirs(std::size_t(w) * h * 4), ours(theirs.size());
    // Refused details leave the answer false without running the converter.
    if (same) {
        uint8_t* out[4] = {theirs.data()};
        int strides[4] = {w * 4};
        const uint8_t* in[4] = {planes[0], planes[1], planes[2]};
        int inSteps[4] = {steps[0], steps[1], steps[2]};
        sws_scale(probe, in, inSteps, 0, h, out, strides);
        convert(planes, steps, ours.data(), w * 4);
        same = ours == theirs;
    }
    sws_freeContext(probe);
    return same;
}

struct Outcome {
    int format;
    ClColourDetails details;
    bool same;
};

}  // namespace

bool clAgreesOnProbe(int format, const ClColourDetails& details, const ClProbeConvert& convert)
{
    static std::mutex lock;
    static std::vector<Outcome> outcomes;
    // Held through the probe as well, so two threads do not repeat it; convert must therefore not
    // call this function itself.
    std::lock_guard<std::mutex> hold(lock);
    for (const Outcome& o : outcomes)
        if (o.format == format && o.details == details) return o.same;
    outcomes.push_back({format, details, agrees(format, details, convert)});
    return outcomes.back().same;
}
