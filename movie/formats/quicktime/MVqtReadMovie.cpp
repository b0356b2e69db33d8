// The movie atom down to the media information: top level, 'moov', 'trak',
// 'mdia', 'minf' and their small leaf atoms.
#include "movie/formats/quicktime/MVqtAtoms.h"
#include "movie/internal/MVerrno.h"
#include "movie/internal/MVstorage.h"

namespace {

// Walks the nested atoms of a movie and copies their fields into MVqtMovieInfo and its tracks.
// __mvQT_ReadTopLevel finds 'moov', and each container reader below it loops while its atom has
// more, opens a child with a cursor of its own, hands it to the reader for its type and closes it.
// Each child must be used up or flushed before it is closed. Fields have no tags, so the order of
// the calls is the file layout and cannot be changed. Failures throw, and the unique_ptr results
// free what was built so far.
constexpr uint32_t kMoov = MV_FOURCC('m', 'o', 'o', 'v');

// Values are kept as stored, fixed-point rate and volume included; conversion happens when the
// movie is made. Reserved fields are read too, since skipping one would shift all that follow.
void ReadMovieHeaderAtom(MVqtReadContext& in, MVqtAtomCursor* a, MVqtMovieInfo* m)
{
    m->_versionFlags = __mvQT_GetLong(in, a, "version and flags");
    m->_creationTime = __mvQT_GetLong(in, a, "creation time");
    m->_modificationTime = __mvQT_GetLong(in, a, "modification time");
    m->_timeScale = __mvQT_GetLong(in, a, "time scale");
    m->_duration = __mvQT_GetLong(in, a, "duration");
    m->_preferredRate = __mvQT_GetLong(in, a, "preferred rate");
    m->_preferredVolume = __mvQT_GetShort(in, a, "preferred volume");
    m->_reserved16 = uint16_t(__mvQT_GetShort(in, a, "reserved"));
    m->_reserved32[0] = __mvQT_GetLong(in, a, "reserved");
    m->_reserved32[1] = __mvQT_GetLong(in, a, "reserved");
    __mvQT_GetMatrix(in, a, &m->_matrix);
    m->_previewTime = __mvQT_GetLong(in, a, "preview time");
    m->_previewDuration = __mvQT_GetLong(in, a, "preview duration");
    m->_posterTime = __mvQT_GetLong(in, a, "poster time");
    m->_selectionTime = __mvQT_GetLong(in, a, "selection time");
    m->_selectionDuration = __mvQT_GetLong(in, a, "selection duration");
    m->_currentTime = __mvQT_GetLong(in, a, "current time");
    m->_nextTrackId = __mvQT_GetLong(in, a, "next track id");
}

// Width and height stay in 16.16 fixed point, so 320 pixels is held as 0x01400000. The duration
// counts in the movie's time scale, unlike the media duration in 'mdhd'.
void ReadTkhdAtom(MVqtReadContext& in, MVqtAtomCursor* a, MVqtTrackInfo* t)
{
    t->_versionFlags = __mvQT_GetLong(in, a, "version and flags");
    t->_creationTime = __mvQT_GetLong(in, a, "creation time");
    t->_modificationTime = __mvQT_GetLong(in, a, "modification time");
    t->_trackId = __mvQT_GetLong(in, a, "track id");
    t->_reserved1 = __mvQT_GetLong(in, a, "reserved");
    t->_duration = __mvQT_GetLong(in, a, "duration");
    t->_reserved2 = __mvQT_GetLong(in, a, "reserved");
    t->_reserved3 = __mvQT_GetLong(in, a, "reserved");
    t->_layer = __mvQT_GetShort(in, a, "layer");
    t->_alternateGroup = uint16_t(__mvQT_GetShort(in, a, "alternate group"));
    t->_volume = __mvQT_GetShort(in, a, "volume");
    t->_reserved4 = uint16_t(__mvQT_GetShort(in, a, "reserved"));
    __mvQT_GetMatrix(in, a, &t->_matrix);
    t->_width = __mvQT_GetLong(in, a, "width");
    t->_height = __mvQT_GetLong(in, a, "height");
}

// The only child of 'clip' is a region; its box is kept.
void ReadClipAtom(MVqtReadContext& in, MVqtAtomCursor* a, MVqtRegion* region)
{
    MVqtAtomCursor child;
    // The child's type is not looked at; whatever comes first is read as a region.
    __mvQT_BeginReadAtom(in, &child, a);
    region->_size = __mvQT_GetShort(in, &child, "region size");
    region->_top = __mvQT_GetShort(in, &child, "top");
    region->_left = __mvQT_GetShort(in, &child, "left");
    region->_bottom = __mvQT_GetShort(in, &child, "bottom");
    region->_right = __mvQT_GetShort(in, &child, "right");
    // A plain rectangle is used up here, its size being 2 + 4 * 2 = 10 bytes. A region of another
    // shape has outline data after the box, which is dropped.
    __mvQT_FlushAtom(in, &child);
    __mvQT_EndReadAtom(&child);
}

void ReadMattAtom(MVqtReadContext& in, MVqtAtomCursor* a, MVqtTrackInfo* t)
{
    MVqtAtomCursor child;
    __mvQT_BeginReadAtom(in, &child, a);
    t->_matteFlags = __mvQT_GetLong(in, &child, "version and flags");
    MVqtAtomCursor desc;
    // The matte's image description is itself shaped like an atom, with the compression code where
    // the type would be, so the code comes from opening it.
    uint32_t format = __mvQT_BeginReadAtom(in, &desc, &child);
    ReadVideoDescAtom(in, &desc, format, &t->_matte);
    __mvQT_EndReadAtom(&desc);
    __mvQT_FlushAtom(in, &child);
    __mvQT_EndReadAtom(&child);
}

void ReadEdtsAtom(MVqtReadContext& in, MVqtAtomCursor* a, MVqtTrackInfo* t)
{
    // An empty 'edts' is accepted and leaves the track without edits.
    if (!__mvQT_AtomHasMore(a)) return;
    MVqtAtomCursor list;
    __mvQT_BeginReadAtom(in, &list, a);
    t->_editFlags = __mvQT_GetLong(in, &list, "version and flags");
    uint32_t count = __mvQT_GetLong(in, &list, "entry count");
    // An edit takes three 4-byte fields. Checking the count against the bytes left, before the
    // resize, keeps a false count from claiming memory: 24 bytes left allow at most 2 edits.
    if (count > uint32_t(__mvQT_AtomLeft(&list)) / 12) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    t->_edits.resize(count);
    for (MVqtEdit& e : t->_edits) {
        e._trackDuration = __mvQT_GetLong(in, &list, "track duration");
        // Signed because a media time of -1 marks an empty edit, a gap in which nothing plays.
        e._mediaTime = int32_t(__mvQT_GetLong(in, &list, "media time"));
        e._mediaRate = __mvQT_GetLong(in, &list, "media rate");
    }
    __mvQT_EndReadAtom(&list);
}

void ReadMediaHeader(MVqtReadContext& in, MVqtAtomCursor* a, MVqtTrackInfo* t)
{
    t->_mediaVersionFlags = __mvQT_GetLong(in, a, "version and flags");
    t->_mediaCreationTime = __mvQT_GetLong(in, a, "creation time");
    t->_mediaModificationTime = __mvQT_GetLong(in, a, "modification time");
    // This scale, not the one in the movie header, is what the directory builders give the track's
    // directory.
    t->_mediaTimeScale = __mvQT_GetLong(in, a, "time scale");
    t->_mediaDuration = __mvQT_GetLong(in, a, "duration");
    t->_language = uint16_t(__mvQT_GetShort(in, a, "language"));
    t->_quality = uint16_t(__mvQT_GetShort(in, a, "quality"));
}

void ReadMinfAtom(MVqtReadContext& in, MVqtAtomCursor* a, MVqtTrackInfo* t)
{
    // The media header atom decides the kind of track: 'vmhd' makes it video and 'smhd' sound.
    // 'gmhd' sets no kind, and the movie builder adds only video and sound tracks, so such a track
    // is parsed and then passed over.
    while (__mvQT_AtomHasMore(a)) {
        MVqtAtomCursor c;
        switch (__mvQT_BeginReadAtom(in, &c, a)) {
        case MV_FOURCC('v', 'm', 'h', 'd'):
            t->_mediaKind = MVqtMediaKind::Video;
            t->_mediaInfoFlags = __mvQT_GetLong(in, &c, "version and flags");
            t->_graphicsMode = uint16_t(__mvQT_GetShort(in, &c, "graphics mode"));
            for (uint16_t& o : t->_opcolor) o = uint16_t(__mvQT_GetShort(in, &c, "opcolor"));
            break;
        case MV_FOURCC('s', 'm', 'h', 'd'):
            t->_mediaKind = MVqtMediaKind::Sound;
            t->_mediaInfoFlags = __mvQT_GetLong(in, &c, "version and flags");
            t->_balance = __mvQT_GetShort(in, &c, "balance");
            t->_soundReserved = uint16_t(__mvQT_GetShort(in, &c, "reserved"));
            break;
        case MV_FOURCC('g', 'm', 'h', 'd'): __mvQT_FlushAtom(in, &c); break;
        // A second handler, for the data; the one directly in 'mdia' describes the media and is
        // kept apart from it.
        case MV_FOURCC('h', 'd', 'l', 'r'): ReadHdlrAtom(in, &c, &t->_mediaInfoHandler); break;
        case MV_FOURCC('d', 'i', 'n', 'f'): ReadDinfAtom(in, &c, t); break;
        case MV_FOURCC('s', 't', 'b', 'l'): ReadStblAtom(in, &c, t); break;
        // Strict here and in 'mdia': an unknown child ends the whole read, while 'trak' flushes
        // what it does not know.
        default: __mvQT_Fail(MV_QT_UNSUPPORTED, "Unexpected atom type in media information");
        }
        __mvQT_EndReadAtom(&c);
    }
}

void ReadMdiaAtom(MVqtReadContext& in, MVqtAtomCursor* a, MVqtTrackInfo* t)
{
    while (__mvQT_AtomHasMore(a)) {
        MVqtAtomCursor c;
        switch (__mvQT_BeginReadAtom(in, &c, a)) {
        case MV_FOURCC('m', 'd', 'h', 'd'): ReadMediaHeader(in, &c, t); break;
        case MV_FOURCC('h', 'd', 'l', 'r'): ReadHdlrAtom(in, &c, &t->_mediaHandler); break;
        case MV_FOURCC('m', 'i', 'n', 'f'): ReadMinfAtom(in, &c, t); break;
        // User data of the media is dropped without leaving a mark, unlike that of the movie,
        // which sets _hasUserData.
        case MV_FOURCC('u', 'd', 't', 'a'): __mvQT_FlushAtom(in, &c); break;
        default: __mvQT_Fail(MV_QT_UNSUPPORTED, "Unexpected atom type in media");
        }
        __mvQT_EndReadAtom(&c);
    }
}

std::unique_ptr<MVqtTrackInfo> ReadTrakAtom(MVqtReadContext& in, MVqtAtomCursor* a)
{
    auto t = std::make_unique<MVqtTrackInfo>();
    while (__mvQT_AtomHasMore(a)) {
        MVqtAtomCursor c;
        switch (__mvQT_BeginReadAtom(in, &c, a)) {
        case MV_FOURCC('t', 'k', 'h', 'd'): ReadTkhdAtom(in, &c, t.get()); break;
        case MV_FOURCC('c', 'l', 'i', 'p'): ReadClipAtom(in, &c, &t->_clip); break;
        case MV_FOURCC('m', 'a', 't', 't'): ReadMattAtom(in, &c, t.get()); break;
        case MV_FOURCC('e', 'd', 't', 's'): ReadEdtsAtom(in, &c, t.get()); break;
        case MV_FOURCC('m', 'd', 'i', 'a'): ReadMdiaAtom(in, &c, t.get()); break;
        // User data, and what the reader does not know: a track aperture
        // ('tapt') of non-square pixels, say.
        default: __mvQT_FlushAtom(in, &c); break;
        }
        __mvQT_EndReadAtom(&c);
    }
    return t;
}

std::unique_ptr<MVqtMovieInfo> ReadMoovAtom(MVqtReadContext& in, MVqtAtomCursor* a)
{
    auto m = std::make_unique<MVqtMovieInfo>();
    while (__mvQT_AtomHasMore(a)) {
        MVqtAtomCursor c;
        switch (__mvQT_BeginReadAtom(in, &c, a)) {
        case MV_FOURCC('m', 'v', 'h', 'd'): ReadMovieHeaderAtom(in, &c, m.get()); break;
        case MV_FOURCC('t', 'r', 'a', 'k'):
            // Each track goes in front of those before it, so tracks A, B, C in the file end up as
            // C, B, A, the order in which they are later built.
            m->_tracks.insert(m->_tracks.begin(), ReadTrakAtom(in, &c));
            break;
        case MV_FOURCC('c', 'l', 'i', 'p'): ReadClipAtom(in, &c, &m->_clip); break;
        case MV_FOURCC('c', 't', 'a', 'b'): __mvQT_FlushAtom(in, &c); break;
        case MV_FOURCC('u', 'd', 't', 'a'):
            __mvQT_FlushAtom(in, &c);
            // Only the fact that user data exists is kept; its content has been flushed.
            m->_hasUserData = true;
            break;
        default: break;  // left unread: only an empty one ends cleanly
        }
        __mvQT_EndReadAtom(&c);
    }
    return m;
}

}  // namespace

