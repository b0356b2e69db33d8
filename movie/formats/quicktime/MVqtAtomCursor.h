// One open atom while it is read: its declared size, the bytes of it
// accounted for so far and the atom it lies in. Field getters check that
// the field lies inside the atom; ending an atom checks that exactly its
// bytes were read. Every failure is 2003 through __mvQT_Fail.
#ifndef MOVIE_FORMATS_QUICKTIME_MVQTATOMCURSOR_H
#define MOVIE_FORMATS_QUICKTIME_MVQTATOMCURSOR_H

#include <cstdint>
#include <string>

#include "movie/formats/quicktime/MVqtReadContext.h"

struct MVqtMatrix;

struct MVqtAtomCursor {
    int32_t _size;      //!< declared size, header included
    int32_t _consumed;  //!< bytes accounted for; 8 after the header
    MVqtAtomCursor* _parent;
};

//! Reads an atom header (a size below 8 fails) and answers its type.
uint32_t __mvQT_BeginReadAtom(MVqtReadContext& in, MVqtAtomCursor* cursor, MVqtAtomCursor* parent);
//! Checks that the atom was read exactly and counts it in its parent.
void __mvQT_EndReadAtom(MVqtAtomCursor* cursor);
bool __mvQT_AtomHasMore(const MVqtAtomCursor* cursor);
//! Bytes of the atom not read yet.
int32_t __mvQT_AtomLeft(const MVqtAtomCursor* cursor);

// Bound-checked fields; the label names the field for a reader of the code.
uint8_t __mvQT_GetByte(MVqtReadContext& in, MVqtAtomCursor* cursor, const char* label);
int16_t __mvQT_GetShort(MVqtReadContext& in, MVqtAtomCursor* cursor, const char* label);
uint32_t __mvQT_GetInt24(MVqtReadContext& in, MVqtAtomCursor* cursor, const char* label);
uint32_t __mvQT_GetLong(MVqtReadContext& in, MVqtAtomCursor* cursor, const char* label);
uint32_t __mvQT_GetOSType(MVqtReadContext& in, MVqtAtomCursor* cursor, const char* label);
//! `count` bytes as one field.
void __mvQT_GetBytes(MVqtReadContext& in, MVqtAtomCursor* cursor, void* buffer, int32_t count);
//! A length byte and that many characters.
std::string __mvQT_GetPString(MVqtReadContext& in, MVqtAtomCursor* cursor);
//! A 32-byte field of a length byte and 31 characters; `destination` gets
//! the 31 characters and a terminator.
void __mvQT_GetStr31(MVqtReadContext& in, MVqtAtomCursor* cursor, char destination[32]);
void __mvQT_GetMatrix(MVqtReadContext& in, MVqtAtomCursor* cursor, MVqtMatrix* destination);
//! Reads and drops the rest of the atom.
void __mvQT_FlushAtom(MVqtReadContext& in, MVqtAtomCursor* cursor);
//! Seeks past the rest of the atom.
void __mvQT_SkipAtom(MVqtReadContext& in, MVqtAtomCursor* cursor);

#endif
