// The table of coding schemes: each name and number with the makers of its
// compressor, decompressor or demultiplexer. Built-in schemes are listed in
// ClSchemeTable.cpp; others (stream decoders, test doubles) are added at
// run time and win over an entry of the same number.
#ifndef PLATFORM_CL_CLSCHEME_H
#define PLATFORM_CL_CLSCHEME_H

#include <memory>

#include "platform/cl/ClCodec.h"

struct ClScheme;

//! Makes an open codec object for `scheme`; null when it cannot (reported).
typedef std::unique_ptr<ClCodec> (*ClCodecMaker)(const ClScheme& scheme);

struct ClScheme {
    const char* name;
    int number;
    int schemeClass;            //!< CLschemeclass
    ClCodecMaker compressor;    //!< null: the scheme cannot be opened to compress
    ClCodecMaker decompressor;  //!< null: the scheme cannot be opened to decompress
    ClCodecMaker demux;         //!< null: not a stream demultiplexer
    int maxHeaderSize;          //!< clQueryMaxHeaderSize; 0 without stream headers
};

//! Adds a scheme (copied; its name must stay valid). 0, or -1 when the
//! name or number is missing.
int clAddScheme(const ClScheme& scheme);
//! The scheme of a number, or null.
const ClScheme* clFindScheme(int number);
//! The scheme of a name within a class, or null.
const ClScheme* clFindSchemeByName(int schemeClass, const char* name);

//! The built-in schemes (ClSchemeTable.cpp), `count` through the pointer.
const ClScheme* clBuiltinSchemes(int* count);

#endif
