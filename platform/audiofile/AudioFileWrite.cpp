// The write half of the audio file interface: set-ups, new files and
// frames converted from the virtual format to the file's 8- or 16-bit PCM.
#include "platform/audiofile/AudioFile.h"

#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/audiofile/AudioFileHandle.h"

// Plain settings until afOpenFile checks them and copies them into the handle. There sampleFormat
// and width serve twice: they help choose 8- or 16-bit storage and become the first virtual
// format.
struct AFfilesetupImpl {
    int format = AF_FILE_AIFFC;
    double rate = 44100.0;
    int channels = 2;
    int sampleFormat = AF_SAMPFMT_TWOSCOMP;
    int width = 16;
};

namespace {

// libsndfile's major type and encoding for one of our file formats; 0 for
// a format not written here.
int sndfileFormat(const AFfilesetupImpl& s)
{
    bool eight = s.width <= 8 && s.sampleFormat != AF_SAMPFMT_FLOAT &&
                 s.sampleFormat != AF_SAMPFMT_DOUBLE;
    switch (s.format) {
    case AF_FILE_AIFF: return SF_FORMAT_AIFF | (eight ? SF_FORMAT_PCM_S8 : SF_FORMAT_PCM_16);
    // libsndfile writes the 'AIFC' form only for little-endian ('sowt') or
    // float samples; 16-bit 'sowt' keeps the data PCM.
    case AF_FILE_AIFFC: return SF_FORMAT_AIFF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE;
    case AF_FILE_NEXTSND: return SF_FORMAT_AU | (eight ? SF_FORMAT_PCM_S8 : SF_FORMAT_PCM_16);
    // WAV keeps 8-bit samples unsigned, where the other types here store them signed.
    case AF_FILE_WAVE: return SF_FORMAT_WAV | (eight ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16);
    case AF_FILE_SD2: return SF_FORMAT_SD2 | (eight ? SF_FORMAT_PCM_S8 : SF_FORMAT_PCM_16);
    default: return 0;
    }
}

bool validSampleFormat(int format, int width)
{
    switch (format) {
    case AF_SAMPFMT_TWOSCOMP:
    // A width of 0 would give sampleAt a shift by -1; the upper bound keeps an integer sample
    // within four bytes.
    case AF_SAMPFMT_UNSIGNED: return width >= 1 && width <= 32;
    case AF_SAMPFMT_FLOAT: return width == 32;
    case AF_SAMPFMT_DOUBLE: return width == 64;
    default: return false;
    }
}

// One virtual sample at p as a value of -1.0 to 1.0.
double sampleAt(const unsigned char* p, const AFfilehandleImpl& f)
{
    // Widths round up to whole bytes, so 12 bits take 2 and 20 bits take 3; afWriteFrames steps
    // through the buffer by the same rule, and the two must agree.
    int bytes = (f.virtualWidth + 7) / 8;
    uint64_t raw = 0;
    for (int i = 0; i < bytes; ++i) {
        // Takes the most significant byte first in either order: little-endian bytes 34 12 are
        // visited as index 1, then 0, giving 0x1234.
        int at = f.virtualBigEndian ? i : bytes - 1 - i;
        raw = (raw << 8) | p[at];
    }
    if (f.virtualFormat == AF_SAMPFMT_FLOAT) {
        uint32_t bits = static_cast<uint32_t>(raw);
        float v;
        // raw now holds the value as a host integer, so copying its bits gives the float even when
        // the virtual order is not the machine's own.
        std::memcpy(&v, &bits, sizeof v);
        return std::isnan(v) ? 0.0 : v;
    }
    if (f.virtualFormat == AF_SAMPFMT_DOUBLE) {
        double v;
        std::memcpy(&v, &raw, sizeof v);
        return std::isnan(v) ? 0.0 : v;
    }
    // Integer samples sit in the low `width` bits of their bytes.
    int width = f.virtualWidth;
    uint64_t mask = width == 64 ? ~0ull : ((1ull << width) - 1);
    raw &= mask;
    // Half the range scales both integer kinds: for 8 bits full is 128, so unsigned 0, 128 and 255
    // become -1.0, 0.0 and 0.9921875.
    double full = std::ldexp(1.0, width - 1);
    if (f.virtualFormat == AF_SAMPFMT_UNSIGNED) return (static_cast<double>(raw) - full) / full;
    int64_t value = static_cast<int64_t>(raw);
    // Sign extension: 16-bit 0xFFFF has its top bit set, so 65535 - 65536 gives -1.
    if (raw & (1ull << (width - 1))) value -= static_cast<int64_t>(1ull << width);
    return static_cast<double>(value) / full;
}

short toShort(double v)
{
    // Rounds to nearest, then clamps: 0.5 gives 16384, while 1.0 gives 32768 and is held at 32767.
    // Signed 16-bit input comes back unchanged.
    double s = std::lrint(v * 32768.0);
    return static_cast<short>(s < -32768.0 ? -32768.0 : (s > 32767.0 ? 32767.0 : s));
}

}  // namespace

