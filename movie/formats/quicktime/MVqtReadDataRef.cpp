// Data information: the one data reference of a track, as an alias entry
// (the maker's direct path, the movie file itself, or a Macintosh alias
// record whose full path is kept) or a URL entry that names the movie file.
#include <algorithm>

#include "movie/formats/quicktime/MVqtAtoms.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVstorage.h"

namespace {

constexpr uint32_t kSelfReference = 1;
constexpr uint32_t kDirectPath = 2;

void skip(MVqtReadContext& in, MVqtAtomCursor* a, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) __mvQT_GetByte(in, a, "skipped");
}

// A length byte and a field of `room` characters, of which `length` count.
std::string fixedText(MVqtReadContext& in, MVqtAtomCursor* a, int room)
{
    uint8_t length = __mvQT_GetByte(in, a, "length");
    std::string text(size_t(room), '\0');
    __mvQT_GetBytes(in, a, &text[0], room);
    text.resize(std::min<size_t>(length, size_t(room)));
    return text;
}

// A Macintosh alias record: only its full path is kept.
std::string readAliasRecord(MVqtReadContext& in, MVqtAtomCursor* a)
{
    __mvQT_GetLong(in, a, "user type");
    __mvQT_GetShort(in, a, "record length");
    __mvQT_GetLong(in, a, "version and kind");
    fixedText(in, a, 27);  // volume name
    __mvQT_GetLong(in, a, "volume creation date");
    __mvQT_GetShort(in, a, "volume signature");
    __mvQT_GetShort(in, a, "volume type");
    __mvQT_GetLong(in, a, "parent directory id");
    fixedText(in, a, 63);  // file name
    __mvQT_GetLong(in, a, "file number");
    __mvQT_GetLong(in, a, "file creation date");
    __mvQT_GetOSType(in, a, "file type");
    __mvQT_GetOSType(in, a, "file creator");
    skip(in, a, 23);  // levels, volume attributes, file system, reserved, first entry
    __mvQT_GetPString(in, a);  // folder name
    __mvQT_GetByte(in, a, "pad");
    __mvQT_GetShort(in, a, "depth");
    __mvQT_GetShort(in, a, "entry type");
    __mvQT_GetLong(in, a, "common parent id");
    __mvQT_GetShort(in, a, "entry type");
    __mvQT_GetByte(in, a, "entry length");
    std::string path = __mvQT_GetPString(in, a);
    __mvQT_ColonsToSlashes(&path);
    return path;
}

void readEntry(MVqtReadContext& in, MVqtAtomCursor* entry, uint32_t type, MVqtTrackInfo* t)
{
    if (type == MV_FOURCC('u', 'r', 'l', ' ')) {
        // Only the self-reference: a URL naming another place is not read.
        if (!(__mvQT_GetLong(in, entry, "version and flags") & kSelfReference))
            __mvQT_Fail(MV_BAD_FILE_FORMAT);
        t->_dataRefKind = MVqtDataRefKind::MovieFile;
    } else if (type == MV_FOURCC('a', 'l', 'i', 's')) {
        __mvQT_GetByte(in, entry, "version");
        uint32_t flags = __mvQT_GetInt24(in, entry, "flags");
        if (flags & kDirectPath) {
            t->_dataRefKind = MVqtDataRefKind::DirectPath;
            t->_dataRefPath = __mvQT_GetPString(in, entry);
        } else if (flags & kSelfReference) {
            t->_dataRefKind = MVqtDataRefKind::MovieFile;
        } else {
            t->_dataRefKind = MVqtDataRefKind::AliasPath;
            t->_dataRefPath = readAliasRecord(in, entry);
        }
    } else {
        __mvQT_Fail(MV_BAD_FILE_FORMAT);
    }
    __mvQT_FlushAtom(in, entry);
}

}  // namespace

void ReadDinfAtom(MVqtReadContext& in, MVqtAtomCursor* a, MVqtTrackInfo* t)
{
    MVqtAtomCursor dref;
    if (__mvQT_BeginReadAtom(in, &dref, a) != MV_FOURCC('d', 'r', 'e', 'f'))
        __mvQT_Fail(MV_QT_UNSUPPORTED, "Data information other than 'dref'");
    __mvQT_GetByte(in, &dref, "version");
    __mvQT_GetInt24(in, &dref, "flags");
    if (__mvQT_GetLong(in, &dref, "entry count") != 1)
        __mvQT_Fail(MV_QT_UNSUPPORTED, "More than one data reference in a track");
    MVqtAtomCursor entry;
    uint32_t type = __mvQT_BeginReadAtom(in, &entry, &dref);
    readEntry(in, &entry, type, t);
    __mvQT_EndReadAtom(&entry);
    __mvQT_EndReadAtom(&dref);
}
