// What one read of a chunked movie file works with: the storage being read
// and the failure that unwinds the whole read. A failure sets the error
// number and detail first, then throws MVqtFailure; the reader's entry
// point catches it, releases what it made and answers -1. Used by the
// QuickTime and AVI readers.
#ifndef MOVIE_FORMATS_QUICKTIME_MVQTREADCONTEXT_H
#define MOVIE_FORMATS_QUICKTIME_MVQTREADCONTEXT_H

#include <cstdint>

struct MVstorage;

//! Thrown once the error number is set; carries nothing.
struct MVqtFailure {};

//! Sets the error number and `detail`, then throws MVqtFailure.
[[noreturn]] void __mvQT_Fail(int code, const char* detail = "");
//! Throws MVqtFailure with the error number that a failed call left.
[[noreturn]] void __mvQT_FailWithErrno();

//! A four-character code as text, first character from the highest byte;
//! a byte that does not print shows as '?'.
struct MVcodeText {
    char text[5];
};
MVcodeText __mvQT_CodeText(uint32_t code);

//! The storage one read takes its bytes from.
class MVqtReadContext {
public:
    explicit MVqtReadContext(MVstorage* storage) : _storage(storage) {}

    MVstorage* storage() const { return _storage; }
    //! Reads from another storage from now on.
    void setStorage(MVstorage* storage) { _storage = storage; }

    //! Exactly `count` bytes at the position, or 2003.
    void read(void* buffer, int count);
    uint8_t read8();
    int16_t read16();
    uint32_t read24();
    uint32_t read32();
    //! The position; a failing seek fails with the storage's error.
    int64_t position();
    //! Moves the position by `delta`.
    void seekBy(int64_t delta);
    //! True when the position is at or past the end.
    bool atEndOfFile();

private:
    MVstorage* _storage;
};

#endif
