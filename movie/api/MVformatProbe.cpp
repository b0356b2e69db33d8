// Identifying a movie format by the first bytes of its storage. Every probe
// reads from offset 0 and counts a failed seek or short read as "no".
#include <cstdio>

#include "movie/api/MVtypes.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVformats.h"
#include "movie/internal/MVomfi.h"
#include "movie/internal/MVstorage.h"
#include "platform/base/ByteOrder.h"

using byteorder::readBE16;
using byteorder::readBE32;

namespace {

// Tells which format a storage holds by comparing its leading bytes, read big-endian, with known
// signatures. __mvIdentifyFormat runs the probes in table order and the first yes decides. The
// probes that read bytes here seek to the start themselves, so one that gave up midway does not
// disturb the next, and they rewind before saying yes so that the reader starts at offset 0.
constexpr uint32_t movieMagic = MV_FOURCC('M', 'O', 'V', 'I');
constexpr uint32_t movieMagicOld = 0x00010400;
constexpr uint32_t mpegPackStart = 0x000001BA;
constexpr uint32_t mpegSequenceHeader = 0x000001B3;
// Bounds the walk over leading atoms. After 16 have been stepped over, the type of the 17th is
// still tested, but it is not skipped.
constexpr int maxLeadingAtoms = 16;

bool readStart(MVstorage* storage, unsigned char* bytes, int count)
{
    return __mvS_Seek(storage, 0, SEEK_SET, nullptr) == 0 &&
           __mvS_Read(storage, bytes, count) == 0;
}

// Leaves the storage at offset 0 for the reader; the answer stands either way.
int rewound(MVstorage* storage, int answer)
{
    __mvS_Seek(storage, 0, SEEK_SET, nullptr);
    return answer;
}

bool hasMakerMagic(const unsigned char* bytes)
{
    uint32_t magic = readBE32(bytes);
    return magic == movieMagic || magic == movieMagicOld;
}

// The maker's versions 1 and 2 keep a 16-bit version after the magic.
int isMakerVersion16(MVstorage* storage, int16_t version)
{
    unsigned char bytes[6];
    if (!readStart(storage, bytes, 6)) return 0;
    if (!hasMakerMagic(bytes) || int16_t(readBE16(bytes + 4)) != version) return 0;
    return rewound(storage, 1);
}

}  // namespace

int __mvIsOMFIFile(MVstorage* storage)
{
    return __mvOMFI_isOMFIFile(storage);
}

int __mvIsQTFile(MVstorage* storage)
{
    // A moov found in the fork settles the answer before the data bytes are looked at.
    if (__mvS_Fork_Has_moov(storage)) return 1;
    // Eight bytes hold an atom's size and type; the last four are room for the brand of a
    // file-type atom.
    unsigned char bytes[12];
    if (!readStart(storage, bytes, 8)) return 0;
    int64_t end = 0;
    int64_t at = 0;
    for (int skipped = 0;; ++skipped) {
        // The first atom's size is not looked at: only its type counts.
        uint32_t type = readBE32(bytes + 4);
        if (type == MV_FOURCC('m', 'o', 'o', 'v') || type == MV_FOURCC('m', 'd', 'a', 't'))
            return rewound(storage, 1);
        // Files that open with a file-type atom of the QuickTime brand, or
        // with padding atoms: those are stepped over.
        bool fileType = skipped == 0 && type == MV_FOURCC('f', 't', 'y', 'p');
        bool padding = type == MV_FOURCC('w', 'i', 'd', 'e') ||
                       type == MV_FOURCC('f', 'r', 'e', 'e') || type == MV_FOURCC('s', 'k', 'i', 'p');
        if (skipped == maxLeadingAtoms || (!fileType && !padding)) return 0;
        uint32_t size = readBE32(bytes);
        // The storage's length is fetched once, and only when the first atom has to be skipped.
        if (skipped == 0 && __mvS_Seek(storage, 0, SEEK_END, &end) != 0) return 0;
        // A size must cover its own 8-byte header, which also turns away the special sizes 0 and
        // 1, and the atom must end within the storage. A 20-byte atom at the start of a 1000-byte
        // file passes, and the next header is read at 20.
        if (size < 8 || at + size > end) return 0;
        if (fileType && (size < 12 || __mvS_Seek(storage, at + 8, SEEK_SET, nullptr) != 0 ||
                         __mvS_Read(storage, bytes + 8, 4) != 0 ||
                         readBE32(bytes + 8) != MV_FOURCC('q', 't', ' ', ' ')))
            return 0;
        at += size;
        // The seek is absolute because measuring the length and reading the brand have moved the
        // position. If the skipped atom ended the file, the read fails and the answer is no.
        if (__mvS_Seek(storage, at, SEEK_SET, nullptr) != 0 || __mvS_Read(storage, bytes, 8) != 0)
            return 0;
    }
}

int __mvIsVrl1File(MVstorage* storage)
{
    return isMakerVersion16(storage, 1);
}

int __mvIsVrl2File(MVstorage* storage)
{
    return isMakerVersion16(storage, 2);
}

int __mvIsVrl3File(MVstorage* storage)
{
    unsigned char bytes[8];
    if (!readStart(storage, bytes, 8)) return 0;
    // Version 3 is a 32-bit number. Its upper half is 0, so the 16-bit probes for versions 1 and 2
    // do not match such a file.
    if (!hasMakerMagic(bytes) || readBE32(bytes + 4) != 3) return 0;
    return rewound(storage, 1);
}

int __mvIsMPEG1File(MVstorage* storage)
{
    unsigned char bytes[4];
    if (!readStart(storage, bytes, 4)) return rewound(storage, 0);
    uint32_t code = readBE32(bytes);
    return rewound(storage, code == mpegPackStart || code == mpegSequenceHeader);
}

int __mvIsAviFile(MVstorage* storage)
{
    unsigned char bytes[12];
    if (!readStart(storage, bytes, 12)) return 0;
    // Bytes 4 to 7, between the two tags, hold the RIFF size and are not checked.
    if (readBE32(bytes) != MV_FOURCC('R', 'I', 'F', 'F') ||
        readBE32(bytes + 8) != MV_FOURCC('A', 'V', 'I', ' '))
        return 0;
    return rewound(storage, 1);
}

int __mvIdentifyFormat(MVstorage* storage)
{
    static const struct {
        int (*probe)(MVstorage*);
        int format;
    } probes[] = {
        {__mvIsOMFIFile, MV_FORMAT_OMFI},   {__mvIsQTFile, MV_FORMAT_QT},
        {__mvIsVrl1File, MV_FORMAT_MAKER_1}, {__mvIsVrl2File, MV_FORMAT_MAKER_2},
        {__mvIsVrl3File, MV_FORMAT_MAKER_3}, {__mvIsMPEG1File, MV_FORMAT_MPEG1},
        {__mvIsAviFile, MV_FORMAT_AVI},
    };
    for (const auto& p : probes)
        if (p.probe(storage)) return p.format;
    // Replaces whatever number a failed seek or read may have left, so the caller sees 2003 for an
    // unidentified storage.
    __mvSetErrno(MV_BAD_FILE_FORMAT);
    return -1;
}
