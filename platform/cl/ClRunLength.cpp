// Run-length coding of units.
#include "platform/cl/ClRunLength.h"

#include <cstring>

#include "platform/cl/ClScheme.h"

namespace {

// Codes frames losslessly as packets of literal or repeated units. To compress, gather flattens
// each image into _units and encode appends its packets to _output, which is copied to the caller
// once at the end; to decompress, decode fills _units from the input and scatter lays them out as
// rows. Images follow one another with no marker between them, so the decoder finds the next one
// by how many bytes the last one used.
constexpr long longestLiteral = 128;
// The control byte is the run plus 126, so runs of 2 to 129 take the values 128 to 255.
constexpr long longestRepeat = 129;

}  // namespace

ClRunLength::ClRunLength(const ClScheme& scheme, Role role, int unitBytes)
    : ClCodec(scheme, role), _unit(unitBytes)
{
}

int ClRunLength::bufferBound(const ClGeometry& g)
{
    // Literal packets only, at worst: one control byte per 128 units; two
    // images for an interlaced frame.
    long long units = (long long)g.width * g.height * (_unit == 1 ? g.pixelBytes() : 1);
    long long bound = 2 * (units * _unit + (units + longestLiteral - 1) / longestLiteral) + 16;
    // Saturates, as the result has to fit an int.
    return bound > 0x7fffffff ? 0x7fffffff : int(bound);
}

int ClRunLength::checkGeometry(ClGeometry& g)
{
    if (geometry(g) != 0) return -1;
    // Three-byte units are bytes 1 to 3 of a four-byte pixel, which a grey pixel does not have.
    if (_unit == 3 && g.format != CL_FORMAT_XBGR)
        return fail(CL_ERROR_UNSUPPORTED, "Scheme %s codes 32-bit pixels only", scheme().name);
    return 0;
}

void ClRunLength::gather(const unsigned char* image, const ClGeometry& g)
{
    _units.resize(std::size_t(g.width) * g.height * (_unit == 1 ? g.pixelBytes() : 3));
    unsigned char* out = _units.data();
    const unsigned char* row = g.topRow(image);
    for (int y = 0; y < g.height; ++y, row += g.stride()) {
        if (_unit == 1) {
            std::memcpy(out, row, std::size_t(g.rowBytes()));
            out += g.rowBytes();
            continue;
        }
        for (int x = 0; x < g.width; ++x, out += 3) std::memcpy(out, row + 4 * x + 1, 3);
    }
}

void ClRunLength::scatter(const unsigned char* units, const ClGeometry& g, unsigned char* image)
{
    unsigned char* row = g.topRow(image);
    for (int y = 0; y < g.height; ++y, row += g.stride()) {
        if (_unit == 1) {
            std::memcpy(row, units, std::size_t(g.rowBytes()));
            units += g.rowBytes();
            continue;
        }
        for (int x = 0; x < g.width; ++x, units += 3) {
            row[4 * x] = 0;
            std::memcpy(row + 4 * x + 1, units, 3);
        }
    }
}

void ClRunLength::encode()
{
    const unsigned char* u = _units.data();
    long n = long(_units.size()) / _unit;
    auto same = [&](long a, long b) {
        return std::memcmp(u + a * _unit, u + b * _unit, _unit) == 0;
    };
    // Units A A A B C C become 129 A, 0 B, 128 C: three repeats, one literal, two repeats.
    for (long i = 0; i < n;) {
        long run = 1;
        while (i + run < n && run < longestRepeat && same(i + run, i)) ++run;
        if (run >= 2) {
            _output.push_back(static_cast<unsigned char>(run + 126));
            _output.insert(_output.end(), u + i * _unit, u + (i + 1) * _unit);
            i += run;
            continue;
        }
        // No run starts here, so unit i differs from the next or is the last. The loop below
        // therefore takes at least one unit, and the control byte cannot go below 0. It stops
        // short of the next equal pair, leaving that to a repeat packet.
        long start = i;
        while (i < n && i - start < longestLiteral && !(i + 1 < n && same(i, i + 1))) ++i;
        _output.push_back(static_cast<unsigned char>(i - start - 1));
        _output.insert(_output.end(), u + start * _unit, u + i * _unit);
    }
}

long ClRunLength::decode(const unsigned char* in, long size, long count)
{
    _units.resize(std::size_t(count) * _unit);
    unsigned char* out = _units.data();
    long used = 0;
    for (long done = 0; done < count;) {
        if (used >= size) return -1;
        int control = in[used++];
        long units = control < 128 ? control + 1 : control - 126;
        long bytes = control < 128 ? units * _unit : _unit;
        // Checked before copying, so that neither _units nor the input is overrun: control 200
        // with 3-byte units asks for 74 places and 3 input bytes.
        if (done + units > count || used + bytes > size) return -1;
        if (control < 128) {
            std::memcpy(out + done * _unit, in + used, std::size_t(bytes));
        } else {
            for (long k = 0; k < units; ++k)
                std::memcpy(out + (done + k) * _unit, in + used, std::size_t(_unit));
        }
        used += bytes;
        done += units;
    }
    return used;
}

int ClRunLength::compress(int frames, const void* source, int* size, void* destination)
{
    ClGeometry g;
    if (checkFrames(frames, true) != 0 || checkGeometry(g) != 0) return -1;
    _output.clear();
    const unsigned char* image = static_cast<const unsigned char*>(source);
    for (int i = 0; i < frames; ++i, image += g.imageBytes()) {
        gather(image, g);
        encode();
    }
    if (checkCapacity((long long)_output.size(), g) != 0) return -1;
    std::memcpy(destination, _output.data(), _output.size());
    *size = int(_output.size());
    return 0;
}

int ClRunLength::decompress(int frames, int size, const void* source, void* destination)
{
    ClGeometry g;
    if (checkFrames(frames, true) != 0 || checkGeometry(g) != 0) return -1;
    const unsigned char* in = static_cast<const unsigned char*>(source);
    unsigned char* image = static_cast<unsigned char*>(destination);
    // Has to equal the number of units gather makes for this geometry: a 4x2 picture of X, B, G, R
    // pixels has 32 one-byte units or 8 three-byte ones.
    long count = long(g.width) * g.height * (_unit == 1 ? g.pixelBytes() : 1);
    long left = size;
    for (int i = 0; i < frames; ++i, image += g.imageBytes()) {
        long used = decode(in, left, count);
        if (used < 0)
            return fail(CL_ERROR_BAD_DATA, "%s data of image %d is cut short or overruns it",
                        scheme().name, i + 1);
        // Each image is written out as soon as it is decoded, so those before a failing one stay
        // in the destination.
        scatter(_units.data(), g, image);
        in += used;
        left -= used;
    }
    return 0;
}
