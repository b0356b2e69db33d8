// Taking a written JPEG frame's headers apart. The reading header fixes
// everything but the quantization tables, so a frame is accepted only when
// its other headers are the ones it would be read back with.
#include <cstring>
#include <string>

#include "movie/formats/omfi/MVomfJpeg.h"
#include "movie/formats/omfi/MVomfToolkit.h"
#include "movie/internal/MVerrno.h"
#include "platform/base/ByteOrder.h"

namespace {

// Walks the marker segments of a written JPEG frame up to its scan data. __mvOMFI_ParseJPEGHeaders
// finds each segment and segment() sends it to a check that either refuses the frame or notes in
// Found what was seen. At the start of scan, scanHeader demands a frame header and two tables, and
// then checkTables keeps the tables for the file or compares them with those kept. As they are
// kept in the MVomfToolkit, the first accepted frame decides what later ones must match.
struct Found {
    // Not initialised: an entry holds data once tableCount has passed it, and scanHeader demands
    // both before checkTables reads them.
    unsigned char tables[2][64];
    int tableCount = 0;
    bool frame = false;
};

int unsupported(const std::string& what)
{
    return __mvOMFI_SetError(MV_OMFI_UNSUPPORTED, ("JPEG frame: " + what + "\n").c_str());
}

bool standalone(unsigned char marker)
{
    return marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7);
}

// One or two 8-bit tables, luminance then chrominance.
int quantization(const unsigned char* p, int length, Found& f)
{
    for (int at = 0; at < length;) {
        // Each table is 65 bytes: one for precision (upper four bits, 0 for 8-bit) and number,
        // then 64 values. A 130-byte body therefore holds both.
        if (at + 65 > length || (p[at] >> 4) != 0)
            return unsupported("quantization tables other than 8-bit");
        // tableCount runs on across segments, so table 1 may come in a segment of its own, while a
        // repeated table 0 or a third table is refused.
        if (f.tableCount == 2 || (p[at] & 15) != f.tableCount)
            return unsupported("quantization tables other than 0 and then 1");
        std::memcpy(f.tables[f.tableCount++], p + at + 1, 64);
        at += 65;
    }
    return 0;
}

int huffman(const unsigned char* p, int length)
{
    for (int at = 0; at < length;) {
        int tableClass = p[at] >> 4, id = p[at] & 15;
        if (at + 17 > length || tableClass > 1 || id > 1)
            return unsupported("Huffman tables other than the standard ones");
        int values = 0;
        const unsigned char* standard = __mvOMFI_StandardHuffman(tableClass, id, &values);
        // The length is tested before the bytes are compared. A table with 12 values takes 1 + 16
        // + 12 = 29 bytes.
        if (at + 17 + values > length || std::memcmp(p + at + 1, standard, size_t(16 + values)) != 0)
            return unsupported("Huffman tables other than the standard ones");
        at += 17 + values;
    }
    return 0;
}

int frameHeader(const unsigned char* p, int length, Found& f)
{
    static const unsigned char components[10] = {0x03, 0x01, 0x21, 0x00, 0x02,
                                                 0x11, 0x01, 0x03, 0x11, 0x01};
    if (f.frame) return unsupported("more than one frame header");
    // The 15 bytes are 6 fixed ones and 3 for each of three components; bytes 1 to 4, height and
    // width, are not compared.
    if (length != 15 || p[0] != 8 || std::memcmp(p + 5, components, 10) != 0)
        return unsupported("not 8-bit with three components sampled 2x1, 1x1, 1x1");
    f.frame = true;
    return 0;
}

// Stores the first frame's tables in the file, or compares with them.
int checkTables(MVomfToolkit* t, const Found& f, int* ok)
{
    if (!t->tablesKept) {
        std::memcpy(t->luminance, f.tables[0], 64);
        std::memcpy(t->chrominance, f.tables[1], 64);
        int id = __mvOMFI_QTablesToResolutionId(t->desc.width, t->desc.height, t->luminance,
                                                t->chrominance);
        // Zero means the tables were not recognised; no id is written to the file then.
        if (id != 0) {
            OMFvideoInfo info{};
            t->api.omfGetVideoInfoStruct(t->file, t->videoMedia, &info);
            if (__mvOMFI_Check(t) != 0) return -1;
            t->api.OMPutTIFDJPEGTableID(t->file, info.tableIdHandle, id);
            if (__mvOMFI_Check(t) != 0) return -1;
        }
        t->desc.resolutionId = id;
        t->api.omfmSetJPEGComprTables(t->file, t->luminance, t->chrominance);
        if (__mvOMFI_Check(t) != 0) return -1;
        // Set last, so after a toolkit error the next frame tries to store its tables again.
        t->tablesKept = true;
        return 0;
    }
    if (std::memcmp(t->luminance, f.tables[0], 64) != 0 ||
        std::memcmp(t->chrominance, f.tables[1], 64) != 0) {
        *ok = 0;
        return __mvOMFI_SetError(
            MV_OMFI_QTABLES,
            "Different Q tables detected between frames. Not supported in OMFI files.\n");
    }
    return 0;
}

int segment(unsigned char marker, const unsigned char* p, int length, Found& f)
{
    if (marker == 0xDB) return quantization(p, length, f);
    if (marker == 0xC4) return huffman(p, length);
    if (marker == 0xC0) return frameHeader(p, length, f);
    if (marker == 0xDD && length == 2 && byteorder::readBE16(p) != 0)
        return unsupported("a restart interval");
    // C4, C8 and CC lie among the frame header codes but are not frame headers. Segments such as
    // application data and comments fall through and are accepted.
    if (marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
        return unsupported("not baseline");
    return 0;
}

int scanHeader(const unsigned char* p, int length, const Found& f)
{
    static const unsigned char scan[10] = {0x03, 0x01, 0x00, 0x02, 0x11,
                                           0x03, 0x11, 0x00, 0x3F, 0x00};
    if (!f.frame) return unsupported("no baseline frame header");
    if (f.tableCount != 2) return unsupported("not two quantization tables");
    if (length != 10 || std::memcmp(p, scan, 10) != 0)
        return unsupported("a scan other than one of all three components");
    return 0;
}

}  // namespace

const unsigned char* __mvOMFI_ParseJPEGHeaders(MVomfToolkit* t, const unsigned char* data,
                                               int size, int* ok)
{
    Found f;
    int at = 0;
    while (at + 1 < size) {
        if (data[at] != 0xFF) {
            ++at;
            continue;
        }
        unsigned char marker = data[at + 1];
        if (marker < 0xC0 || marker == 0xFF || standalone(marker)) {
            // FF FF moves on one byte only, as the second FF may begin a marker; the other codes
            // here are stepped over whole, having no length to read.
            at += marker == 0xFF ? 1 : 2;
            continue;
        }
        if (marker == 0xD9 || at + 4 > size) break;
        // The length counts its own two bytes: a table segment of length 132 has a 130-byte body,
        // and the walk goes on at + 134.
        int length = byteorder::readBE16(data + at + 2);
        if (length < 2 || at + 2 + length > size) break;
        const unsigned char* body = data + at + 4;
        if (marker == 0xDA) {
            if (scanHeader(body, length - 2, f) != 0 || checkTables(t, f, ok) != 0) return nullptr;
            return data + at + 2 + length;
        }
        if (segment(marker, body, length - 2, f) != 0) return nullptr;
        at += 2 + length;
    }
    __mvOMFI_SetError(MV_OMFI_ERROR, "Error in JPEG headers\n");
    return nullptr;
}