void ReadHdlrAtom(MVqtReadContext& in, MVqtAtomCursor* a, MVqtHandler* h)
{
    h->_versionFlags = __mvQT_GetLong(in, a, "version and flags");
    h->_componentType = __mvQT_GetOSType(in, a, "component type");
    h->_componentSubtype = __mvQT_GetOSType(in, a, "component subtype");
    h->_manufacturer = __mvQT_GetOSType(in, a, "manufacturer");
    h->_componentFlags = __mvQT_GetLong(in, a, "component flags");
    h->_componentFlagsMask = __mvQT_GetLong(in, a, "component flags mask");
    // The name is optional: an atom that ends after the mask is complete, and _name keeps the
    // value it had.
    if (__mvQT_AtomHasMore(a)) h->_name = __mvQT_GetPString(in, a);
}

std::unique_ptr<MVqtMovieInfo> __mvQT_ReadTopLevel(MVqtReadContext& in)
{
    std::unique_ptr<MVqtMovieInfo> movie;
    while (!in.atEndOfFile()) {
        MVqtAtomCursor c;
        // A null parent opens an atom at the top level. Should a file hold several 'moov' atoms,
        // each replaces the one before, so the last one counts.
        if (__mvQT_BeginReadAtom(in, &c, nullptr) == kMoov)
            movie = ReadMoovAtom(in, &c);
        else
            __mvQT_SkipAtom(in, &c);
        __mvQT_EndReadAtom(&c);
    }
    // Reaching the end without a 'moov' is a format error, so a returned pointer is never null.
    if (!movie) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    return movie;
}

void __mvQT_ColonsToSlashes(std::string* text)
{
    // Works in place and keeps the length: "Disk:Clips:a.mov" becomes "Disk/Clips/a.mov". The
    // alias reader needs this because Macintosh paths separate folders with colons.
    for (char& c : *text)
        if (c == ':') c = '/';
}