AFfilesetup afNewFileSetup() { return new AFfilesetupImpl; }

void afFreeFileSetup(AFfilesetup setup) { delete setup; }

void afInitFileFormat(AFfilesetup setup, int format)
{
    if (setup) setup->format = format;
}

void afInitRate(AFfilesetup setup, int track, double rate)
{
    if (setup && track == AF_DEFAULT_TRACK) setup->rate = rate;
}

void afInitChannels(AFfilesetup setup, int track, int channels)
{
    if (setup && track == AF_DEFAULT_TRACK) setup->channels = channels;
}

void afInitSampleFormat(AFfilesetup setup, int track, int format, int width)
{
    if (setup && track == AF_DEFAULT_TRACK) {
        setup->sampleFormat = format;
        setup->width = width;
    }
}

AFfilehandle afOpenFile(const char* name, const char* mode, AFfilesetup setup)
{
    if (!name || !mode || std::strcmp(mode, "w") != 0 || !setup) return nullptr;
    int format = sndfileFormat(*setup);
    // The rate test is a negated >= so that NaN is refused too; the upper limit keeps the rounded
    // rate within an int.
    if (!format || setup->channels < 1 || !(setup->rate >= 1.0) || setup->rate > 1e7 ||
        !validSampleFormat(setup->sampleFormat, setup->width))
        return nullptr;
    auto* h = new AFfilehandleImpl;
    h->writing = true;
    h->info.samplerate = static_cast<int>(std::lrint(setup->rate));
    h->info.channels = setup->channels;
    h->info.format = format;
    h->virtualFormat = setup->sampleFormat;
    h->virtualWidth = setup->width;
    h->virtualChannels = setup->channels;
    h->virtualBigEndian = __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__;
    // SD2 needs the name: its resource fork goes to a side file.
    h->file = sf_open(name, SFM_WRITE, &h->info);
    if (!h->file) {
        delete h;
        return nullptr;
    }
    return h;
}

int afSetVirtualWriteFormat(AFfilehandleImpl* file, int format, int width)
{
    // Checked before either field is stored, so a refused format leaves the previous one in force.
    if (!validSampleFormat(format, width)) return -1;
    file->virtualFormat = format;
    file->virtualWidth = width;
    return 0;
}

int afSetVirtualByteOrder(AFfilehandle file, int track, int order)
{
    if (!file || track != AF_DEFAULT_TRACK) return -1;
    if (order != AF_BYTEORDER_BIGENDIAN && order != AF_BYTEORDER_LITTLEENDIAN) return -1;
    file->virtualBigEndian = order == AF_BYTEORDER_BIGENDIAN;
    return 0;
}

int afSetVirtualChannels(AFfilehandle file, int track, int channels)
{
    // At least one channel is needed because afWriteFrames falls back on channel index channels -
    // 1.
    if (!file || track != AF_DEFAULT_TRACK || channels < 1) return -1;
    file->virtualChannels = channels;
    return 0;
}

int afWriteFrames(AFfilehandle file, int track, const void* buffer, int count)
{
    if (!file || !file->writing || track != AF_DEFAULT_TRACK || count < 0 ||
        (count > 0 && !buffer))
        return -1;
    const auto* in = static_cast<const unsigned char*>(buffer);
    const int bytes = (file->virtualWidth + 7) / 8;
    const int vch = file->virtualChannels;
    const int fch = file->info.channels;
    const int chunkFrames = 4096;
    std::vector<short> chunk(static_cast<size_t>(chunkFrames) * fch);
    int done = 0;
    while (done < count) {
        int n = count - done < chunkFrames ? count - done : chunkFrames;
        for (int i = 0; i < n; ++i) {
            // Casting to size_t first keeps the offset out of int arithmetic. With two virtual
            // channels of 16 bits, frame 4097 starts at byte 16388.
            const unsigned char* frame = in + (static_cast<size_t>(done) + i) * vch * bytes;
            for (int c = 0; c < fch; ++c) {
                // A mono buffer written to a stereo file uses sample 0 for both sides; stereo into
                // mono keeps only the first channel.
                int from = c < vch ? c : vch - 1;
                chunk[static_cast<size_t>(i) * fch + c] = toShort(sampleAt(frame + from * bytes, *file));
            }
        }
        sf_count_t written = sf_writef_short(file->file, chunk.data(), n);
        // Frames from earlier chunks still count: 4096 written and then a short write of 100
        // returns 4196.
        if (written != n) return done > 0 ? done + static_cast<int>(written < 0 ? 0 : written) : -1;
        done += n;
    }
    return done;
}
