// What one write of a QuickTime movie atom works with: the storage the
// atoms go to and the start of every atom still open. A failed write sets
// the error number and throws MVqtFailure, which the writer's entry points
// catch.
#ifndef MOVIE_FORMATS_QUICKTIME_MVQTWRITECONTEXT_H
#define MOVIE_FORMATS_QUICKTIME_MVQTWRITECONTEXT_H

#include <cstdint>
#include <vector>

#include "movie/formats/quicktime/MVqtReadContext.h"

struct MVstorage;

class MVqtWriteContext {
public:
    explicit MVqtWriteContext(MVstorage* storage) : _storage(storage) {}

    MVstorage* storage() const { return _storage; }
    //! The position in the storage.
    int64_t position();
    void seekTo(int64_t position);
    //! Pushes the start of a new atom (at most 32 open at once).
    void pushStart(int64_t position);
    int64_t popStart();

private:
    MVstorage* _storage;
    std::vector<int64_t> _starts;
};

//! Sets the error number and throws MVqtFailure.
[[noreturn]] void __mvQT_WriteFail(int code);

//! Seconds since 1904.
uint32_t __mvQT_MacTimeNow();

// Big-endian writes of the low bytes; a refused write fails with the
// storage's error.
void __mvQT_WriteBytes(MVqtWriteContext& out, const void* bytes, int count);
void __mvQT_Write8(MVqtWriteContext& out, uint32_t value);
void __mvQT_Write16(MVqtWriteContext& out, uint32_t value);
void __mvQT_Write24(MVqtWriteContext& out, uint32_t value);
void __mvQT_Write32(MVqtWriteContext& out, uint32_t value);
//! The characters without length or terminator (four-character codes).
void __mvQT_WriteString(MVqtWriteContext& out, const char* text);
//! A 32-byte field: length byte, characters, zero padding.
void __mvQT_WriteStr31(MVqtWriteContext& out, const char* text);
//! A length byte and the characters (at most 255).
void __mvQT_WritePString(MVqtWriteContext& out, const char* text);
//! Starts an atom: a size placeholder and the type.
void __mvQT_BeginWriteAtom(MVqtWriteContext& out, uint32_t type);
//! Writes the size of the atom opened last and returns to its end.
void __mvQT_EndWriteAtom(MVqtWriteContext& out);
//! Writes `value` at `position` and returns to where writing was.
void __mvQT_Patch32(MVqtWriteContext& out, int64_t position, uint32_t value);

#endif
