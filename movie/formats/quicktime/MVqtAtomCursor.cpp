// Atom cursors: headers, bound-checked fields, and the end check.
#include "movie/formats/quicktime/MVqtAtomCursor.h"

#include <algorithm>
#include <vector>

#include "movie/formats/quicktime/MVqtRecords.h"
#include "movie/internal/MVerrno.h"

namespace {

// Accounts for a field of `width` bytes; one that passes the atom's end fails.
void take(MVqtAtomCursor* cursor, int32_t width)
{
    // Compared with what is left, not by adding to the consumed count, so a huge width cannot
    // overflow. With size 100 and 96 consumed, a width of 4 passes and 5 fails.
    if (width < 0 || width > cursor->_size - cursor->_consumed) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    cursor->_consumed += width;
}

}  // namespace

// The parent is not charged for the child until the child is ended, so end it before reading on in
// the parent.
uint32_t __mvQT_BeginReadAtom(MVqtReadContext& in, MVqtAtomCursor* cursor, MVqtAtomCursor* parent)
{
    // The header itself must fit in the parent.
    if (parent && __mvQT_AtomLeft(parent) < 8) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    // Taken as signed: a size of 0x80000000 or more turns negative and fails the test for less
    // than 8.
    int32_t size = int32_t(in.read32());
    uint32_t type = in.read32();
    // A child larger than what its parent has left is a lie of the file.
    if (size < 8 || (parent && size > __mvQT_AtomLeft(parent))) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    *cursor = MVqtAtomCursor{size, 8, parent};
    return type;
}

void __mvQT_EndReadAtom(MVqtAtomCursor* cursor)
{
    // Bytes left over fail too, so a reader that does not want an atom's tail must flush or skip
    // it first.
    if (cursor->_consumed != cursor->_size) __mvQT_Fail(MV_BAD_FILE_FORMAT);
    // The whole child counts, header included: a parent at 8 stands at 32 after a child of 24.
    if (cursor->_parent) cursor->_parent->_consumed += cursor->_size;
}

bool __mvQT_AtomHasMore(const MVqtAtomCursor* cursor)
{
    return cursor->_consumed < cursor->_size;
}

int32_t __mvQT_AtomLeft(const MVqtAtomCursor* cursor)
{
    return cursor->_size - cursor->_consumed;
}

uint8_t __mvQT_GetByte(MVqtReadContext& in, MVqtAtomCursor* cursor, const char*)
{
    take(cursor, 1);
    return in.read8();
}

int16_t __mvQT_GetShort(MVqtReadContext& in, MVqtAtomCursor* cursor, const char*)
{
    take(cursor, 2);
    return in.read16();
}

uint32_t __mvQT_GetInt24(MVqtReadContext& in, MVqtAtomCursor* cursor, const char*)
{
    take(cursor, 3);
    return in.read24();
}

uint32_t __mvQT_GetLong(MVqtReadContext& in, MVqtAtomCursor* cursor, const char*)
{
    take(cursor, 4);
    return in.read32();
}

uint32_t __mvQT_GetOSType(MVqtReadContext& in, MVqtAtomCursor* cursor, const char*)
{
    take(cursor, 4);
    return in.read32();
}

void __mvQT_GetBytes(MVqtReadContext& in, MVqtAtomCursor* cursor, void* buffer, int32_t count)
{
    // Checked before reading, so a negative or too large count fails with the buffer untouched.
    take(cursor, count);
    in.read(buffer, count);
}

std::string __mvQT_GetPString(MVqtReadContext& in, MVqtAtomCursor* cursor)
{
    uint8_t length = __mvQT_GetByte(in, cursor, "string length");
    std::string text(length, '\0');
    // A length of 0 reads nothing and gives an empty string. No padding is skipped after the text.
    __mvQT_GetBytes(in, cursor, &text[0], length);
    return text;
}

void __mvQT_GetStr31(MVqtReadContext& in, MVqtAtomCursor* cursor, char destination[32])
{
    // The length is read only to step over it; the field takes 32 bytes whatever it says.
    __mvQT_GetByte(in, cursor, "string length");
    __mvQT_GetBytes(in, cursor, destination, 31);
    destination[31] = '\0';
}

void __mvQT_GetMatrix(MVqtReadContext& in, MVqtAtomCursor* cursor, MVqtMatrix* destination)
{
    // Entries are signed: 0xFFFF0000 is kept as -65536, which is -1.0 in 16.16 fixed point.
    for (int32_t& m : destination->_m) m = int32_t(__mvQT_GetLong(in, cursor, "matrix"));
}

void __mvQT_FlushAtom(MVqtReadContext& in, MVqtAtomCursor* cursor)
{
    // In blocks: a large atom of unknown content costs few reads.
    std::vector<unsigned char> scratch;
    while (__mvQT_AtomHasMore(cursor)) {
        // An atom with 150000 bytes left is read as 65536, 65536 and 18928. Each read advances the
        // cursor, which ends the loop.
        int32_t n = std::min<int32_t>(__mvQT_AtomLeft(cursor), 65536);
        scratch.resize(size_t(n));
        __mvQT_GetBytes(in, cursor, scratch.data(), n);
    }
}

void __mvQT_SkipAtom(MVqtReadContext& in, MVqtAtomCursor* cursor)
{
    // The distance comes from the consumed count, so the seek must precede marking the atom as
    // read. Ending the atom then passes its check.
    in.seekBy(__mvQT_AtomLeft(cursor));
    cursor->_consumed = cursor->_size;
}
