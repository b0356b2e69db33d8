// Reading and writing the parameter blocks of version-3 files: records of a
// 16-byte name, a 32-bit value length and the value as text with its zero
// byte, translated through a key table. Each read or write has its own
// reader or writer (and text buffer), so files are read and written on
// several threads at once.
#ifndef MOVIE_FORMATS_MAKER3_MVVRL3PARAMS_H
#define MOVIE_FORMATS_MAKER3_MVVRL3PARAMS_H

#include <cstdint>
#include <vector>

#include "movie/formats/maker3/MVvrl3Keys.h"
#include "platform/mediaparams/MediaParams.h"

struct MVstorage;

//! Sequential reads from a storage, never past its end.
class Vrl3Reader {
public:
    explicit Vrl3Reader(MVstorage* storage) : _storage(storage) {}
    //! Learns the storage's length; reading starts at 0. 0 or -1.
    int start();
    //! Reads `bytes` at the position; beyond the end: 2060. 0 or -1.
    int read(void* buffer, int64_t bytes);
    int64_t position() const { return _position; }
    int64_t left() const { return _length - _position; }
    //! Bytes in the file.
    int64_t length() const { return _length; }
    //! The value buffer, at least `bytes` + 100 long (1124 at first).
    char* text(int64_t bytes);

private:
    MVstorage* _storage;
    int64_t _position = 0;
    int64_t _length = 0;
    std::vector<char> _text;
};

//! Bytes of headers and directories, built in memory and written at once.
class Vrl3Writer {
public:
    void be32(uint32_t value);
    void put(const void* data, std::size_t bytes);
    const std::vector<unsigned char>& bytes() const { return _bytes; }

private:
    std::vector<unsigned char> _bytes;
};

//! Size of a record's head: name and value length.
constexpr int VRL3_RECORD_HEAD = 20;
//! Bytes of a record's name field.
constexpr int VRL3_NAME_FIELD = 16;

//! Reads `count` records into a new list (the caller frees it). Names no
//! table entry knows become registered user parameters holding the text.
//! 0, or -1 (2004, 2060 for values beyond the file or raw values under 4
//! bytes, 2003 with the name as detail for a value type the lists lack).
int __mvVrl3_ReadParams(Vrl3Reader& in, int32_t count, const Vrl3Table& table, DMparams** params);
//! The number of records __mvVrl3_WriteParams writes for the list.
int __mvVrl3_CountParams(const DMparams* params, const Vrl3Table& table);
//! Writes the list's records in list order, table order within an element;
//! registered user parameters under their own names.
void __mvVrl3_WriteParams(Vrl3Writer& out, const DMparams* params, const Vrl3Table& table);

#endif
