// The three key tables of the maker's version-3 files (movie, image track,
// audio track): each record name in the file, the library key it stands
// for, the value type, and how the value is turned on reading and writing.
#ifndef MOVIE_FORMATS_MAKER3_MVVRL3KEYS_H
#define MOVIE_FORMATS_MAKER3_MVVRL3KEYS_H

#include <string>

//! How a value is turned between the file and the library.
enum class Vrl3Convert {
    Skip,              //!< reading drops the record, writing writes none
    Text,              //!< unchanged
    RawInteger,        //!< first 4 bytes a big-endian integer (old records)
    Compression,       //!< image compression numbers and names
    AudioCompression,  //!< audio compression numbers and names
    Width,             //!< bytes per sample in the file, bits in the library
    RawWidth,          //!< raw integer, then Width
};

struct Vrl3Key {
    const char* fileName;
    const char* key;  //!< null: no library key
    int type;         //!< DMparamtype
    Vrl3Convert reading;
    Vrl3Convert writing;
};

struct Vrl3Table {
    const Vrl3Key* keys;
    int count;
};

//! The tables.
Vrl3Table __mvVrl3_MovieKeys(void);
Vrl3Table __mvVrl3_ImageKeys(void);
Vrl3Table __mvVrl3_AudioKeys(void);

//! Turns a file value for the library (RawInteger and RawWidth take the
//! value's bytes, the others its text); false when a raw value is shorter
//! than 4 bytes.
bool __mvVrl3_ConvertRead(Vrl3Convert how, const char* value, std::size_t length, std::string& out);
//! Turns a library value's text for the file.
std::string __mvVrl3_ConvertWrite(Vrl3Convert how, const std::string& value);

#endif
