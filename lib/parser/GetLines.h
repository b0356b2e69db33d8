// Reads a stream line by line into one buffer that grows as needed, so a
// line of any length is delivered whole (without its newline).
#ifndef LIB_PARSER_GETLINES_H
#define LIB_PARSER_GETLINES_H

#include <cstdio>

//! Line reader over a stream.
class GetLines {
public:
    //! A buffer of max(initialSize, 1) bytes; errorFunc (may be null) is
    //! called when the buffer cannot be had or grown.
    GetLines(int initialSize, void (*errorFunc)());
    ~GetLines();
    GetLines(const GetLines&) = delete;
    GetLines& operator=(const GetLines&) = delete;

    //! The next line, NUL-terminated, and its length; null at the end of
    //! the file, and after errorFunc when a line cannot be held.
    char* Get(FILE* file, int& length);
    //! The same without the length.
    char* Get(FILE* file);

    char* data;            //!< the buffer
    size_t size;           //!< its capacity in bytes
    int len;               //!< length of the current line
    void (*errorFunc)();   //!< called when memory runs out, or null
};

#endif
